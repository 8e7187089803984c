// Round axis limits for a range of data: the proposal of plot setup (limits,
// interval count, label digits and format) and the scale rule with which automatic
// axes follow their tables. Both enclose the data in limits on round steps with 3 to
// 10 intervals, or decades on a logarithmic axis. Every loop is bounded, and an axis
// whose data cannot be scaled keeps the scale it had.
#pragma once
#include <cstdint>
#include "core/base/Types.h"

namespace qel {

struct TAxisScale {
    Extended Min = 0;
    Extended Max = 0;
    int32_t Intervals = 5;
    int32_t Digits = 0;
    TNumberFormat Format{};
};

// The data range of one or more columns: BlankValue cells are passed over.
struct TDataRange {
    Extended Min = BlankValue;
    Extended Max = -BlankValue;
    void Add(Extended value);
    bool Empty() const { return Min == BlankValue; }
};

// Plot setup's proposal for data from m0 to M0. scale holds the previous proposal on
// entry and the label format of the first column scanned (an automatic one becomes
// the automatic format of M0); what no rule covers keeps the previous values:
// - no data (m0 is BlankValue): only the format and digits 4 change;
// - a spread below 1E-6: both limits are the data, 5 intervals, digits 4;
// - a logarithmic axis without a value above 0: the previous limits stay (the
//   dialog refuses the axis anyway).
void ProposeAxisScale(Extended m0, Extended M0, bool logarithmic, TAxisScale& scale);

// Room past the ends of an X scale: a linear limit that falls on the first or last
// value moves one interval further out (past 0 too), so that the symbols, bars and
// error bars there are drawn whole and not cut by the frame.
void LeaveRoomPastEnds(Extended m0, Extended M0, TAxisScale& scale);

// The scale rule of an automatic axis: min, max and intervals become the round scale
// of the data m0 to M0. False, with min, max and intervals as they were, for a
// logarithmic axis without a value above 0 and for data that are not numbers; a
// linear range that is not above 0 or not finite gives the data as limits.
bool ApplyScaleRule(Extended m0, Extended M0, bool logarithmic, Extended& min, Extended& max, int32_t& intervals);

}  // namespace qel
