#include "core/base/NumericHelpers.h"
#include <cstdlib>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include "core/errors/ErrorState.h"
#include "core/base/RunState.h"
#include "platform/Platform.h"

namespace qel {

int32_t LastEscapePollTick = EscapePollNever;

bool IsCtrlDown() { return platform::Keys().IsKeyDown(platform::Key::Ctrl); }
bool IsShiftDown() { return platform::Keys().IsKeyDown(platform::Key::Shift); }
bool IsEscDown() { return platform::Keys().IsKeyDown(platform::Key::Esc); }

Extended PowerReal(Extended x, Extended y) {
    if (x <= 0) return 0;
    return std::exp(y * std::log(x));
}

Extended SafeLn(Extended x) {
    if (x > 0) return std::log(x);
    ErrorCode = ErrLogOfNonPositive;
    return 1;
}

Extended PowerInt(int32_t n, Extended x) {
    if (n == 0) return 1;
    const int64_t count = n > 0 ? int64_t{n} : -int64_t{n};
    // Up to this count the value is built one factor at a time, so it rounds exactly
    // as the stored results were computed; beyond it squaring gives the same value to
    // within rounding without a loop of up to two billion steps.
    constexpr int64_t StepwiseLimit = int64_t{1} << 16;
    if (count <= StepwiseLimit) {
        Extended r = 1;
        for (int64_t i = 0; i < count; ++i) r = n > 0 ? r * x : r / x;
        return r;
    }
    Extended power = 1;
    Extended base = x;
    for (int64_t k = count; k > 0; k >>= 1) {
        if (k & 1) power *= base;
        base *= base;
    }
    return n > 0 ? power : 1 / power;
}

Extended SafeSqrt(Extended x) {
    if (x >= 0) return std::sqrt(x);
    ErrorCode = ErrSqrtOfNegative;
    return 1;
}

Extended SafeExp(Extended x) {
    // Within these bounds e^x neither overflows nor underflows (the limits are near
    // +-11,356), so there is no fault to look for and the flags need not be saved:
    // the residual of every equation with an exp passes here. The comparison is a
    // quiet one: an ordered one raises the invalid-operation flag for a NaN.
    constexpr Extended QuietArgument = 11000;
    if (std::islessequal(std::fabs(x), QuietArgument)) return std::exp(x);
    // The floating-point environment is left as the caller had it; only this call's
    // overflow is looked at. The result is checked as well, since e^inf raises nothing.
    std::fexcept_t saved;
    std::fegetexceptflag(&saved, FE_ALL_EXCEPT);
    std::feclearexcept(FE_OVERFLOW | FE_INVALID);
    volatile Extended argument = x;  // keeps the call after the clear
    Extended r = std::exp(static_cast<Extended>(argument));
    const bool failed = std::fetestexcept(FE_OVERFLOW | FE_INVALID) != 0 || !std::isfinite(r);
    std::fesetexceptflag(&saved, FE_ALL_EXCEPT);
    if (failed) {
        ErrorCode = ErrFaultInvalidOperation;
        return 1;
    }
    return r;
}

Extended Log10Ext(Extended x) {
    // The rounded divisor is deliberate: stored fits and results were produced with it,
    // and full-precision ln 10 would shift them in the eighth digit.
    constexpr Extended Ln10AsStored = 2.3025851L;
    return std::log(x) / Ln10AsStored;
}

int32_t SignOfInteger(int32_t i) { return i < 0 ? -1 : 1; }

Extended MinExtended(Extended a, Extended b) { return a < b ? a : b; }
Extended MaxExtended(Extended a, Extended b) { return a > b ? a : b; }

Extended RoundToWhole(Extended x) {
    if (!std::isfinite(x)) return x;
    Extended whole = std::floor(x);
    Extended fraction = x - whole;  // exact: both lie in the same binade range
    if (fraction > 0.5L) return whole + 1;
    if (fraction < 0.5L) return whole;
    // Exact halves go to the even neighbour for both signs (2.5 -> 2, 3.5 -> 4,
    // -2.5 -> -2, -3.5 -> -4): rounding stays symmetric, so -x always rounds to
    // minus the rounding of x, and sums of rounded halves carry no bias.
    return std::fmod(whole, 2.0L) == 0 ? whole : whole + 1;
}

int64_t TruncToInt64(Extended x) {
    if (std::isnan(x)) return 0;
    const Extended limit = std::ldexp(1.0L, 63);
    if (x >= limit) return std::numeric_limits<int64_t>::max();
    if (x < -limit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(x));
}

Extended IntToExtended(int32_t n) {
    return static_cast<Extended>(n);
}

Extended SignOfExtended(Extended x) {
    return x >= 0 ? 1.0L : -1.0L;
}

int32_t SignOfExtendedAsInteger(Extended x) {
    return x >= 0 ? 1 : -1;
}

void RectangularToPolar(Extended& magnitude, Extended& angle, Extended x, Extended y) {
    // hypot: the squares of values near the extended range would overflow.
    magnitude = std::hypot(x, y);
    angle = std::atan2(y, x);
    // The negative real axis (also y = -0) is reported as +pi, so angles lie in (-pi, pi].
    constexpr Extended PiAsCompared = 3.14159265359L;
    if (std::fabs(angle + PiAsCompared) < 1E-7L) angle = std::fabs(angle);
}

void PolarToRectangular(Extended& x, Extended& y, Extended magnitude, Extended angle) {
    x = magnitude * std::cos(angle);
    y = magnitude * std::sin(angle);
}

void SwapIntegers(int32_t& a, int32_t& b) { std::swap(a, b); }
void SwapSmallInts(int16_t& a, int16_t& b) { std::swap(a, b); }

void ReplaceAllText(const std::string& search, const std::string& replacement, std::string& text,
                    int32_t maxLen) {
    if (search.empty()) return;  // every position would match, forever
    const std::size_t limit = maxLen > 0 ? static_cast<std::size_t>(maxLen) : 0;
    // Searching again from the start lets a replacement join with the text before it
    // ("+++" with "++" -> "+" becomes "+"). When the replacement itself holds the search
    // text that would never end, so the search then goes on after the inserted text.
    const bool selfMatching = replacement.find(search) != std::string::npos;
    // Backstop for rewrite pairs that could cycle: reordering pairs such as "=<" -> "<="
    // need at most about n^2 / 2 steps on n characters.
    const uint64_t span = static_cast<uint64_t>(std::max(text.size(), limit)) + 1;
    const uint64_t maxReplacements = span * span;
    std::size_t from = 0;
    for (uint64_t done = 0; done < maxReplacements; ++done) {
        std::size_t pos = text.find(search, from);
        if (pos == std::string::npos) break;
        text.replace(pos, search.size(), replacement);
        if (text.size() > limit) text.resize(limit);
        from = selfMatching ? pos + replacement.size() : 0;
    }
}

void PollEscapeKey() {
    const uint32_t now = platform::Ticks().TickCount();
    // The stored tick is the 32-bit tick count; compare it unsigned, in 64 bits.
    int64_t d = static_cast<int64_t>(now) - static_cast<int64_t>(static_cast<uint32_t>(LastEscapePollTick));
    if (d < 0) d = -d;
    if (LastEscapePollTick != EscapePollNever && d < EscapePollIntervalMs) return;
    std::optional<platform::KeyMessage> message;
    {
        // Taking the key runs the desktop's event loop, which may leave a floating-point
        // flag raised; a poll inside an equation's evaluation must not pass for a fault
        // of that equation, so the flags come back as they were.
        std::fexcept_t flags{};
        std::fegetexceptflag(&flags, FE_ALL_EXCEPT);
        message = platform::Keys().TakeKeyMessage();
        std::fesetexceptflag(&flags, FE_ALL_EXCEPT);
    }
    // Other keys taken here are dropped: a calculation is running.
    if (message && message->keyDown && message->isEsc()) AbortRequested = 1;
    CheckUserAbort();
    LastEscapePollTick = static_cast<int32_t>(now);
}

void SecantStep(int32_t iteration, Extended& x, Extended& f, Extended& xPrev, Extended& fPrev,
                Extended& xPos, Extended& fPos, Extended& xNeg, Extended& fNeg, bool& bisecting) {
    PollEscapeKey();

    bool reset = false;
    if (iteration == 1) {
        reset = true;
        bisecting = false;
    }
    // A bisection step that made the residual larger on its side forgets the bracket.
    if (bisecting) {
        if (f > 0) {
            if (fPos < f) reset = true;
        } else {
            if (fNeg > f) reset = true;
        }
    }
    if (reset) {
        fPos = 0;
        fNeg = 0;
    }
    if (f < 0) {
        fNeg = f;
        xNeg = x;
    } else {
        fPos = f;
        xPos = x;
    }

    const bool hasPos = fPos != 0;
    const bool hasNeg = fNeg != 0;
    Extended xNew = x;
    Extended t = -1;  // no secant possible
    if (x != xPrev && f != fPrev) {
        const Extended slope = (f - fPrev) / (x - xPrev);
        xNew = x - f / slope;
        // A slope that underflowed to 0 gives an infinite point: no usable secant.
        if (std::fabs(xNew) <= InfiniteValue) {
            t = (fPos > 0 && std::fabs(fNeg) > 0) ? (xPos - xNew) / (xPos - xNeg) : 0.5L;
            bisecting = false;
        } else {
            xNew = x;
        }
    }
    // Written so that a NaN t (degenerate bracket) also falls back to bisection.
    if (!(t >= 0 && t <= 1)) {
        bisecting = true;
        xNew = (hasPos && hasNeg) ? (xPos + xNeg) / 2 : x;
        if (!(std::fabs(xNew) <= InfiniteValue)) xNew = x;
        // The point kept as the previous one is the better end of the bracket, chosen
        // only among sides that hold a point: an empty side (residual 0) would hand the
        // next secant a stale x with a residual of 0.
        if (hasPos && hasNeg) {
            if (fPos < std::fabs(fNeg)) {
                x = xPos;
                f = fPos;
            } else {
                x = xNeg;
                f = fNeg;
            }
        } else if (hasPos) {
            x = xPos;
            f = fPos;
        } else if (hasNeg) {
            x = xNeg;
            f = fNeg;
        }
    }
    xPrev = x;
    fPrev = f;
    x = xNew;
}

Extended UniformRandom() { return static_cast<Extended>(std::rand()) / (static_cast<Extended>(RAND_MAX) + 1); }

}  // namespace qel
