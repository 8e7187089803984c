#include "plots/model/AutomaticAxisScale.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/text/NumberFormat.h"
#include "plots/model/RoundAxisStep.h"
#include "plots/render/PlotScale.h"

namespace qel {

namespace {

// No loop of the scale takes more steps than this: enough to walk every power of
// ten of the extended range, far too few to hang.
constexpr int32_t MaxLoopSteps = 10000;
// Trimming passes end long before this; the cap only guards against a cycle.
constexpr int32_t MaxTrimPasses = 100;
constexpr Extended NarrowSpread = 1E-6L;
constexpr Extended LogFloor = 1E-99L;
constexpr Extended TickTolerance = 1E-12L;
constexpr int32_t ProposalDigits = 4;

bool Finite(Extended v) { return std::isfinite(v) && std::fabs(v) < InfiniteValue && std::fabs(v) != BlankValue; }

// The first of 9 .. 3 that divides the span (counted in tenths of the step) evenly.
int32_t IntervalCount(Extended min, Extended max, Extended step) {
    Extended x = (max - min) / step;
    for (int32_t i = 0; i < 40 && x < 10; ++i) x *= 10;
    for (int32_t n = 9; n >= 3; --n)
        if (std::fabs(RoundToWhole(x / n) * n - x) < 1E-6L) return n;
    return 5;
}

int32_t DoubledBelowFive(int32_t n) { return n < 5 ? 2 * n : n; }

// Drops end intervals that hold no data, as long as any can be dropped.
void Trim(Extended m0, Extended M0, Extended& min, Extended& max, int32_t& n) {
    bool changed = true;
    for (int32_t pass = 0; changed && pass < MaxTrimPasses && n > 0; ++pass) {
        changed = false;
        if (n == 5) {
            n = 10;
            changed = true;
        }
        const Extended lastBelowMax = min + (n - 1) * (max - min) / n;
        if (M0 <= lastBelowMax + TickTolerance * lastBelowMax) {
            max = lastBelowMax;
            n = DoubledBelowFive(n - 1);
            changed = true;
        }
        const Extended firstAboveMin = min + (max - min) / n;
        if (m0 >= firstAboveMin - TickTolerance * firstAboveMin) {
            min = firstAboveMin;
            n = DoubledBelowFive(n - 1);
            changed = true;
        }
    }
}

// The linear scale of data m0 < M0 with a finite spread. digits, when given, gets
// the label digits of the proposal.
void LinearScale(Extended m0, Extended M0, Extended& min, Extended& max, int32_t& n, int32_t* digits) {
    const Extended r = M0 - m0;
    const int32_t e = static_cast<int32_t>(TruncToInt64(plots::Log10Clipped(r)));
    Extended step = PowerInt(e, 10);
    if (step / 5 > r) step /= 5;
    else if (step / 2 > r) step /= 2;
    min = std::trunc(m0 / step) * step;
    for (int32_t i = 0; i < MaxLoopSteps && min > m0; ++i) min -= step;
    max = std::trunc((M0 + 0.99L * step) / step) * step;
    for (int32_t i = 0; i < MaxLoopSteps && max < M0; ++i) max += step;
    // Limits that the loops could not bring round the data (steps lost in the
    // precision of huge values) fall back to the data themselves.
    if (min > m0) min = m0;
    if (max < M0) max = M0;
    n = IntervalCount(min, max, step);
    if (digits) {
        if (std::abs(e) >= 5) {
            *digits = 3;
        } else {
            const Extended c = RoundToWhole(Log10Ext((max - min) / n));
            *digits = c <= 0 ? static_cast<int32_t>(1 - c) : 0;
        }
    }
    Trim(m0, M0, min, max, n);
    if (digits && *digits == 0 && std::fabs(min - RoundToWhole(min)) > 0.01L) *digits = 1;
    n = IntervalCount(min, max, step);
    // Trimming can leave ticks off the round values (1085..1252 became 1075..1275 in
    // steps of 40): such a scale is made again on a round step.
    if (!HasRoundStep(min, max, n)) RoundStepScale(m0, M0, min, max, n);
    // One number of decimals that shows every tick: no 0.3 beside 0.25.
    if (digits && std::abs(e) < 5) *digits = std::max(*digits, DecimalsOfStep((max - min) / n));
}

// Decades around the data; false when no value is above 0. keepDataMinimum: a data
// minimum not above 0 still bounds the walk down (the automatic update), else it is
// taken as 1E-6 (plot setup).
bool LogScale(Extended m0, Extended M0, bool keepDataMinimum, Extended& min, Extended& max) {
    if (!(M0 > 0) || !Finite(M0)) return false;
    Extended low = m0 > 0 ? m0 : NarrowSpread;
    if (!keepDataMinimum) m0 = low;
    const Extended L = plots::Log10Clipped(low);
    Extended newMin = PowerReal(10, SignOfExtended(L) * std::trunc(std::fabs(L) + 0.99L) - 1);
    const Extended L2 = plots::Log10Clipped(M0) + 1;
    Extended newMax = PowerReal(10, SignOfExtended(L2) * std::trunc(std::fabs(L2) + 0.99L));
    for (int32_t i = 0; i < MaxLoopSteps && newMin > m0 && newMin > LogFloor; ++i) newMin /= 10;
    for (int32_t i = 0; i < MaxLoopSteps && newMin < m0 / 10; ++i) newMin *= 10;
    for (int32_t i = 0; i < MaxLoopSteps && newMax > 10 * M0; ++i) newMax /= 10;
    for (int32_t i = 0; i < MaxLoopSteps && newMax < M0; ++i) newMax *= 10;
    if (!(newMin > 0) || !(newMax > newMin) || !std::isfinite(newMax)) return false;
    min = newMin;
    max = newMax;
    return true;
}

}  // namespace

void TDataRange::Add(Extended value) {
    if (value == BlankValue || std::isnan(value)) return;
    if (value < Min) Min = value;
    if (value > Max) Max = value;
}

void ProposeAxisScale(Extended m0, Extended M0, bool logarithmic, TAxisScale& scale) {
    if (scale.Format.Kind == FormatAutomatic) ChooseAutoFormat(scale.Format, ProposalDigits, M0);
    if (std::fabs(m0) == BlankValue) {
        ChooseAxisFormat(scale.Format, ProposalDigits, m0);
        scale.Digits = ProposalDigits;
        return;
    }
    if (std::fabs(M0 - m0) < NarrowSpread) {
        scale.Intervals = 5;
        ChooseAxisFormat(scale.Format, ProposalDigits, m0);
        scale.Digits = ProposalDigits;
        scale.Min = m0;
        scale.Max = M0;
        return;
    }
    if (logarithmic) {
        if (LogScale(m0, M0, false, scale.Min, scale.Max)) {
            scale.Intervals = 5;
            scale.Digits = 0;
        }
        return;
    }
    const Extended r = M0 - m0;
    if (!(r > 0) || !Finite(m0) || !Finite(M0) || !std::isfinite(r)) {
        // No step can be had: the data are the limits, in the usual five intervals.
        scale.Min = m0;
        scale.Max = M0;
        scale.Intervals = 5;
        return;
    }
    LinearScale(m0, M0, scale.Min, scale.Max, scale.Intervals, &scale.Digits);
}

void LeaveRoomPastEnds(Extended m0, Extended M0, TAxisScale& scale) {
    const int32_t n = scale.Intervals > 0 ? scale.Intervals : 5;
    const Extended step = (scale.Max - scale.Min) / n;
    if (!(step > 0) || !std::isfinite(step) || !(M0 > m0)) return;
    const Extended near = step * 1E-9L;
    int32_t added = 0;
    if (std::fabs(scale.Min - m0) <= near) {
        scale.Min -= step;
        ++added;
    }
    if (std::fabs(scale.Max - M0) <= near) {
        scale.Max += step;
        ++added;
    }
    scale.Intervals = n + added;
    // More than ten intervals crowd their labels: twice the step, on its multiples.
    if (scale.Intervals > 10) {
        const Extended wide = 2 * step;
        scale.Min = std::floor(scale.Min / wide + 1E-9L) * wide;
        scale.Max = std::ceil(scale.Max / wide - 1E-9L) * wide;
        scale.Intervals = static_cast<int32_t>(std::lround(static_cast<double>((scale.Max - scale.Min) / wide)));
    }
}

bool ApplyScaleRule(Extended m0, Extended M0, bool logarithmic, Extended& min, Extended& max, int32_t& intervals) {
    if (std::isnan(m0) || std::isnan(M0)) return false;
    if (logarithmic) {
        if (!LogScale(m0, M0, true, min, max)) return false;
        intervals = 5;
        return true;
    }
    const Extended r = M0 - m0;
    if (!(r > 0) || !Finite(m0) || !Finite(M0) || !std::isfinite(r)) {
        min = m0;
        max = M0;
        if (intervals < 1) intervals = 5;
        return true;
    }
    LinearScale(m0, M0, min, max, intervals, nullptr);
    return true;
}

}  // namespace qel
