#include "solver/newton/SumTerms.h"
#include <algorithm>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/functions/CodeLayout.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "solver/newton/Residuals.h"

namespace qel {

namespace {

// Fewer unknowns than this in a row: differencing it whole costs no more.
constexpr int32_t FewestUnknownsToSplit = 4;

bool IsSumOperator(TTokenCode t) { return t == tkPlus || t == tkMinus || t == tkEquals; }

// Steps that leave the stack as it was and compute nothing.
bool IsStackMarker(TTokenCode t) {
    return t == tkEnd || t == tkRightParen || t == tkLeftParen || t == tkArgSeparator || t == tkColon ||
           t == tkSumBegin || t == tkProductBegin || t == tkExpansionEnd;
}

// Codes whose value may depend on variables the code does not name, or that push
// more than one value.
bool ReadsHiddenValues(TTokenCode t) {
    return t == OpcodeArrayElement || t == OpcodeIntegral || t == tkModuleCall || t == tkExternalFunction ||
           t == tkExternalProcedureOutput || t == tkCallOutputs || t == tkCallOutputsEnd || t == tkImaginaryUnit ||
           t == tkImaginaryPart;
}

// Follows an evaluation step by step and builds the tree of its sums: every value on
// the stack is either a sum node ("+", "-", "=" or a unary minus of values below it)
// or a term, the stretch of code since the first token that formed it.
class TSumTreeBuilder final : public TStepObserver {
public:
    using TNode = TSumTerms::TNode;

    explicit TSumTreeBuilder(std::size_t end) : end_(end) {}

    void BeforeStep(const TEvaluationFrame& f, int32_t position, TTokenCode t) override {
        if (failed_) return;
        if (started_) Settle(f, position);
        if (failed_) return;
        if (static_cast<std::size_t>(position) >= end_) {
            if (f.Count == 1) Finish(f, 1);
            else failed_ = true;
            finished_ = true;
            return;
        }
        if (IsSumOperator(t) && f.Count >= 2) {
            Finish(f, f.Count - 1);
            Finish(f, f.Count);
        } else if (t == tkNegate && f.Count >= 1) {
            Finish(f, f.Count);
        }
        started_ = true;
        last_ = {position, 0, f.ConstantCursor, f.StringConstantCursor, f.PropertyCursor, f.CallCursor, f.ListCursor};
        lastToken_ = t;
        lastCount_ = f.Count;
    }

    // Also when the evaluation ended early, with an error.
    bool Failed() const { return failed_ || !finished_ || slots_.size() < 2; }
    int32_t Root() const { return slots_[1]; }
    const std::vector<TNode>& Nodes() const { return nodes_; }

private:
    // The effect of the step before, which ended where position is.
    void Settle(const TEvaluationFrame& f, int32_t position) {
        const int32_t before = lastCount_, after = f.Count;
        if (after < 1 && before < 1) return;
        if (after < 1 || after > before + 1) {
            failed_ = true;
            return;
        }
        if (slots_.size() <= static_cast<std::size_t>(after)) slots_.resize(static_cast<std::size_t>(after) + 1, -1);
        if (IsStackMarker(lastToken_) && after == before) return;
        if (IsSumOperator(lastToken_) && after == before - 1) {
            slots_[after] = Add({lastToken_, slots_[after], slots_[before], Stretch(after), 0, false});
            return;
        }
        if (lastToken_ == tkNegate && after == before) {
            slots_[after] = Add({tkNegate, slots_[after], -1, Stretch(after), 0, false});
            return;
        }
        // A term: a new value, or values below the top made into one.
        TCodeStretch s = after > before ? last_ : Stretch(after);
        s.End = position;
        slots_[after] = Add({0, -1, -1, s, 0, false});
    }

    const TCodeStretch& Stretch(int32_t slot) const {
        static const TCodeStretch none;
        const int32_t node = slots_[static_cast<std::size_t>(slot)];
        return node >= 0 ? nodes_[static_cast<std::size_t>(node)].Stretch : none;
    }

    int32_t Add(const TNode& node) {
        nodes_.push_back(node);
        return static_cast<int32_t>(nodes_.size()) - 1;
    }

    // The value at the slot is complete: a term keeps it.
    void Finish(const TEvaluationFrame& f, int32_t slot) {
        if (static_cast<std::size_t>(slot) >= slots_.size() || slots_[slot] < 0) {
            failed_ = true;
            return;
        }
        TNode& node = nodes_[static_cast<std::size_t>(slots_[slot])];
        if (node.Op == 0 && !node.HasValue) {
            node.Value = f.Values[static_cast<std::size_t>(slot)];
            node.HasValue = true;
        }
    }

    std::size_t end_;
    std::vector<TNode> nodes_;
    std::vector<int32_t> slots_{-1};  // the node of each stack position, from 1
    TCodeStretch last_;
    TTokenCode lastToken_ = 0;
    int32_t lastCount_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool failed_ = false;
};

// The same tree read from the code alone, when every step's effect on the stack is
// known without running it (constants, variables, arithmetic, the one-argument
// functions of plain code, markers); the terms then have no values yet. False when a
// step is of another kind.
bool BuildTreeFromCode(const TEquationRecord& e, std::vector<TSumTerms::TNode>& nodes,
                       std::vector<int32_t>& slots, int32_t& root) {
    nodes.clear();
    slots.clear();
    const std::vector<TTokenCode>& code = e.Tokens;
    int32_t constant = 0;
    auto term = [&](int32_t begin, int32_t end, int32_t first) {
        TSumTerms::TNode node;
        node.Stretch = {begin, end, first, 0, e.PropertyObjects, e.CallRecords, e.ListRecords};
        nodes.push_back(node);
        return static_cast<int32_t>(nodes.size()) - 1;
    };
    auto sumNode = [&](TTokenCode op, int32_t left, int32_t right, const TCodeStretch& start, int32_t end) {
        TSumTerms::TNode node;
        node.Op = op;
        node.Left = left;
        node.Right = right;
        node.Stretch = start;
        node.Stretch.End = end;
        nodes.push_back(node);
        return static_cast<int32_t>(nodes.size()) - 1;
    };
    for (std::size_t p = 0; p < code.size(); ++p) {
        const TTokenCode t = code[p];
        const auto position = static_cast<int32_t>(p);
        if (t == tkConstant || t == tkVariable) {
            if (t == tkVariable && ++p >= code.size()) return false;
            slots.push_back(term(position, static_cast<int32_t>(p) + 1, constant));
            if (t == tkConstant) ++constant;
            continue;
        }
        if (IsStackMarker(t)) continue;
        if (slots.empty()) return false;
        const int32_t top = slots.back();
        const TCodeStretch& last = nodes[static_cast<std::size_t>(top)].Stretch;
        if (t == tkNegate) {
            slots.back() = sumNode(tkNegate, top, -1, last, position + 1);
            continue;
        }
        const bool binary =
            t == tkPlus || t == tkMinus || t == tkEquals || t == tkTimes || t == tkDivide || t == tkPower;
        if (!binary) {
            if (!IsPlainFunctionCode(t)) return false;
            slots.back() = term(last.Begin, position + 1, last.Constant);
            continue;
        }
        if (slots.size() < 2) return false;
        const int32_t left = slots[slots.size() - 2];
        const TCodeStretch start = nodes[static_cast<std::size_t>(left)].Stretch;
        slots.pop_back();
        slots.back() = IsSumOperator(t) ? sumNode(t, left, top, start, position + 1)
                                     : term(start.Begin, position + 1, start.Constant);
    }
    if (slots.size() != 1 || static_cast<std::size_t>(constant) > e.Constants.size()) return false;
    root = slots.back();
    return true;
}

}  // namespace

bool TSumTerms::Worth(const TEquationRecord& e, int32_t unknowns) {
    if (unknowns < FewestUnknownsToSplit || ResidualFunction != &EvaluateEquation) return false;
    if (CurrentModule && CurrentModule->ComplexMode) return false;
    if (!e.IntegralValueReads.empty()) return false;
    int32_t sums = 0;
    for (std::size_t p = 0; p < e.Tokens.size(); p += OperandHasWord(e.Tokens[p]) ? 2 : 1) {
        const TTokenCode t = e.Tokens[p];
        if (ReadsHiddenValues(t)) return false;
        if (t == tkPlus || t == tkMinus) ++sums;
    }
    if (sums + 1 < FewestUnknownsToSplit) return false;
    for (const TCallRecord* call = e.CallRecords; call; call = call->Next) {
        const int32_t k = call->Kind;
        if (k < 1 || k > RoutineTableSize) continue;
        const TRoutineRecord* routine = RoutineTable[static_cast<std::size_t>(k)];
        if (routine && (routine->UsesCommon || routine->NoReuse)) return false;
    }
    return true;
}

bool TSumTerms::Split(TEquationRecord* equation, bool onlyWhenItPays) {
    equation_ = equation;
    terms_.clear();
    uses_.clear();
    int32_t root = -1;
    if (BuildTreeFromCode(*equation, nodes_, slots_, root)) {
        if (!CollectTerms(nodes_, root, false)) return false;
        NoteUses();
        if (terms_.size() < 2 || (onlyWhenItPays && !Pays())) return false;
        // Each term's value at the point, as the whole evaluation formed it there
        // (without a fault: the same steps cannot fail now).
        for (TTerm& term : terms_) term.Base = EvaluateStretch(equation, term.Stretch);
        return true;
    }
    const TErrorStateMark mark;
    TSumTreeBuilder builder(equation->Tokens.size());
    EvaluateEquationObserved(equation, builder);
    if (builder.Failed()) {
        mark.Rewind();
        return false;
    }
    if (!CollectTerms(builder.Nodes(), builder.Root(), true)) return false;
    NoteUses();
    return terms_.size() >= 2 && (!onlyWhenItPays || Pays());
}

bool TSumTerms::Pays() const {
    // Each use evaluates its term again instead of the whole row once, and each term
    // is evaluated once at the point; an evaluation costs about as much as so many
    // tokens besides its own. Worth it when that is less than the row's evaluations.
    std::size_t work = 0;
    for (const auto& use : uses_) {
        const TCodeStretch& s = terms_[static_cast<std::size_t>(use.second)].Stretch;
        work += static_cast<std::size_t>(s.End - s.Begin) + TokensPerEvaluation;
    }
    for (const TTerm& term : terms_)
        work += static_cast<std::size_t>(term.Stretch.End - term.Stretch.Begin) + TokensPerEvaluation;
    return work < equation_->Tokens.size() * uses_.size();
}

bool TSumTerms::CollectTerms(const std::vector<TNode>& nodes, int32_t root, bool valued) {
    slots_.clear();  // signed node numbers still to visit, +1 so that 0 has a sign
    slots_.push_back(root + 1);
    while (!slots_.empty()) {
        const int32_t signedIndex = slots_.back();
        slots_.pop_back();
        const int32_t sign = signedIndex > 0 ? 1 : -1;
        const int32_t index = signedIndex * sign - 1;
        if (index < 0 || static_cast<std::size_t>(index) >= nodes.size()) return false;
        const TNode& node = nodes[static_cast<std::size_t>(index)];
        switch (node.Op) {
        case 0:
            if (valued && !node.HasValue) return false;
            terms_.push_back({node.Stretch, node.Value, sign});
            break;
        case tkNegate: slots_.push_back(-sign * (node.Left + 1)); break;
        case tkPlus:
            slots_.push_back(sign * (node.Right + 1));
            slots_.push_back(sign * (node.Left + 1));
            break;
        default:
            slots_.push_back(-sign * (node.Right + 1));
            slots_.push_back(sign * (node.Left + 1));
            break;
        }
    }
    return true;
}

void TSumTerms::NoteUses() {
    const std::vector<TTokenCode>& code = equation_->Tokens;
    for (std::size_t k = 0; k < terms_.size(); ++k) {
        const TCodeStretch& s = terms_[k].Stretch;
        for (auto p = static_cast<std::size_t>(s.Begin); p < static_cast<std::size_t>(s.End);
             p += OperandHasWord(code[p]) ? 2 : 1)
            if (code[p] == tkVariable && p + 1 < code.size()) uses_.emplace_back(code[p + 1], static_cast<int32_t>(k));
    }
    std::sort(uses_.begin(), uses_.end());
    uses_.erase(std::unique(uses_.begin(), uses_.end()), uses_.end());
}

bool TSumTerms::Holds(int32_t varIndex) const {
    const auto at = std::lower_bound(uses_.begin(), uses_.end(), std::make_pair(varIndex, INT32_MIN));
    return at != uses_.end() && at->first == varIndex;
}

Extended TSumTerms::Change(int32_t varIndex, Extended* size) const {
    Extended change = 0;
    for (auto at = std::lower_bound(uses_.begin(), uses_.end(), std::make_pair(varIndex, INT32_MIN));
         at != uses_.end() && at->first == varIndex; ++at) {
        const TTerm& term = terms_[static_cast<std::size_t>(at->second)];
        const Extended value = EvaluateStretch(equation_, term.Stretch);
        change += term.Sign > 0 ? value - term.Base : term.Base - value;
        if (size) *size = std::max({*size, std::fabs(value), std::fabs(term.Base)});
    }
    return change;
}

}  // namespace qel
