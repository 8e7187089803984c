// The scale of a plot axis: values to pixels and the major ticks of linear and
// logarithmic scales with their labels.
#pragma once
#include <cstdint>
#include <string>
#include "plots/render/PlotRenderInputs.h"

namespace qel::plots {

// Pixels never leave this range; an axis that cannot be mapped gives its top.
inline constexpr int32_t PixelLimit = 32600;

// log10 of x, with every x not above 0 taken as 1E-9.
Extended Log10Clipped(Extended x);

// The pixel of v on an axis drawn from origin over span pixels (negative for Y).
int32_t ValueToPixel(const TRenderAxis& axis, int32_t origin, int32_t span, Extended v);

// The decimals that every automatic label of a linear axis needs, so that 0.4 is
// written 0.40 beside 0.41; -1 when a label would be exponential, or for other axes.
int32_t SharedLabelDecimals(const TRenderAxis& axis);

// The decimals of the mantissa that every label of an automatic axis shares when
// some of its labels need the exponential form: then all are written so (0 stays
// "0"), with the fewest decimals that still tell each tick's value. -1 when no label
// needs it, or for other axes.
int32_t SharedExponentDecimals(const TRenderAxis& axis);

// The whole decades a logarithmic axis spans.
int32_t LogDecades(const TRenderAxis& axis);

struct TTick {
    Extended Value = 0;
    bool Last = false;
    bool Labelled = false;
    int32_t Pixel = 0;
    std::string Label;
};

// The ticks of one axis, first to last: Next until a tick is marked Last. The walk
// always ends, also for scales without a usable span.
class TickWalk {
public:
    TickWalk(const TRenderAxis& axis, int32_t origin, int32_t span);
    TTick Next();

private:
    TRenderAxis axis_;
    int32_t origin_, span_, decades_;
    // Automatic labels of a linear axis share one number of decimals; -1 when some
    // label needs the exponential form (each then chooses its own).
    int32_t sharedDecimals_ = -1;
    // Otherwise every automatic label is exponential with this many decimals.
    int32_t sharedExponent_ = -1;
    int32_t index_ = 0;
    Extended previous_ = 0;
};

}  // namespace qel::plots
