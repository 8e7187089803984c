// The display code of a variable: how the Solution window shows it. Four decimal
// digits d a b c packed into one int16: c the style (0 hidden, 1 normal, 2 underlined,
// 3 bold, 4 boxed), b the highlight colour, a the text colour (both 0 to 9) and d the
// complex form (0 rectangular, 1 polar in degrees, 2 polar in radians). A negative
// code marks a variable selected in the Solution window.
#pragma once
#include <cstdint>
#include "core/model/ModelRecords.h"

namespace qel {

enum TDisplayStyle : int32_t { dsHidden = 0, dsNormal = 1, dsUnderlined = 2, dsBold = 3, dsBoxed = 4 };

struct TDisplayCodeParts {
    int32_t TextColor = 0;
    int32_t Highlight = 0;
    int32_t Style = dsNormal;
    int32_t ComplexForm = 0;
    bool operator==(const TDisplayCodeParts&) const = default;
};

int16_t PackDisplayCode(int32_t textColor, int32_t highlight, int32_t style, int32_t complexForm);
// The caller passes the absolute value.
TDisplayCodeParts UnpackDisplayCode(int32_t code);

// RGB (0xRRGGBB) of the text colours 1 to 9 and of the highlight colours 1 to 9;
// index 0 and anything else give black text and a white highlight.
uint32_t DisplayTextColor(int32_t index);
uint32_t DisplayHighlightColor(int32_t index);

// The code the variable is shown with (always positive). A code that holds no valid
// packing (a style above 4, a complex form above 2) was never set by this program: the
// variable then shows as a new variable of its first letter would.
int16_t ShownDisplayCode(const TVariableRecord& v);
inline bool IsSelectedInSolution(const TVariableRecord& v) { return v.Listed < 0; }
inline bool IsHiddenInSolution(const TVariableRecord& v) { return ShownDisplayCode(v) % 10 == dsHidden; }
void SetSelectedInSolution(TVariableRecord& v, bool selected);

}  // namespace qel
