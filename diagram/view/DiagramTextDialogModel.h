// The text item dialog of a diagram window, apart from its widgets: a new item's
// defaults, what the dialog shows for an item or a selection, the type and variable
// choices, Apply, OK, Delete and Cancel, the allowed strings of a string input and
// the tab order of inputs. The dialog shows the fields below and calls these steps.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel {
struct TVariableRecord;
}

namespace qel::diagram {

// Creates a text item on window (pending: not drawn until the dialog closes) and
// appends it: a copy of the window's last item of the kind, else of the last item,
// placed below the last item by twice the copied size; the very first item stands at
// (25, 50) in 12 points, black on white. Gives its index.
int32_t NewDiagramText(TDiagramModel& diagram, const std::string& text, uint8_t kind, int32_t window);
// The next new text item of window stands at this point instead (the place where the
// user clicked before adding it); used once. A negative window forgets the place.
void PlaceNextDiagramText(int32_t window, TPoint at);

// The static text typed: the first "_DOT", "_STAR", "_BAR" and "_HAT" (any case) become
// the accent marks "\.", "*", "\_" and "\^".
std::string AccentMarks(const std::string& text);

// The caption of the allowed-strings dialog for a variable, at most 58 characters.
std::string StringsCaption(const std::string& variableName);

// What OK and Apply did.
enum class TextCommit { Closed, StaysOpen };

class TDiagramTextDialogModel {
public:
    // item: the item edited, -1 for a new one. Several selected items of the window
    // are changed together.
    TDiagramTextDialogModel(TDiagramModel& diagram, int32_t window, int32_t item, int32_t firstSelected = -1);

    // The opening; clientRight/Bottom: the client size plus the scroll positions.
    void Open(int32_t clientRight, int32_t clientBottom);

    // The shown controls (the dialog reads and writes them).
    std::string Caption;
    bool MultiEdit = false, ApplyShown = false, DeleteShown = false, PositionShown = true;
    bool VariablesEnabled = true;   // "Input variable" and "Output variable"
    uint8_t Kind = ItemStatic;
    std::string Text;
    bool IncludeName = true, IncludeUnits = true, UnitsBoxShown = false;
    bool UsesStringList = false;    // the units box reads "Use string list"
    bool EditShown = false, FormatDisplayShown = false, FormatDisplay = false;
    bool TabShown = false;
    int32_t TabOrder = 0, TabMax = 1;
    bool HideArrays = false, HideArraysEnabled = true;
    std::vector<std::pair<std::string, int32_t>> List;  // name, variable index
    int32_t ListChoice = -1;         // the selected entry
    int16_t Face = 0, Size = 12;
    uint32_t TextColor = 0, FillColor = 0xFFFFFF;  // stored colours (0x00BBGGRR)
    bool Background = true, Frame = false, Vertical = false, Bold = false, Italic = false, Underline = false;
    int32_t Left = 0, Top = 0, LeftMax = 0, TopMax = 0;
    std::string SizeText;

    int32_t Item() const { return item_; }
    bool Untouched() const { return untouched_; }

    // The type buttons, the list and the boxes.
    void ChooseKind(uint8_t kind);
    void ChooseEntry(int32_t entry);
    void SetHideArrays(bool hide);
    void SetUnitsBox(bool checked);
    void TextChanged(const std::string& text);
    // Leaving "Size": false (the error beep) for anything but a whole number 6 to 99.
    bool SizeLeft();
    void SetBackground(bool on);
    void SetFrame(bool on);
    void SetVertical(bool on);

    // The allowed strings of a string input (its drop-down made when missing).
    std::vector<std::string> AllowedStrings();
    void SetAllowedStrings(const std::vector<std::string>& lines);
    // True when OK has to ask for the allowed strings first.
    bool NeedsStrings() const;

    // OK: StaysOpen with the message shown for a missing or bad variable.
    TextCommit Ok();
    // Commits and starts the next new item.
    TextCommit Apply();
    void Delete();
    void Cancel();
    // The closing work after OK, Cancel or Delete.
    void Close();

private:
    TDiagramTextItem& It() { return d_.TextItems[static_cast<std::size_t>(item_)]; }
    void LoadItemControls();
    void SetStringList();
    void FillList();
    int32_t TabPosition();
    void SetTabPosition();
    bool CommitOne();
    void CommitMulti();
    TVariableRecord* ListVariable() const;

    TDiagramModel& d_;
    int32_t window_;
    int32_t item_;
    int32_t firstSelected_;
    std::vector<TDiagramTextItem> backup_;
    TDiagramTextItem opening_;
    int32_t applyTemplate_ = -1;
    bool untouched_ = false;
    int32_t tabOriginal_ = -1;
    bool cancelled_ = false;
};

}  // namespace qel::diagram
