// The table functions at run time: LOOKUP and LOOKUP$ (a cell), LOOKUPCOL, LOOKUPROW
// and LOOKUP$ROW (where a value lies along a row or a column), the INTERPOLATE family
// and DIFFERENTIATE, TABLEVALUE (a Parametric cell), NTABLEROWS and INTEGRALVALUE.
// Tables are the table windows (through TableForms) and the lookup files in memory.
#pragma once
#include <cstdint>
#include <functional>
#include "core/base/Types.h"
#include "core/functions/CodeLayout.h"
#include "solver/eval/Interpreter.h"

namespace qel {


// The position along n points (1..n) where a line through them meets x, interpolated
// linearly: found by bisection between ends on either side of x, else the first place
// the points cross x (the nearer end when they never do).
Extended LocateAlongPoints(int32_t n, const std::function<Extended(int32_t)>& point, Extended x);
// Interpolation (types 1..3: 2, 3 or 4 points) or derivative (types 4..6) of the
// values ys over xs at x, on k points; reciprocal gives 1 / derivative. Coincident
// xs or a zero derivative with reciprocal set ErrDivisionByZero.
Extended InterpolatePoints(const Extended* xs, const Extended* ys, int32_t k, int32_t type, bool reciprocal, Extended x);

// Puts the handlers of the table opcodes in the table.
void AddTableFunctionHandlers(TOpcodeTable& table);
// The table members of the shared families: NTABLEROWS (247) and INTEGRALVALUE (249).
void TableRowCountMember(TEvaluationFrame& frame, TTokenCode code);
void IntegralValueMember(TEvaluationFrame& frame, TTokenCode code);

}  // namespace qel
