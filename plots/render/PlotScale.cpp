#include "plots/render/PlotScale.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"

namespace qel::plots {

namespace {

// A scale has at most this many ticks; beyond it the walk jumps to the maximum (a
// span too small to be stepped through at the values' precision).
constexpr int32_t MaxTicks = 2000;

}  // namespace

Extended Log10Clipped(Extended x) { return Log10Ext(x > 0 ? x : 1E-9L); }

int32_t ValueToPixel(const TRenderAxis& axis, int32_t origin, int32_t span, Extended v) {
    Extended lo = axis.AxisMin, hi = axis.AxisMax;
    if (axis.LogAxis == 1) {
        v = Log10Clipped(v);
        lo = Log10Clipped(lo);
        hi = Log10Clipped(hi);
    }
    const Extended offset = (v - lo) / (hi - lo) * span;
    if (!std::isfinite(offset)) return PixelLimit;
    const Extended pixel = origin + RoundToWhole(offset);
    if (pixel > PixelLimit) return PixelLimit;
    if (pixel < -PixelLimit) return -PixelLimit;
    return static_cast<int32_t>(pixel);
}

int32_t LogDecades(const TRenderAxis& axis) {
    const Extended d = RoundToWhole(Log10Clipped(axis.AxisMax) - Log10Clipped(axis.AxisMin));
    if (!std::isfinite(d) || std::fabs(d) > 1000) return 0;
    return static_cast<int32_t>(d);
}

TickWalk::TickWalk(const TRenderAxis& axis, int32_t origin, int32_t span)
    : axis_(axis), origin_(origin), span_(span), decades_(axis.LogAxis == 1 ? LogDecades(axis) : 0) {
    if (axis.LabelFormat == 3 && axis.LogAxis != 1) sharedDecimals_ = SharedLabelDecimals(axis);
    if (axis.LabelFormat == 3 && sharedDecimals_ < 0) sharedExponent_ = SharedExponentDecimals(axis);
}

int32_t SharedExponentDecimals(const TRenderAxis& axis) {
    if (axis.LabelFormat != 3) return -1;
    TRenderAxis plain = axis;
    plain.LabelFormat = 1;  // the walk below must not ask this function again
    const int16_t digits = static_cast<int16_t>(std::clamp<int32_t>(axis.LabelDigits, 0, 18));
    std::vector<Extended> values;
    bool exponential = false;
    TickWalk walk(plain, 0, 1000);
    for (;;) {
        const TTick tick = walk.Next();
        if (tick.Labelled) {
            values.push_back(tick.Value);
            const std::string text = FormatNumber(tick.Value, TNumberFormat{FormatAutomatic, digits});
            exponential = exponential || text.find_first_of("Ee") != std::string::npos;
        }
        if (tick.Last) break;
    }
    if (!exponential) return -1;
    // Each label as exact as the automatic form would have it: its digits less one
    // decimal, or fewer when the value needs fewer.
    const int32_t most = std::max<int32_t>(digits - 1, 0);
    int32_t decimals = 0;
    for (const Extended v : values) {
        if (v == 0 || !std::isfinite(v)) continue;
        int32_t d = decimals;
        for (; d < most; ++d) {
            Extended back = 0;
            const std::string text = FormatNumber(v, TNumberFormat{FormatExponential, static_cast<int16_t>(d)});
            if (TryParseExtended(text, back) && std::fabs(back - v) <= std::fabs(v) * 1E-9L) break;
        }
        decimals = d;
    }
    return decimals;
}

int32_t SharedLabelDecimals(const TRenderAxis& axis) {
    if (axis.LabelFormat != 3 || axis.LogAxis == 1) return -1;
    TRenderAxis plain = axis;
    plain.LabelFormat = 1;  // the walk below must not ask this function again
    TickWalk walk(plain, 0, 1000);
    int32_t decimals = 0;
    const int16_t digits = static_cast<int16_t>(std::clamp<int32_t>(axis.LabelDigits, 0, 18));
    for (;;) {
        const TTick tick = walk.Next();
        const std::string text = FormatNumber(tick.Value, TNumberFormat{FormatAutomatic, digits});
        if (text.find_first_of("Ee") != std::string::npos) return -1;
        const std::size_t point = text.find_first_of(".,");
        if (point != std::string::npos) decimals = std::max(decimals, static_cast<int32_t>(text.size() - point - 1));
        if (tick.Last) break;
    }
    return decimals;
}

TTick TickWalk::Next() {
    ++index_;
    TTick tick;
    const Extended lo = axis_.AxisMin, hi = axis_.AxisMax;
    const bool log = axis_.LogAxis == 1;
    int32_t k = 0;
    if (index_ == 1) {
        tick.Value = lo;
    } else if (!log) {
        const int32_t n = axis_.Intervals == 0 ? 5 : std::abs(static_cast<int32_t>(axis_.Intervals));
        // Tick i is the minimum and i - 1 steps, not the steps added one by one: the
        // rounding of the additions would put a last tick a hair below the maximum,
        // drawn and labelled again beside it.
        const Extended step = (hi - lo) / n;
        tick.Value = lo + (index_ - 1) * step;
        // A step that does not move on (or a scale that is not a number) ends the axis.
        if (tick.Value >= hi - 1E-9L * step || !(tick.Value > previous_) || index_ > MaxTicks) {
            tick.Value = hi;
            tick.Last = true;
        }
    } else {
        const Extended p = previous_;
        if (!(p > 0) || !std::isfinite(p) || index_ > MaxTicks) {
            tick.Value = hi;
            tick.Last = true;
        } else {
            Extended e = std::trunc(std::log10(p));
            Extended m = p / std::pow(10.0L, e);
            if (m < 1) {
                e -= 1;
                m *= 10;
            }
            if (m >= 9.9999999L) {
                e += 1;
                m /= 10;
            }
            for (k = 1; k < 10; ++k)
                if (axis_.LogTicks && k > 1.001L * m) break;
            tick.Value = std::pow(10.0L, e) * k;
            if (tick.Value == p) tick.Value *= 10;
        }
    }
    if (log && !tick.Last && !(tick.Value < hi)) {
        tick.Value = hi;
        tick.Last = true;
    }
    if (log) {
        tick.Labelled = index_ == 1 || k == 1 || k == 10 || (decades_ == 1 && (k == 2 || k == 5)) || tick.Last;
    } else {
        tick.Labelled = true;
    }
    if (axis_.LabelFormat == 2) tick.Labelled = false;
    // A first tick that is not a number ends the axis at once.
    if (index_ == 1 && !std::isfinite(tick.Value)) tick.Last = true;
    tick.Pixel = ValueToPixel(axis_, origin_, span_, tick.Value);
    uint8_t kind = axis_.LabelFormat == 1 ? FormatFixed : axis_.LabelFormat == 3 ? FormatAutomatic : FormatExponential;
    int32_t digits = std::clamp<int32_t>(axis_.LabelDigits, 0, 18);
    if (sharedDecimals_ >= 0) {
        kind = FormatFixed;
        digits = sharedDecimals_;
    } else if (sharedExponent_ >= 0) {
        kind = FormatExponential;
        digits = sharedExponent_;
    }
    if (tick.Labelled) {
        tick.Label = sharedExponent_ >= 0 && tick.Value == 0
                         ? std::string("0")
                         : CutCopy(FormatNumber(tick.Value, TNumberFormat{kind, static_cast<int16_t>(digits)}));
    }
    previous_ = tick.Value;
    return tick;
}

}  // namespace qel::plots
