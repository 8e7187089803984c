// The Guess values dialog's rules, apart from its grid: the texts of each used
// coefficient's guess and bounds, their reading back, and the iteration limit and
// stopping tolerance.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class TUserEquation;

struct TGuessCells {
    std::string Label;  // "    a" and the coefficient's own number
    std::string Guess, Lower, Upper;
};

// One row per used coefficient, in increasing number: exponent form with 4 digits
// after two blanks ("infinity" for an infinite bound).
std::vector<TGuessCells> GuessCells(const TUserEquation& equation);

// The first refused cell of StoreGuessCells: row (0-based) and column (1 guess, 2
// lower, 3 upper); row -1 when every cell was stored.
struct TGuessRefusal {
    int32_t Row = -1;
    int32_t Column = 0;
};
// Reads every row into the coefficients' guesses and bounds. A cell that is not a
// number, bounds with the lower above the upper or a guess outside its bounds refuse
// the row (nothing of it is stored); the other rows are still stored.
TGuessRefusal StoreGuessCells(const TUserEquation& equation, const std::vector<TGuessCells>& rows);

// Stores the iteration limit (an integer of at least 2) and the tolerance (a
// number above 0) into the curve-fit settings: 0 done, 1 the limit refused, 2 the
// tolerance refused.
int32_t StoreIterationSettings(const std::string& maxIterations, const std::string& tolerance);
// The texts the two edits start with.
std::string MaxIterationsText();
std::string ToleranceText();

}  // namespace qel
