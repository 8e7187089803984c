// A block row that is a sum of terms, l1 + l2 - ... = r1 + ..., each term a stretch of
// the equation's code: a column's difference quotient needs only the terms that hold
// its variable, evaluated again, not the whole row. A SUM over a thousand pipes, or a
// dense row of a linear system, is then differenced in time proportional to its
// length instead of to its length squared.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>
#include "core/base/Types.h"
#include "core/functions/CodeLayout.h"
#include "core/model/ModelRecords.h"
#include "solver/eval/Interpreter.h"

namespace qel {

class TSumTerms {
public:
    // Whether the equation, with so many unknowns of the block, is worth splitting:
    // enough unknowns, sums in its code, and nothing in it that reads a variable its
    // code does not name (a $COMMON routine, an array element by name, a module or an
    // external routine, an INTEGRAL) or that is not real arithmetic.
    static bool Worth(const TEquationRecord& equation, int32_t unknowns);
    // Whether the code is long enough that splitting it could pay at all: a term's
    // evaluation costs about as much as so many tokens besides its own (on dense rows
    // of one-unknown terms a*x: about 250 instructions, a token 8 to 12).
    static bool LongEnough(const TEquationRecord& equation) {
        return equation.Tokens.size() > 2 * TokensPerEvaluation;
    }
    static constexpr std::size_t TokensPerEvaluation = 20;

    // Keeps the equation's terms with their values at the point. False when the code
    // is no sum of terms, when onlyWhenItPays and differencing the terms would cost
    // more than the whole row, or when an evaluation of the whole failed (its error
    // state is then put back).
    bool Split(TEquationRecord* equation, bool onlyWhenItPays = true);

    // Whether the variable is named in a term (false: the row is differenced whole).
    bool Holds(int32_t varIndex) const;

    // The change of the residual since the point, from the terms that hold the
    // variable: the sum over them of sign * (value now - value at the point); size,
    // when given, gets the largest magnitude of those terms at either point.
    Extended Change(int32_t varIndex, Extended* size = nullptr) const;

    struct TTerm {
        TCodeStretch Stretch;
        Extended Base = 0;
        int32_t Sign = 1;
    };
    const std::vector<TTerm>& Terms() const { return terms_; }

    // A node of the tree of a row's sums: "+", "-", "=" or a unary minus of the nodes
    // below it, or (Op 0) a term.
    struct TNode {
        TTokenCode Op = 0;
        int32_t Left = -1, Right = -1;
        TCodeStretch Stretch;
        Extended Value = 0;
        bool HasValue = false;
    };

private:
    // The terms under the root, with their signs; false when valued and one has no value.
    bool CollectTerms(const std::vector<TNode>& nodes, int32_t root, bool valued);
    void NoteUses();
    // Whether differencing the terms costs less than differencing the whole row.
    bool Pays() const;

    std::vector<TNode> nodes_;
    std::vector<int32_t> slots_;
    TEquationRecord* equation_ = nullptr;
    std::vector<TTerm> terms_;
    std::vector<std::pair<int32_t, int32_t>> uses_;  // (variable, term), sorted
};

}  // namespace qel
