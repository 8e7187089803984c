// Conditions with AND and OR nested four deep, each written in every form a FUNCTION
// or PROCEDURE may test it (one-line IF with and without ELSE, block IF, block IF
// with ELSE, IFNOT, REPEAT ... UNTIL), run for every input and compared with the
// truth table this test computes from the generated tree by itself. Conditions run
// from a few characters up to lines of the 253 characters a line may hold: a form
// that takes a condition on one line takes it in a block too, whatever the compiler
// makes of it, and a line one character longer is refused.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
#include "core/compiler/LineReader.h"
#include "core/errors/MessageIds.h"
#include "solver/eval/Interpreter.h"
#include "support/SolvedTextTest.h"

namespace qel::test {
namespace {

constexpr int kInputs = 4;
const char* const kNames[kInputs] = {"a", "b", "c", "d"};

// A generated condition: a relation of an input with 0 or 1, a bare input, or AND
// or OR of two conditions.
struct TNode {
    enum Kind { Relation, Bare, And, Or } kind = Bare;
    int input = 0;
    std::string op;   // relation: < > <= >= = <>
    int constant = 0;
    std::unique_ptr<TNode> left, right;
};

// The test's own truth value: -1 where the program must refuse the condition ("AND
// and OR may only be used for logical comparisons": an operand of AND or OR that
// rounds to neither 0 nor 1), else 0 or 1. Halves round to the even neighbour.
int Truth(const TNode& n, const double* x, bool operandOfLogical) {
    switch (n.kind) {
    case TNode::Relation: {
        const double v = x[n.input], k = n.constant;
        if (n.op == "<") return v < k;
        if (n.op == ">") return v > k;
        if (n.op == "<=") return v <= k;
        if (n.op == ">=") return v >= k;
        if (n.op == "=") return v == k;
        return v != k;
    }
    case TNode::Bare: {
        const double v = x[n.input];
        if (!operandOfLogical) return v == 1;  // a condition of its own: true when it equals 1
        const double r = std::nearbyint(v);    // the default mode: halves to even
        if (r != 0 && r != 1) return -1;
        return r == 1;
    }
    default: {
        // Both operands are evaluated: a refused operand on either side refuses it.
        const int l = Truth(*n.left, x, true), r = Truth(*n.right, x, true);
        if (l < 0 || r < 0) return -1;
        return n.kind == TNode::And ? (l && r) : (l || r);
    }
    }
}

bool HasRelation(const TNode& n) {
    if (n.kind == TNode::Relation) return true;
    if (n.kind == TNode::Bare) return false;
    return HasRelation(*n.left) || HasRelation(*n.right);
}

// Draws from a fixed sequence, so that every run checks the same conditions.
class TGenerator {
public:
    // groupChance[d]: the percentage of nodes at depth d that are AND or OR groups;
    // the last entry must be 0.
    TGenerator(uint32_t seed, std::vector<int> groupChance) : random_(seed), groupChance_(std::move(groupChance)) {}
    int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    std::unique_ptr<TNode> Node(int depth) {
        auto n = std::make_unique<TNode>();
        if (Below(100) < groupChance_[static_cast<std::size_t>(depth)]) {
            n->kind = Below(2) ? TNode::And : TNode::Or;
            n->left = Node(depth + 1);
            n->right = Node(depth + 1);
        } else if (Below(3) == 0) {
            n->kind = TNode::Bare;
            n->input = Below(kInputs);
        } else {
            n->kind = TNode::Relation;
            n->input = Below(kInputs);
            static const char* const ops[] = {"<", ">", "<=", ">=", "=", "<>"};
            n->op = ops[Below(6)];
            n->constant = Below(2);
        }
        return n;
    }

    // The condition as written: relations and groups beside AND and OR stand in
    // parentheses, a bare operand with or without them, blanks around a relation's
    // operator or not, the keywords in any letter case.
    std::string Text(const TNode& n, bool operand) {
        switch (n.kind) {
        case TNode::Relation: {
            const std::string blank = Below(2) ? " " : "";
            const std::string r = kNames[n.input] + blank + n.op + blank + std::to_string(n.constant);
            return operand ? "(" + r + ")" : r;
        }
        case TNode::Bare:
            return Below(4) == 0 ? std::string("(") + kNames[n.input] + ")" : kNames[n.input];
        default: {
            static const char* const ands[] = {"AND", "AND", "and", "And"};
            static const char* const ors[] = {"OR", "OR", "or", "Or"};
            const std::string keyword = n.kind == TNode::And ? ands[Below(4)] : ors[Below(4)];
            const std::string group = Text(*n.left, true) + " " + keyword + " " + Text(*n.right, true);
            return operand ? "(" + group + ")" : group;
        }
        }
    }

private:
    std::mt19937 random_;
    std::vector<int> groupChance_;
};

struct TCondition {
    std::unique_ptr<TNode> tree;
    std::string text;
};

// Conditions of which most hold a group; every condition without a relation is
// written in parentheses (as the one-line IF requires of AND and OR of bare values
// alone). Only those from shortest to longest characters are kept.
std::vector<TCondition> GenerateConditions(int count, uint32_t seed, std::vector<int> groupChance,
                                           std::size_t shortest, std::size_t longest) {
    TGenerator g(seed, std::move(groupChance));
    std::vector<TCondition> out;
    while (static_cast<int>(out.size()) < count) {
        TCondition c;
        c.tree = g.Node(0);
        const bool group = c.tree->kind == TNode::And || c.tree->kind == TNode::Or;
        const bool parenthesise = (group && !HasRelation(*c.tree)) || g.Below(3) == 0;
        c.text = g.Text(*c.tree, parenthesise);
        if (c.text.size() < shortest || c.text.size() > longest) continue;
        out.push_back(std::move(c));
    }
    return out;
}

// Groups nest up to four deep, fewer further down: conditions of a few words.
std::vector<TCondition> ShortConditions() { return GenerateConditions(300, 20261217, {90, 75, 55, 40, 0}, 0, 110); }

// Every form of a condition in a routine body: r ends as 1 when the condition holds
// and 0 when it does not.
const char* const kForms[] = {"one-line IF", "one-line IF-ELSE", "block IF", "block IF-ELSE", "IFNOT",
                              "REPEAT-UNTIL"};
constexpr int kFormCount = 6;

// The line that holds the condition, with pad blanks after its keyword.
std::string ConditionLine(int form, const std::string& c, std::size_t pad = 0) {
    const std::string blanks(pad, ' ');
    switch (form) {
    case 0: return "  IF " + blanks + c + " THEN r := 1";
    case 1: return "  IF " + blanks + c + " THEN r := 1 ELSE r := 0";
    case 2:
    case 3: return "  IF " + blanks + c + " THEN";
    case 4: return "  IFNOT " + blanks + c + " THEN r := 0";
    default: return "  UNTIL " + blanks + c;
    }
}

std::string Body(int form, const std::string& c, std::size_t pad = 0) {
    const std::string line = ConditionLine(form, c, pad) + "\r\n";
    switch (form) {
    case 0: return "  r := 0\r\n" + line;
    case 1: return line;
    case 2: return "  r := 0\r\n" + line + "    r := 1\r\n  ENDIF\r\n";
    case 3: return line + "    r := 1\r\n  ELSE\r\n    r := 0\r\n  ENDIF\r\n";
    case 4: return "  r := 1\r\n" + line;
    default:
        // Leaves the loop after one pass when the condition holds; else the second
        // pass jumps out.
        return "  k := 0\r\n  REPEAT\r\n    k := k + 1\r\n    IF k > 1 THEN GOTO 10\r\n" + line + "  10: r := 2 - k\r\n";
    }
}

// Inputs: every combination of 0, 1 and 2, and each input alone at 0.5, 0.6, 1.5
// and -1 (rounded to 0, 1, 2 and -1 by AND and OR) beside 0 and 1 for the others.
std::vector<std::vector<double>> Inputs() {
    std::vector<std::vector<double>> out;
    for (int k = 0; k < 81; ++k) {
        std::vector<double> x(kInputs);
        for (int i = 0, rest = k; i < kInputs; ++i, rest /= 3) x[static_cast<std::size_t>(i)] = rest % 3;
        out.push_back(x);
    }
    for (int i = 0; i < kInputs; ++i)
        for (double odd : {0.5, 0.6, 1.5, -1.0})
            for (int pattern = 0; pattern < 4; ++pattern) {
                std::vector<double> x(kInputs);
                for (int j = 0; j < kInputs; ++j) x[static_cast<std::size_t>(j)] = (pattern >> (j % 2)) & 1;
                x[static_cast<std::size_t>(i)] = odd;
                out.push_back(x);
            }
    return out;
}

// One routine: a condition written in a form, as a FUNCTION or a PROCEDURE, with pad
// blanks after the keyword of its condition's line.
struct TRoutineCase {
    const TCondition* condition = nullptr;
    int form = 0;
    bool procedure = false;
    std::size_t pad = 0;
};

std::string Describe(const TRoutineCase& c) {
    return std::string(c.procedure ? "PROCEDURE, " : "FUNCTION, ") + kForms[c.form] + ": " + c.condition->text;
}

class ConditionFormsTest : public SolvedTextTest {
protected:
    // Every case in every form it names, called from the main program for every
    // input; the faults found (a wrong result, an error, a refused compile).
    std::vector<std::string> CheckRoutines(const std::vector<TRoutineCase>& routineCases) {
        const std::vector<std::vector<double>> inputs = Inputs();
        std::vector<std::string> faults;
        // A model holds at most 200 routines: the cases are compiled a batch at a time.
        constexpr std::size_t kPerBatch = 200;
        for (std::size_t first = 0; first < routineCases.size(); first += kPerBatch) {
            const std::size_t last = std::min(routineCases.size(), first + kPerBatch);
            std::vector<std::string> results;
            std::string routines, calls;
            for (std::size_t i = first; i < last; ++i) {
                const TRoutineCase& c = routineCases[i];
                // Named by the place in the batch: a routine whose header a compile
                // meets again takes its place in the model's routine table.
                const std::string id = std::to_string(i - first);
                const std::string body = Body(c.form, c.condition->text, c.pad);
                const std::string result = (c.procedure ? "yp" : "yf") + id;
                if (c.procedure) {
                    routines += "PROCEDURE P" + id + "(a, b, c, d : r)\r\n" + body + "END\r\n";
                    calls += "CALL P" + id + "(a, b, c, d : " + result + ")\r\n";
                } else {
                    routines += "FUNCTION F" + id + "(a, b, c, d)\r\n" + body + "  F" + id + " := r\r\nEND\r\n";
                    calls += result + " = F" + id + "(a, b, c, d)\r\n";
                }
                results.push_back(result);
            }
            Solve(routines + calls, TCompileIntent::CompileOnly);
            if (ErrorCode > 0) {
                const std::string refusal = MessageText + " at \"" + editor_.SelectedText() + "\"";
                ClearErrorState();
                if (last - first == 1) {
                    faults.push_back(Describe(routineCases[first]) + " refused: " + refusal);
                } else {
                    // Each case alone, so that every one refused is named.
                    for (std::size_t i = first; i < last; ++i)
                        for (std::string& fault : CheckRoutines({routineCases[i]})) faults.push_back(std::move(fault));
                }
                continue;
            }

            // The equation that computes each result.
            std::map<int32_t, TEquationRecord*> byTarget;
            for (TEquationRecord* eq = MainModule->FirstEquation; eq; eq = eq->Next)
                if (eq->Tokens.size() >= 2 && eq->Tokens[0] == tkVariable) byTarget[eq->Tokens[1]] = eq;
            std::vector<TVariableRecord*> in;
            for (const char* name : kNames) {
                in.push_back(Var(name));
                EXPECT_NE(in.back(), nullptr) << name;
                if (!in.back()) return faults;
            }
            for (std::size_t i = first; i < last; ++i) {
                const TRoutineCase& c = routineCases[i];
                const std::string& result = results[i - first];
                const int32_t index = FindVariable(result);
                if (!byTarget.count(index)) {
                    faults.push_back(Describe(c) + ": no equation for " + result);
                    continue;
                }
                TEquationRecord* eq = byTarget[index];
                TVariableRecord* target = Var(result);
                for (const std::vector<double>& x : inputs) {
                    for (int k = 0; k < kInputs; ++k)
                        in[static_cast<std::size_t>(k)]->Value = x[static_cast<std::size_t>(k)];
                    target->Value = 0;
                    ClearErrorState();
                    const Extended residual = EvaluateEquation(eq, 0);  // the result minus the routine's value
                    const int expected = Truth(*c.condition->tree, x.data(), false);
                    int got = -2;
                    if (ErrorCode == ErrLogicalOperand) got = -1;
                    else if (ErrorCode <= 0 && (residual == 0 || residual == -1)) got = residual == 0 ? 0 : 1;
                    if (got == expected) continue;
                    std::ostringstream s;
                    s << Describe(c) << " at (" << x[0] << ", " << x[1] << ", " << x[2] << ", " << x[3] << ") gives "
                      << (got == -2 ? "error " + std::to_string(ErrorCode) + " " + MessageText : std::to_string(got))
                      << ", expected " << expected;
                    faults.push_back(s.str());
                }
            }
            ClearErrorState();
        }
        return faults;
    }

    static std::string Shown(const std::vector<std::string>& faults) {
        std::string shown;
        for (std::size_t k = 0; k < faults.size() && k < 20; ++k) shown += faults[k] + "\n";
        return std::to_string(faults.size()) + " faults, among them:\n" + shown;
    }
};

// Each condition in every form whose line holds it, as a FUNCTION and as a PROCEDURE;
// with padToLimit the condition's line is padded to the longest a line may be.
std::vector<TRoutineCase> InEveryForm(const std::vector<TCondition>& conditions, bool padToLimit) {
    const std::size_t limit = static_cast<std::size_t>(MaxLineLength);
    std::vector<TRoutineCase> cases;
    for (const TCondition& c : conditions)
        for (int form = 0; form < kFormCount; ++form) {
            const std::size_t length = ConditionLine(form, c.text).size();
            if (length > limit) continue;
            for (bool procedure : {false, true}) cases.push_back({&c, form, procedure, padToLimit ? limit - length : 0});
        }
    return cases;
}

TEST_F(ConditionFormsTest, EveryFormOfEveryConditionFollowsItsTruthTable) {
    const std::vector<TCondition> conditions = ShortConditions();
    const std::vector<TRoutineCase> cases = InEveryForm(conditions, false);
    ASSERT_EQ(cases.size(), conditions.size() * kFormCount * 2);
    const std::vector<std::string> faults = CheckRoutines(cases);
    EXPECT_TRUE(faults.empty()) << Shown(faults);
}

// Groups nest up to six deep: conditions up to the length of a line.
constexpr int kLongGroupChance[] = {100, 95, 85, 70, 55, 35, 0};
std::vector<TCondition> LongConditions(int count, uint32_t seed, std::size_t shortest, std::size_t longest) {
    return GenerateConditions(count, seed, std::vector<int>(std::begin(kLongGroupChance), std::end(kLongGroupChance)),
                              shortest, longest);
}

// Conditions of 111 characters up to the longest a line can hold, each in every form
// whose line it fits: what the compiler makes of a condition (a block IF's jump, an
// UNTIL's, the negated condition of both) does not count against the line.
TEST_F(ConditionFormsTest, LongConditionsFollowTheirTruthTableInEveryFormTheirLineHolds) {
    const std::vector<TCondition> conditions =
        LongConditions(120, 20270311, 111, MaxLineLength - ConditionLine(2, "").size());
    const std::vector<TRoutineCase> cases = InEveryForm(conditions, false);
    // The generated lines come near the limit in every form.
    std::vector<std::size_t> longestInForm(kFormCount, 0);
    for (const TRoutineCase& c : cases) {
        std::size_t& longest = longestInForm[static_cast<std::size_t>(c.form)];
        longest = std::max(longest, ConditionLine(c.form, c.condition->text).size());
    }
    for (int form = 0; form < kFormCount; ++form)
        EXPECT_GE(longestInForm[static_cast<std::size_t>(form)], static_cast<std::size_t>(MaxLineLength) - 12)
            << kForms[form];
    const std::vector<std::string> faults = CheckRoutines(cases);
    EXPECT_TRUE(faults.empty()) << Shown(faults);
}

// The limit itself: a condition's line of exactly 253 characters is taken in every
// form (and follows its truth table); one character more is refused, at that line.
TEST_F(ConditionFormsTest, AConditionLineOf253CharactersIsTakenAndOneMoreIsRefused) {
    const std::vector<TCondition> conditions =
        LongConditions(3, 20270312, 150, MaxLineLength - ConditionLine(1, "").size());
    const std::vector<TRoutineCase> atLimit = InEveryForm(conditions, true);
    ASSERT_EQ(atLimit.size(), conditions.size() * kFormCount * 2);
    for (const TRoutineCase& c : atLimit)
        ASSERT_EQ(ConditionLine(c.form, c.condition->text, c.pad).size(), static_cast<std::size_t>(MaxLineLength));
    const std::vector<std::string> faults = CheckRoutines(atLimit);
    EXPECT_TRUE(faults.empty()) << Shown(faults);

    for (const TRoutineCase& c : atLimit) {
        SCOPED_TRACE(Describe(c));
        const std::string line = ConditionLine(c.form, c.condition->text, c.pad + 1);
        const std::string body = Body(c.form, c.condition->text, c.pad + 1);
        const std::string text = c.procedure ? "PROCEDURE P(a, b, c, d : r)\r\n" + body + "END\r\nCALL P(1, 0, 1, 0 : y)\r\n"
                                             : "FUNCTION F(a, b, c, d)\r\n" + body + "  F := r\r\nEND\r\ny = F(1, 0, 1, 0)\r\n";
        Solve(text, TCompileIntent::CompileOnly);
        EXPECT_EQ(ErrorCode, ErrLineTooLong) << MessageText;
        EXPECT_EQ(editor_.SelectedText(), line.substr(0, static_cast<std::size_t>(MaxLineLength)));
        ClearErrorState();
    }
}

}  // namespace
}  // namespace qel::test
