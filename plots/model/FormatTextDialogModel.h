// The rules of the Format Text Item dialog apart from its widgets: a new text placed
// as "New Text" while the dialog runs, Apply that confirms it and places the next
// (twice without typing it re-applies to the text just placed), OK that drops an
// untouched new text, Cancel that removes every text placed since opening, several
// selected texts taking only what changed; and the symbol grids' characters.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "plots/model/PlotWindowModel.h"

namespace qel {

// What the dialog's controls hold.
struct TTextDialogSettings {
    std::string Text;
    std::string Size;       // as typed; must be a whole number
    int16_t Font = 0;
    int16_t Color = 0;
    uint8_t Orientation = 0;
    int16_t Angle = 0;
    uint8_t Opaque = 1;
    uint8_t Framed = 0;
    int16_t Style = 0;
    int16_t Legend = 0;
};

class TFormatTextDialogModel {
public:
    // index -1 opens for a new text; firstSelected is the text several selected texts
    // are edited through.
    TFormatTextDialogModel(TPlotWindow& window, int32_t index, int32_t firstSelected);

    bool NewTextMode() const { return newMode_; }
    bool SeveralTexts() const { return several_; }
    int32_t Edited() const { return edited_; }
    // The controls' contents on opening (an angle beyond 90 degrees is reset to 0).
    TTextDialogSettings Initial() const;
    // The text box changed: a new text is no longer untouched.
    void TextTyped() { untouched_ = false; }
    // False when the size is not a whole number (nothing stored).
    bool Ok(const TTextDialogSettings& s);
    bool Apply(const TTextDialogSettings& s);
    void Cancel();
    void Delete();

private:
    bool Store(TPlotTextItem& t, const TTextDialogSettings& s, bool all);
    TPlotWindow& w_;
    bool newMode_;
    bool several_ = false;
    bool untouched_ = false;
    int32_t edited_ = -1;
    std::size_t firstCreated_ = 0;
    TPlotTextItem original_;
};

// A rotated text cannot carry markup.
bool AngleChoiceAllowed(const std::string& text);

// The 24 Symbol-face characters of grid 1 (lower-case Greek), 2 (capitals) and 3
// (useful symbols; its last three cells are the dot, bar and hat accents).
std::array<uint8_t, 24> SymbolGridChars(int32_t grid);
// What a release on cell 1..24 of a grid inserts and where the caret goes (characters
// after the start of the insertion); nothing outside the grid.
struct TSymbolInsertion {
    std::string Text;
    std::size_t Caret = 0;
};
TSymbolInsertion SymbolGridInsertion(int32_t grid, int32_t cell);

}  // namespace qel
