/*
 * Converts between the packed decimal display code and its parts, maps colour indexes to RGB, and
 * reads or marks the code in a variable's Listed field. The sign of Listed carries the selection
 * and its absolute value the appearance, so readers go through ShownDisplayCode.
 */
#include "windows/DisplayCode.h"

#include <array>
#include <cstdlib>
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"

namespace qel {

int16_t PackDisplayCode(int32_t textColor, int32_t highlight, int32_t style, int32_t complexForm) {
    return static_cast<int16_t>(complexForm * 1000 + textColor * 100 + highlight * 10 + style);
}

// Takes the digits from the left: 2314 gives complex form 2, text colour 3, highlight (2314 - 2000
// - 300) / 10 = 1 and style 4.
TDisplayCodeParts UnpackDisplayCode(int32_t code) {
    TDisplayCodeParts p;
    p.ComplexForm = code / 1000;
    p.TextColor = (code % 1000) / 100;
    p.Highlight = (code - 1000 * p.ComplexForm - 100 * p.TextColor) / 10;
    p.Style = code % 10;
    return p;
}

uint32_t DisplayTextColor(int32_t index) {
    static constexpr std::array<uint32_t, 10> colours = {0x000000, 0x0000FF, 0xFF0000, 0x008000, 0x800080,
                                                         0x000080, 0x808080, 0xC0C0C0, 0xFF00FF, 0x800000};
    return index >= 1 && index <= 9 ? colours[static_cast<std::size_t>(index)] : 0x000000;
}

uint32_t DisplayHighlightColor(int32_t index) {
    static constexpr std::array<uint32_t, 10> colours = {0xFFFFFF, 0xFFFF00, 0xC0C0C0, 0x008080, 0x00FFFF,
                                                         0xFF00FF, 0xFF0000, 0x008000, 0x808000, 0x000080};
    return index >= 1 && index <= 9 ? colours[static_cast<std::size_t>(index)] : 0xFFFFFF;
}

int16_t ShownDisplayCode(const TVariableRecord& v) {
    const int32_t code = std::abs(static_cast<int32_t>(v.Listed));
    // 2999 is the highest code with complex form 2. A code such as 1237 passes that limit but
    // fails on style 7 and falls through to the default.
    if (code <= 2999 && code % 10 <= dsBoxed) return static_cast<int16_t>(code);
    // Hidden by the default format of its first letter (kind 2), else normal.
    return DefaultsForName(v.Name).Format.Kind == 2 ? dsHidden : dsNormal;
}

// Starts from the shown code, so an invalid Listed is replaced by a valid one as well.
void SetSelectedInSolution(TVariableRecord& v, bool selected) {
    const int16_t code = ShownDisplayCode(v);
    v.Listed = selected ? static_cast<int16_t>(-code) : code;
}

}  // namespace qel
