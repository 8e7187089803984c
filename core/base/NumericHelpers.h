// Small numeric and text helpers used all over the program: key-state probes,
// guarded elementary functions on extended values (domain errors go to ErrorCode,
// never to a trap), text replacement, the Esc poll of long calculations and the
// safeguarded secant step with which the property models invert correlations.
#pragma once
#include <cstdint>
#include <string>
#include "core/base/Types.h"
#include "core/errors/MessageIds.h"

namespace qel {

// Tick count (ms) of the last Esc poll; -999 until the first poll, so it runs at once.
extern int32_t LastEscapePollTick;
inline constexpr int32_t EscapePollNever = -999;
// Polls closer together than this are skipped.
inline constexpr int64_t EscapePollIntervalMs = 250;

// True while the key is held at the moment of the call.
bool IsCtrlDown();
bool IsShiftDown();
bool IsEscDown();

// exp(y ln x) for x > 0; 0 for x <= 0 without an error.
Extended PowerReal(Extended x, Extended y);
// ln x for x > 0; otherwise ErrLogOfNonPositive and the result 1.
Extended SafeLn(Extended x);
// x to the integer power n by repeated multiplication (n > 0) or division (n < 0).
Extended PowerInt(int32_t n, Extended x);
// Square root for x >= 0; otherwise ErrSqrtOfNegative and the result 1.
Extended SafeSqrt(Extended x);
// e to the x; on overflow ErrFaultInvalidOperation and the result 1.
Extended SafeExp(Extended x);
// ln x / 2.3025851 (see the definition); x is not checked.
Extended Log10Ext(Extended x);
// -1 for i < 0, else 1 (also for 0).
int32_t SignOfInteger(int32_t i);
// The nearest whole number, exact halves to the even neighbour.
Extended RoundToWhole(Extended x);
// Truncation toward zero; saturates outside the int64 range, 0 for a NAN.
int64_t TruncToInt64(Extended x);
Extended IntToExtended(int32_t n);
// Zero counts as positive.
Extended SignOfExtended(Extended x);
int32_t SignOfExtendedAsInteger(Extended x);
// A random number in [0, 1) from the program's generator, seeded from the clock at
// start-up.
Extended UniformRandom();
Extended MinExtended(Extended a, Extended b);
Extended MaxExtended(Extended a, Extended b);

// Angle in radians in (-pi, pi].
void RectangularToPolar(Extended& magnitude, Extended& angle, Extended x, Extended y);
void PolarToRectangular(Extended& x, Extended& y, Extended magnitude, Extended angle);

void SwapIntegers(int32_t& a, int32_t& b);
void SwapSmallInts(int16_t& a, int16_t& b);

// Replaces every occurrence of search in text, cutting text to maxLen characters
// after each replacement. Always terminates, even when the replacement contains the
// search text; an empty search text changes nothing.
void ReplaceAllText(const std::string& search, const std::string& replacement, std::string& text,
                    int32_t maxLen);

// At most every 250 ms: takes one keyboard message, turns an Esc key-down into
// AbortRequested, then CheckUserAbort (ErrCancelled when an abort is pending).
void PollEscapeKey();

// One step of the safeguarded secant iteration. (xPos, fPos) is the latest point with
// f >= 0 and (xNeg, fNeg) the latest with f < 0; a residual of exactly 0 marks that
// side as empty. The caller evaluates f at x, calls the step with iteration 1, 2, ...,
// and evaluates again at the new x until its own convergence test holds.
void SecantStep(int32_t iteration, Extended& x, Extended& f, Extended& xPrev, Extended& fPrev,
                Extended& xPos, Extended& fPos, Extended& xNeg, Extended& fNeg, bool& bisecting);

}  // namespace qel
