// What the Solution window shows, apart from any widget: the unit line, the sections
// of the main program and of the modules with their items (name, value, units and
// display code) laid out in character columns, the timing line; the text that Copy
// puts on the clipboard and the file that SaveSolution writes; selection and the
// Undo of the last format change.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

// Text kinds of the window: how a piece of text is drawn.
enum TSolutionTextKind : int32_t {
    tkNormalText = 1,
    tkRedText = 2,
    tkBlueText = 3,
    tkGreenText = 4,
    tkSymbolText = 5,
    tkBoldText = 6,
};

struct TSolutionItem {
    int32_t Module = 0;     // index in ModuleList
    int32_t Variable = 0;   // index in the module
    std::string Name;       // as shown (a complex pair without its suffix)
    std::string Value;      // " = " + value text + " "
    std::string Units;      // "[units]" (at most 30 characters) or empty
    int16_t Code = 1;       // display code, positive
    bool Selected = false;
    int32_t Line = 0;       // where the layout put it
    int32_t Column = 0;     // in characters
    int32_t Width = 0;      // characters of name and value, without the units
};

// A text line that is no item: headers, the unit line, the timing line.
struct TSolutionText {
    int32_t Line = 0;
    int32_t Column = 0;
    std::string Text;
    int32_t Kind = tkNormalText;
};

struct TSolutionLayout {
    std::vector<TSolutionText> Texts;
    std::vector<TSolutionItem> Items;
    int32_t LastLine = -1;
    int32_t ColumnWidth = 0;  // characters
    int32_t Columns = 1;
};

// The value as shown: a string in single quotes, a number in the variable's format,
// a complex pair by the complex form of its display code.
std::string SolutionValueText(const TModuleRecord& module, const TVariableRecord& v);
// "Unit Settings: [C]/[kPa]/[kg]/[degrees]", or the complex-mode line.
std::string UnitSettingsLine();
// "Calculation time = 1.2 sec": tenths of seconds, no leading zero.
std::string CalculationTimeText(uint32_t elapsedMs, char decimalSeparator);

// Lays the content out for a page widthChars characters wide. screen adds the
// timing line (and starts at the origin column 2, else 0). widthOf gives the width of
// a text in characters of the window's font (rounded up); by default its length.
using TTextWidth = std::function<int32_t(const std::string&)>;
TSolutionLayout LayoutSolution(int32_t widthChars, bool screen, uint32_t elapsedMs, const TTextWidth& widthOf = {});
// True when a solve has anything for the window to show.
bool VarinSolution();

// One line per shown main-program variable, CR LF each: name=value [units].
std::string SolutionCopyText();
// Writes (or appends) the solution as text; hidden variables too while a macro or
// an automation run asks for it. A file that cannot be written sets ErrorCode (the
// I/O message, composed) and returns false; the caller reports it.
bool SaveSolution(const std::string& path, bool append);

// Selection of items (negative display codes).
void ToggleSolutionSelection(int32_t module, int32_t variable);
void UnselectSolution();
// Every shown item of the layout selected (Select All selects what is in view).
void SelectSolutionItems(const std::vector<TSolutionItem>& items);

}  // namespace qel
