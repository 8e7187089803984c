// Conditions with AND and OR nested four deep, each written in every form a FUNCTION
// or PROCEDURE may test it (one-line IF with and without ELSE, block IF, block IF
// with ELSE, IFNOT, REPEAT ... UNTIL), run for every input and compared with the
// truth table this test computes from the generated tree by itself.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>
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
    explicit TGenerator(uint32_t seed) : random_(seed) {}
    int Below(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    std::unique_ptr<TNode> Node(int depth) {
        auto n = std::make_unique<TNode>();
        // Groups nest up to four deep; fewer further down, so that a condition stays
        // within a statement's length.
        const int groupChance[] = {90, 75, 55, 40, 0};
        if (Below(100) < groupChance[depth]) {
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
};

struct TCondition {
    std::unique_ptr<TNode> tree;
    std::string text;
};

// Hundreds of conditions of which most hold a group; every condition without a
// relation is written in parentheses (as the one-line IF requires of AND and OR of
// bare values alone).
std::vector<TCondition> GenerateConditions(int count) {
    TGenerator g(20261217);
    std::vector<TCondition> out;
    while (static_cast<int>(out.size()) < count) {
        TCondition c;
        c.tree = g.Node(0);
        const bool group = c.tree->kind == TNode::And || c.tree->kind == TNode::Or;
        const bool parenthesise = (group && !HasRelation(*c.tree)) || g.Below(3) == 0;
        c.text = g.Text(*c.tree, parenthesise);
        if (c.text.size() > 110) continue;  // a statement holds at most 253 characters once rewritten
        out.push_back(std::move(c));
    }
    return out;
}

// Every form of a condition in a routine body: r ends as 1 when the condition holds
// and 0 when it does not.
const char* const kForms[] = {"one-line IF", "one-line IF-ELSE", "block IF", "block IF-ELSE", "IFNOT",
                              "REPEAT-UNTIL"};
constexpr int kFormCount = 6;

std::string Body(int form, const std::string& c) {
    switch (form) {
    case 0: return "  r := 0\r\n  IF " + c + " THEN r := 1\r\n";
    case 1: return "  IF " + c + " THEN r := 1 ELSE r := 0\r\n";
    case 2: return "  r := 0\r\n  IF " + c + " THEN\r\n    r := 1\r\n  ENDIF\r\n";
    case 3: return "  IF " + c + " THEN\r\n    r := 1\r\n  ELSE\r\n    r := 0\r\n  ENDIF\r\n";
    case 4: return "  r := 1\r\n  IFNOT " + c + " THEN r := 0\r\n";
    default:
        // Leaves the loop after one pass when the condition holds; else the second
        // pass jumps out.
        return "  k := 0\r\n  REPEAT\r\n    k := k + 1\r\n    IF k > 1 THEN GOTO 10\r\n  UNTIL " + c +
               "\r\n  10: r := 2 - k\r\n";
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

class ConditionFormsTest : public SolvedTextTest {};

TEST_F(ConditionFormsTest, EveryFormOfEveryConditionFollowsItsTruthTable) {
    const std::vector<TCondition> conditions = GenerateConditions(300);
    const std::vector<std::vector<double>> inputs = Inputs();
    // Each condition gives a FUNCTION and a PROCEDURE per form; a model holds at most
    // 200 routines, so the conditions are compiled a batch at a time.
    constexpr int kPerBatch = 200 / (2 * kFormCount);
    int checked = 0;
    std::vector<std::string> faults;
    for (std::size_t first = 0; first < conditions.size(); first += kPerBatch) {
        const std::size_t last = std::min(conditions.size(), first + kPerBatch);
        struct TCase {
            std::size_t condition;
            int form;
            bool procedure;
            std::string result;
        };
        std::vector<TCase> cases;
        std::string routines, calls;
        for (std::size_t i = first; i < last; ++i)
            for (int form = 0; form < kFormCount; ++form)
                for (bool procedure : {false, true}) {
                    // Named by the place in the batch: a routine whose header a compile
                    // meets again takes its place in the model's routine table.
                    const std::string id = std::to_string(i - first) + "_" + std::to_string(form);
                    const std::string result = (procedure ? "yp" : "yf") + id;
                    if (procedure) {
                        routines += "PROCEDURE P" + id + "(a, b, c, d : r)\r\n" + Body(form, conditions[i].text) + "END\r\n";
                        calls += "CALL P" + id + "(a, b, c, d : " + result + ")\r\n";
                    } else {
                        routines += "FUNCTION F" + id + "(a, b, c, d)\r\n" + Body(form, conditions[i].text) + "  F" + id +
                                    " := r\r\nEND\r\n";
                        calls += result + " = F" + id + "(a, b, c, d)\r\n";
                    }
                    cases.push_back({i, form, procedure, result});
                }
        Solve(routines + calls, TCompileIntent::CompileOnly);
        ASSERT_LE(ErrorCode, 0) << "conditions " << first << ".." << last - 1 << ": " << MessageText;

        // The equation that computes each result.
        std::map<int32_t, TEquationRecord*> byTarget;
        for (TEquationRecord* eq = MainModule->FirstEquation; eq; eq = eq->Next)
            if (eq->Tokens.size() >= 2 && eq->Tokens[0] == tkVariable) byTarget[eq->Tokens[1]] = eq;
        std::vector<TVariableRecord*> in;
        for (const char* name : kNames) {
            in.push_back(Var(name));
            ASSERT_NE(in.back(), nullptr) << name;
        }
        for (const TCase& c : cases) {
            const int32_t index = FindVariable(c.result);
            ASSERT_TRUE(byTarget.count(index)) << c.result;
            TEquationRecord* eq = byTarget[index];
            TVariableRecord* target = Var(c.result);
            for (const std::vector<double>& x : inputs) {
                for (int i = 0; i < kInputs; ++i) in[static_cast<std::size_t>(i)]->Value = x[static_cast<std::size_t>(i)];
                target->Value = 0;
                ClearErrorState();
                const Extended residual = EvaluateEquation(eq, 0);  // the result minus the routine's value
                const int expected = Truth(*conditions[c.condition].tree, x.data(), false);
                int got = -2;
                if (ErrorCode == ErrLogicalOperand) got = -1;
                else if (ErrorCode <= 0 && (residual == 0 || residual == -1)) got = residual == 0 ? 0 : 1;
                ++checked;
                if (got == expected) continue;
                std::ostringstream s;
                s << (c.procedure ? "PROCEDURE, " : "FUNCTION, ") << kForms[c.form] << ": "
                  << conditions[c.condition].text << " at (" << x[0] << ", " << x[1] << ", " << x[2] << ", " << x[3]
                  << ") gives " << (got == -2 ? "error " + std::to_string(ErrorCode) + " " + MessageText : std::to_string(got))
                  << ", expected " << expected;
                faults.push_back(s.str());
            }
        }
        ClearErrorState();
    }
    EXPECT_EQ(checked, static_cast<int>(conditions.size() * kFormCount * 2 * inputs.size()));
    std::string shown;
    for (std::size_t k = 0; k < faults.size() && k < 20; ++k) shown += faults[k] + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " wrong results, among them:\n" << shown;
}

}  // namespace
}  // namespace qel::test
