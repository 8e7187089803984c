// The texts of a property diagram: where each line's value label sits (its anchor on
// the line's own points), the label itself, the axis titles and the title. All are
// ordinary plot texts that the user may move, edit or delete.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/Types.h"
#include "plots/model/LabelLayout.h"
#include "plots/model/PlotCurve.h"
#include "plots/model/PlotTextItem.h"

namespace qel {

// Markers of an anchor's direction point.
inline constexpr Extended AnchorVertical = 9900;
inline constexpr Extended AnchorHorizontal = 9999;

struct TLabelAnchor {
    bool Has = false;
    Extended X = 0, Y = 0;
    Extended DirX = AnchorHorizontal, DirY = 0;  // below 9000: turned toward (DirX, DirY)
};

// Which line of a diagram an anchor is for.
enum class TPropLineClass { First, Quality, Second, Humidity, WetBulb };

struct TPropAnchorInput {
    int32_t Kind = 0;
    TPropLineClass Line = TPropLineClass::First;
    bool IdealGas = false;
    int32_t Slot = 1;                 // slot 1..6 or quality line 1..4
    bool Mollier = false;
    bool English = false;
};

// The anchor on the points xs, ys of a line; no anchor when the line is too short
// for the point the anchor needs.
TLabelAnchor PropLabelAnchor(const TPropAnchorInput& in, const std::vector<Extended>& xs,
                             const std::vector<Extended>& ys);

// A placed text ready for the window (extent set, size 9, font 1).
TPlotTextItem MakePropLabel(const TPlotCurve& scale, const TSmallRectArray& plotArea, int32_t unitCode,
                            int16_t colour, const TLabelAnchor& anchor, Extended value);

// The window pixel of an anchor's point.
TLayoutPoint PropAnchorPixel(const TPlotCurve& scale, const TSmallRectArray& plotArea, const TLabelAnchor& anchor);

// The curves of a diagram as lines of window pixels, for placing their labels.
std::vector<TLayoutLine> PropLayoutLines(const std::vector<TPlotCurve>& curves, const TPlotCurve& scale,
                                         const TSmallRectArray& plotArea);

// The axis titles of a diagram (X first); firstCurve gives the Y scale text width.
std::vector<TPlotTextItem> MakePropAxisTitles(int32_t kind, bool mollier, const TPlotCurve& firstCurve,
                                              const TSmallRectArray& plotArea);
// The substance name centred above the plot area.
TPlotTextItem MakePropTitle(const std::string& substance, const TSmallRectArray& plotArea);

}  // namespace qel
