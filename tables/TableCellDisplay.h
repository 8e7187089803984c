// What each cell of a table window shows, without drawing it: the text, style and
// colours of a data cell (entered and calculated, row and column colours, a border
// under the row), the name, units and Alter Values icon of a column header, the row
// labels, and the Parametric table's run marker in the corner cell.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/base/DrawingHelpers.h"
#include "tables/TableForm.h"
#include "tables/TableGrid.h"

namespace qel {

// The eight cell colours (0xRRGGBB) and the names the colour lists show.
inline constexpr std::array<uint32_t, 8> TableColors = {0xFFFFFF, 0x00FFFF, 0xC0C0C0, 0xFFFF00,
                                                        0x008080, 0xFF00FF, 0x00FF00, 0xFFFFCE};
inline constexpr std::array<const char*, 8> TableColorNames = {"White", "Aqua", "Gray", "Yellow",
                                                               "Teal", "Fuchsia", "Lime", "Buff"};

enum class TCellStyle : uint8_t { Plain, Italic, Bold };

struct TCellLook {
    std::string Text;
    uint32_t TextRGB = RGBBlack;
    TCellStyle Style = TCellStyle::Plain;
    uint32_t Background = RGBWhite;
    bool Border = false;  // a 2-pixel black line along the bottom edge
    bool Entered = false;
};

// The sum row: the last grid row of a Parametric table that shows one.
bool IsSumRow(const TTableForm& table, int32_t row);
// A data cell (row 1.. including the sum row, column 1..). A column colour index
// outside 0..7 is drawn white and set back to 0 in the column.
TCellLook DataCellLook(TTableForm& table, int32_t row, int32_t col);
// "Run r" and "Sum" (Parametric), "Row r" (Lookup, Integral), "[i]" (Arrays).
std::string RowLabel(const TTableForm& table, int32_t row);

struct THeaderLook {
    std::string Name;   // the name drawn through the name renderer
    std::string Units;  // as shown: "[m/s]", a Lookup title's part as stored, or empty
    bool AlterIcon = false;
};
// A column header. The Parametric table's column variables are refreshed from its
// columns on the way (ParametricColumnVars).
THeaderLook ColumnHeaderLook(TTableForm& table, int32_t col);

// The Alter Values icon's active area in a header cell: from right - 15 to right and
// from top to top + 12.
bool OnAlterIcon(const TCellRect& header, int32_t x, int32_t y);

// The run marker of the Parametric corner cell: the triangle's corners and the
// rectangle a click must hit.
struct TRunMarker {
    std::array<TPoint, 3> Corners;
    TIntRect Rect;
};
TRunMarker RunMarkerShape(const TCellRect& corner);
// The run range under the marker, "1..10".
std::string RunRangeText(int32_t first, int32_t last);

}  // namespace qel
