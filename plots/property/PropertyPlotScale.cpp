/*
 * Chooses round axis limits, interval counts and label formats for a diagram, and maps data values
 * to pixels with them. ScalePropAxis handles one axis per call: it finds the data range, settles
 * the scale in the last curve and then copies it to the others. LogAxis is read from the last
 * curve and not copied, so it must be set before the call. PropToPixel gives useful places only
 * once both axes have been scaled.
 */
#include "plots/property/PropertyPlotScale.h"
#include <algorithm>
#include <cmath>
#include "plots/model/RoundAxisStep.h"

namespace qel {

namespace {

constexpr int32_t MaxTrimPasses = 100;

// Round to nearest, halves to even (the default rounding mode).
Extended RoundEven(Extended x) { return std::nearbyint(x); }

Extended Pow10(Extended e) { return std::pow(10.0L, e); }

// Brings the span, counted in steps of d, to 10 or more and returns the largest count from 9 down
// to 3 that divides it evenly. A span of 3 steps becomes 30, which 9, 8 and 7 do not divide, so
// the result is 6. When none fits, as for 11, it is 5.
int32_t ChooseAxisIntervals(Extended min, Extended max, Extended d) {
    Extended a = (max - min) / d;
    for (int guard = 0; a < 10 && a > 0 && guard < 40; ++guard) a *= 10;
    for (int32_t n = 9; n >= 3; --n)
        if (std::fabs(RoundEven(a / n) * n - a) < 1E-6L) return n;
    return 5;
}

void ChooseAxisDigits(TPlotCurve& c, std::size_t a, Extended min, Extended max, Extended k) {
    // The decimals follow the size of one interval: a step of 0.05 has a rounded logarithm of -1
    // and gets 2 decimals, a step of 20 gets none.
    const Extended e = RoundEven(std::log10((max - min) / c.Intervals[a]));
    const int32_t digits = e <= 0 ? static_cast<int32_t>(1 - e) : 0;
    if (std::fabs(k) >= 5) {
        c.LabelDigits[a] = 0;
        c.LabelFormat[a] = FormatExponential;
    } else {
        c.LabelDigits[a] = static_cast<int16_t>(digits);
        c.LabelFormat[a] = FormatFixed;
    }
}

// Drops empty outer intervals: a last (first) inner tick beyond the data becomes the
// limit. Five intervals count as ten, and fewer than five are doubled.
void TrimAxisRange(int16_t& intervals, Extended& min, Extended& max, Extended dataMin, Extended dataMax) {
    for (int pass = 0; pass < MaxTrimPasses; ++pass) {
        // The count is written back on every pass, so 5 leaves as 10 even when nothing is trimmed.
        // For data 0 to 85 on a scale of 0 to 100, the tick at 90 becomes the limit with 9
        // intervals; the next inner tick, 80, is below the data, so trimming ends.
        int32_t n = intervals == 5 ? 10 : intervals;
        bool changed = false;
        const Extended lastInner = min + (n - 1) * (max - min) / n;
        if (n > 1 && dataMax <= lastInner) {
            max = lastInner;
            if (--n < 5) n *= 2;
            changed = true;
        }
        const Extended firstInner = min + (max - min) / n;
        if (n > 1 && dataMin >= firstInner) {
            min = firstInner;
            if (--n < 5) n *= 2;
            changed = true;
        }
        intervals = static_cast<int16_t>(n);
        if (!changed) return;
    }
}

}  // namespace

Extended RoundToNiceValue(int32_t n, Extended x) {
    if (x == 0) return 0;
    const Extended a = std::fabs(x);
    const Extended k = std::trunc(std::log10(a));
    // A step below 1 divides by its exact inverse power of ten, so that 2 stays 2.
    const Extended e = k - n;
    Extended h = e >= 0 ? Pow10(e) * std::trunc(a / Pow10(e) + 1E-6L) : std::trunc(a * Pow10(-e) + 1E-6L) / Pow10(-e);
    // Adding 4.9 rounds up but keeps exact multiples: 23 gives 25, and 25 stays 25.
    if (h > 20) h = 5 * std::trunc((h + 4.9L) / 5);
    // Truncation can leave nothing, as for n = 0 and x = 0.5; the value itself is then used.
    if (h <= 0) h = a;
    return x < 0 ? -h : h;
}

void ScalePropAxis(std::vector<TPlotCurve>& curves, int32_t axis, bool psychrometric, bool temperatureAxis) {
    if (curves.empty()) return;
    const std::size_t a = static_cast<std::size_t>(axis - 1);
    Extended dataMin = 1E60L, dataMax = -1E60L;
    const std::size_t scanned = psychrometric ? 1 : curves.size();
    for (std::size_t i = 0; i < scanned; ++i) {
        const auto& data = a == 0 ? curves[i].XData : curves[i].YData;
        for (int32_t p = 0; p < curves[i].PointCount && p < static_cast<int32_t>(data.size()); ++p) {
            dataMin = std::min(dataMin, data[p]);
            dataMax = std::max(dataMax, data[p]);
        }
    }
    TPlotCurve& last = curves.back();
    Extended min = dataMin, max = dataMax;
    if (!last.LogAxis[a]) {
        const Extended range = max - min;
        // Equal values leave no range to take a logarithm of. The limits then stay equal, and
        // PropToPixel puts everything at the axis origin.
        if (range > 0) {
            const Extended k = std::trunc(std::log10(range));
            Extended d = Pow10(k);
            // This matters only for ranges below 1, where truncating the logarithm makes d larger
            // than the range: 0.03 gives d = 0.1, halved to 0.05.
            if (d / 5 > range) d /= 5;
            else if (d / 2 > range) d /= 2;
            min = d * std::trunc(dataMin / d);
            // Truncation goes toward zero, so a negative minimum lands too high: -30 with d = 100
            // gives 0, and the loop lowers it to -100. The loop for the maximum likewise lifts
            // 300.5 from 300 to 400.
            for (int g = 0; min > dataMin && g < 1000; ++g) min -= d;
            max = d * std::trunc((dataMax + 0.99L * d) / d);
            for (int g = 0; max < dataMax && g < 1000; ++g) max += d;
            last.Intervals[a] = static_cast<int16_t>(ChooseAxisIntervals(min, max, d));
            ChooseAxisDigits(last, a, min, max, k);
            TrimAxisRange(last.Intervals[a], min, max, dataMin, dataMax);
            if (!HasRoundStep(min, max, last.Intervals[a])) {
                // Ticks off the round values: the scale is made again on a round step.
                int32_t n = last.Intervals[a];
                RoundStepScale(dataMin, dataMax, min, max, n);
                last.Intervals[a] = static_cast<int16_t>(n);
            }
            // One number of decimals that shows every tick.
            if (std::fabs(k) < 5)
                last.LabelDigits[a] = static_cast<int16_t>(
                    std::max<int32_t>(last.LabelDigits[a], DecimalsOfStep((max - min) / last.Intervals[a])));
            if (psychrometric && temperatureAxis) {
                // The chart keeps exactly the temperatures asked for.
                min = dataMin;
                max = dataMax;
                last.Intervals[a] = static_cast<int16_t>(ChooseAxisIntervals(min, max, d));
                ChooseAxisDigits(last, a, min, max, k);
            }
        }
    } else {
        last.Intervals[a] = 5;
        last.MinorTicks[a] = 1;
        if (dataMin > 0) {
            // The limits are whole decades, so 0.03 to 450 becomes 0.01 to 1000. The small
            // tolerance keeps an exact power of ten from slipping to the next decade through
            // rounding.
            min = Pow10(std::floor(std::log10(dataMin) + 1E-9L));
            max = Pow10(std::ceil(std::log10(dataMax) - 1E-9L));
            last.LabelDigits[a] = 0;
            last.LabelFormat[a] = FormatExponential;
        }
    }
    last.AxisMin[a] = min;
    last.AxisMax[a] = max;
    for (TPlotCurve& c : curves) {
        c.AxisMin[a] = min;
        c.AxisMax[a] = max;
        c.Intervals = last.Intervals;
        c.LabelFormat = last.LabelFormat;
        c.LabelDigits = last.LabelDigits;
    }
}

int32_t PropToPixel(const TPlotCurve& scale, const TSmallRectArray& area, int32_t axis, Extended value) {
    const std::size_t a = static_cast<std::size_t>(axis - 1);
    const int32_t origin = axis == 1 ? area[0] : area[3];
    // The Y span is negative because pixels count downward: with the area from 50 to 350, a value
    // a quarter up the scale lands at 350 - 75 = 275.
    const int32_t span = axis == 1 ? area[2] - area[0] : area[1] - area[3];
    const Extended min = scale.AxisMin[a], max = scale.AxisMax[a];
    Extended f = 0;
    if (scale.LogAxis[a]) {
        if (value > 0 && min > 0 && max > min) f = (std::log10(value) - std::log10(min)) / (std::log10(max) - std::log10(min));
    } else if (max != min) {
        f = (value - min) / (max - min);
    }
    const Extended p = origin + RoundEven(f * span);
    // No place on the scale (a value or a range that is not finite): the axis' origin,
    // for a pixel must stay a number the drawing can add to.
    if (std::isnan(p)) return origin;
    // The limit is applied before the cast, as converting a floating value too large for the
    // integer type is undefined.
    return static_cast<int32_t>(std::clamp(p, -32766.0L, 32766.0L));
}

}  // namespace qel
