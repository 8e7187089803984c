/*
 * Edits the text items of a diagram while a dialog is open. Open copies all items, decides between
 * one item and a selection, and loads the public fields. Several setters write to the item at
 * once, while CommitOne and CommitMulti write what the fields still hold. Cancel puts the copy
 * back, and Close tidies the window's items. The current item is held as an index into TextItems,
 * so a step that erases, inserts or moves items has to set item_ again before It() is used.
 */
#include "diagram/view/DiagramTextDialogModel.h"

#include <algorithm>
#include <cctype>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "diagram/model/DiagramVariables.h"

namespace qel::diagram {

namespace {

constexpr int32_t FirstLeft = 25, FirstTop = 50;
constexpr std::size_t MaxTextLength = 255;
constexpr std::size_t MaxStringsCaption = 58;
constexpr int16_t SmallestSize = 6, LargestSize = 99;
// Bits that add up in FontStyle: bold and underlined together are 5.
constexpr int16_t StyleBold = 1, StyleItalic = 2, StyleUnderline = 4;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Replaces the first occurrence of a suffix found without regard to case.
bool ReplaceFirst(std::string& text, const std::string& upperFrom, const std::string& to) {
    // upperFrom must be in capitals. The position found in the capital copy also holds for the
    // text itself, because Upper changes characters one by one and keeps the length.
    const std::size_t at = Upper(text).find(upperFrom);
    if (at == std::string::npos) return false;
    text.replace(at, upperFrom.size(), to);
    return true;
}

// Looks at no more than 30 characters, so a longer name counts as an array only if its 30th
// character is ']'.
bool IsArrayName(const std::string& name) { return !name.empty() && name.substr(0, 30).back() == ']'; }

void DropDropDown(TDiagramTextItem& t) {
    t.HasDropDown = false;
    t.DropDownStrings.clear();
    t.ChoiceIndex = 0;
}

struct TNextTextPlace {
    int32_t Window = -1;
    TPoint At;
};
// Shared by all diagrams and dialogs. NewDiagramText clears it on each call, even when the new
// item goes to another window.
TNextTextPlace nextTextPlace;

}  // namespace

void PlaceNextDiagramText(int32_t window, TPoint at) { nextTextPlace = {window, at}; }

int32_t NewDiagramText(TDiagramModel& d, const std::string& text, uint8_t kind, int32_t window) {
    TDiagramTextItem item;
    const bool empty = d.TextItems.empty();
    if (!empty) {
        const TDiagramTextItem& last = d.TextItems.back();
        const TDiagramTextItem* match = nullptr;
        // The loop runs to the end, so match is the last fitting item and not the first.
        if (window >= 0)
            for (const TDiagramTextItem& t : d.TextItems)
                if (t.Kind == kind && t.WindowNumber == window) match = &t;
        item = match ? *match : last;
        const int16_t size = match ? match->FontSize : last.FontSize;
        // With a last top of 50 and a size of 12 the new top is 74. Right and Bottom are left
        // unmeasured because the copied extent belongs to another text.
        if (match || last.WindowNumber == window)
            item.Bounds = {last.Bounds.Left, static_cast<int16_t>(last.Bounds.Top + 2 * size), NotMeasured, NotMeasured};
        else
            item.Bounds = {FirstLeft, FirstTop, NotMeasured, NotMeasured};
    }
    item.Text = text;
    item.Kind = kind;
    // The copied item's variable is not taken over; indexes below 1 stand for no variable.
    item.VarIndex = 0;
    if (empty) {
        // This reset also wipes the text and kind set just above, so both are set again.
        item = TDiagramTextItem{};
        item.Text = text;
        item.Kind = kind;
        item.Bounds = {FirstLeft, FirstTop, NotMeasured, NotMeasured};
        item.FontSize = 12;
        item.Opaque = 1;
        item.Movable = 1;
        item.ShowName = 1;
        item.ShowUnits = 1;
        item.TextColor = RGBBlack;
        item.FillColor = 0xFFFFFF;
    }
    if (nextTextPlace.Window >= 0 && nextTextPlace.Window == window) {
        // Keeps the point within what the 16-bit bounds can hold: 40000 becomes 32000 and -3
        // becomes 0.
        const auto clip = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, 0, 32000)); };
        item.Bounds = {clip(nextTextPlace.At.X), clip(nextTextPlace.At.Y), NotMeasured, NotMeasured};
    }
    nextTextPlace = {};
    item.WindowNumber = static_cast<int16_t>(std::max(window, 0));
    // A copied item may bring its source's allowed strings along; the new one starts without them.
    DropDropDown(item);
    item.Selected = 0;
    item.Pending = 1;
    d.TextItems.push_back(item);
    DocumentSaved = 0;
    return static_cast<int32_t>(d.TextItems.size()) - 1;
}

std::string AccentMarks(const std::string& typed) {
    // Cutting first is enough to keep the limit, since each mark is shorter than the word it
    // replaces: "x_dot" becomes "x\.".
    std::string text = typed.substr(0, MaxTextLength);
    ReplaceFirst(text, "_DOT", "\\.");
    ReplaceFirst(text, "_STAR", "*");
    ReplaceFirst(text, "_BAR", "\\_");
    ReplaceFirst(text, "_HAT", "\\^");
    return text;
}

std::string StringsCaption(const std::string& name) {
    // The fixed words take 28 characters, which leaves 30 for the name.
    return ("Enter allowable strings for " + name).substr(0, MaxStringsCaption);
}

TDiagramTextDialogModel::TDiagramTextDialogModel(TDiagramModel& d, int32_t window, int32_t item, int32_t firstSelected)
    : d_(d), window_(window), item_(item), firstSelected_(firstSelected) {}

// Gives null when nothing is chosen, no module is loaded or the index lies outside 1 to
// NumVariables.
TVariableRecord* TDiagramTextDialogModel::ListVariable() const {
    if (ListChoice < 0 || ListChoice >= static_cast<int32_t>(List.size()) || !MainModule) return nullptr;
    const int32_t index = List[static_cast<std::size_t>(ListChoice)].second;
    if (index < 1 || index > MainModule->NumVariables) return nullptr;
    return VariableAt(MainModule, index);
}

void TDiagramTextDialogModel::Open(int32_t clientRight, int32_t clientBottom) {
    // Taken before a new item is appended, so that Cancel removes that item too.
    backup_ = d_.TextItems;
    HideArrays = false;
    const int32_t selected = static_cast<int32_t>(std::count_if(
        d_.TextItems.begin(), d_.TextItems.end(),
        [this](const TDiagramTextItem& t) { return t.WindowNumber == window_ && t.Selected; }));
    LeftMax = clientRight - 20;
    TopMax = clientBottom - 20;
    // One selected item, or a selection without a known first item, is edited as a single item.
    if (selected < 2 || firstSelected_ < 0) {
        MultiEdit = false;
        untouched_ = false;
        PositionShown = true;
        // The list must be filled before LoadItemControls, which looks up the item's variable in
        // it.
        FillList();
        if (item_ >= 0) {
            Caption = "Modify Diagram Text Item";
            opening_ = It();
            ApplyShown = false;
            DeleteShown = true;
        } else {
            Caption = "Add Diagram Text Item";
            item_ = NewDiagramText(d_, "new text", ItemStatic, window_);
            DeleteShown = false;
            ApplyShown = true;
        }
        VariablesEnabled = MainModule && MainModule->NumUsed > 0;
        // An existing input or output item also turns static here when no variable is in use.
        if (!VariablesEnabled) It().Kind = ItemStatic;
        LoadItemControls();
        SetStringList();
        return;
    }
    MultiEdit = true;
    PositionShown = ApplyShown = DeleteShown = EditShown = FormatDisplayShown = false;
    Caption = "Change Selected Diagram Text Items";
    item_ = firstSelected_;
    LoadItemControls();
    // The state that CommitMulti compares with to find out which attributes were changed.
    opening_ = It();
}

void TDiagramTextDialogModel::LoadItemControls() {
    const TDiagramTextItem& t = It();
    Left = t.Bounds.Left;
    Top = t.Bounds.Top;
    TextColor = t.TextColor;
    Size = t.FontSize;
    SizeText = std::to_string(t.FontSize);
    Face = t.FontFace;
    Bold = (t.FontStyle & StyleBold) != 0;
    Italic = (t.FontStyle & StyleItalic) != 0;
    Underline = (t.FontStyle & StyleUnderline) != 0;
    Background = t.Opaque != 0;
    FillColor = t.FillColor;
    Frame = t.Framed != 0;
    if (t.Kind == ItemStatic) {
        ChooseKind(ItemStatic);
        Text = t.Text;
        Vertical = t.Vertical != 0;
        IncludeName = IncludeUnits = true;
        return;
    }
    // ChooseKind clears untouched_ as it would for a user's choice. Loading is no such choice, so
    // the flag is put back.
    const bool wasUntouched = untouched_;
    for (std::size_t k = 0; k < List.size(); ++k)
        if (List[k].second == t.VarIndex) ListChoice = static_cast<int32_t>(k);
    ChooseKind(t.Kind);
    untouched_ = wasUntouched;
    IncludeUnits = It().ShowUnits != 0;
    IncludeName = It().ShowName != 0;
    tabOriginal_ = -1;
    // ChooseKind has already called this, but with the old IncludeUnits, on which EditShown
    // depends.
    SetStringList();
    // Remembering the loaded position lets SetTabPosition skip the move when the number was not
    // changed.
    if (It().Kind == ItemInput) tabOriginal_ = TabOrder;
}

// Writes the kind into the item at once, then brings the variable, the units box and the tab
// position in line with it. Choosing static leaves untouched_ and VarIndex as they are; the other
// kinds clear untouched_.
void TDiagramTextDialogModel::ChooseKind(uint8_t kind) {
    TDiagramTextItem& t = It();
    if (kind == ItemStatic) {
        UnitsBoxShown = false;
        t.Kind = ItemStatic;
        Kind = ItemStatic;
        SetStringList();
        TabShown = false;
        TabOrder = 0;
        return;
    }
    untouched_ = false;
    Vertical = false;
    t.Vertical = 0;
    t.Kind = kind;
    Kind = kind;
    const bool validVar = MainModule && t.VarIndex >= 1 && t.VarIndex <= MainModule->NumVariables;
    auto takeFirst = [&] {
        // With an empty list nothing is taken, and CommitOne later refuses the item with its
        // message.
        if (List.empty()) return;
        ListChoice = 0;
        t.VarIndex = static_cast<int16_t>(List.front().second);
    };
    if (kind == ItemInput && (ListChoice < 0 || t.VarIndex <= 0)) {
        // FillList sets ListChoice to the entry of the item's present variable or to -1; takeFirst
        // then overrides it if there is an entry.
        FillList();
        takeFirst();
    } else if (kind == ItemOutput && ((ListChoice < 0 && !List.empty()) || !validVar)) {
        takeFirst();
    }
    // Has to follow the choice of variable, because it reads the type of the variable that
    // VarIndex names.
    SetStringList();
    TabShown = kind == ItemInput;
    TabOrder = kind == ItemInput ? TabPosition() : 0;
}

void TDiagramTextDialogModel::ChooseEntry(int32_t entry) {
    if (entry < 0 || entry >= static_cast<int32_t>(List.size())) return;
    ListChoice = entry;
    // Set before SetStringList, which would otherwise judge the previous variable.
    It().VarIndex = static_cast<int16_t>(List[static_cast<std::size_t>(entry)].second);
    SetStringList();
    untouched_ = false;
    if (It().Kind == ItemInput) TabOrder = TabPosition();
}

// Derives the units box and the string controls from Kind, the item's variable and IncludeUnits.
// An input always shows the box, an output only for a variable that is not a string. The edit
// button needs a string input with the box checked.
void TDiagramTextDialogModel::SetStringList() {
    const TVariableRecord* v = ItemVariable(It());
    const bool isString = v && v->IsString;
    UsesStringList = false;
    EditShown = false;
    if (Kind == ItemInput) {
        UnitsBoxShown = true;
        if (isString) {
            UsesStringList = true;
            EditShown = IncludeUnits;
        }
    } else if (Kind == ItemOutput) {
        UnitsBoxShown = !isString;
    } else {
        UnitsBoxShown = false;
    }
    FormatDisplayShown = EditShown;
    FormatDisplay = It().FormatDisplay > 0;
}

// Rebuilds the choices from the module's used variables, then adds those that drop-down items
// refer to, and finds the current item's entry again. It may run before an item exists, hence the
// range check on item_ near the end.
void TDiagramTextDialogModel::FillList() {
    List.clear();
    int32_t fromUsed = 0;
    if (MainModule)
        for (int32_t i = 1; i <= MainModule->NumUsed; ++i) {
            const int16_t index = MainModule->UsedList[static_cast<std::size_t>(i)];
            const TVariableRecord* v = VariableAt(MainModule, index);
            if (!v) continue;
            // Leaves out names with '@' as their second character, such as "a@b".
            if (v->Name.size() > 1 && v->Name[1] == '@') continue;
            if (HideArrays && IsArrayName(v->Name)) continue;
            List.emplace_back(v->Name, index);
            // Counts used variables only; entries added for drop-down items below do not keep
            // HideArrays on.
            ++fromUsed;
        }
    // Variables that a drop-down list refers to stay choosable.
    for (const TDiagramTextItem& t : d_.TextItems) {
        if (!t.HasDropDown) continue;
        const TVariableRecord* v = ItemVariable(t);
        // The search by index keeps a variable from being listed twice.
        if (!v || std::any_of(List.begin(), List.end(), [&](const auto& e) { return e.second == t.VarIndex; })) continue;
        List.emplace_back(v->Name, t.VarIndex);
    }
    if (HideArrays && fromUsed == 0) {
        HideArrays = false;
        // Runs once more at most, since HideArrays is now false and this branch cannot be entered
        // again.
        FillList();
        HideArraysEnabled = false;
        return;
    }
    ListChoice = -1;
    if (item_ >= 0 && item_ < static_cast<int32_t>(d_.TextItems.size()))
        for (std::size_t k = 0; k < List.size(); ++k)
            if (List[k].second == It().VarIndex) ListChoice = static_cast<int32_t>(k);
}

void TDiagramTextDialogModel::SetHideArrays(bool hide) {
    // Hiding the array that the item uses can leave ListChoice at -1, and then OK asks for a
    // variable.
    HideArrays = hide;
    FillList();
}

void TDiagramTextDialogModel::SetUnitsBox(bool checked) {
    IncludeUnits = checked;
    // For a string input the same box switches the string list, so the edit button follows it. The
    // item itself gets the setting in CommitOne.
    if (UsesStringList) EditShown = checked;
    FormatDisplayShown = EditShown;
}

void TDiagramTextDialogModel::TextChanged(const std::string& text) {
    Text = text;
    untouched_ = false;
}

bool TDiagramTextDialogModel::SizeLeft() {
    TDiagramTextItem& t = It();
    // The item is measured again either way.
    t.Bounds.Right = NotMeasured;
    t.Bounds.Bottom = NotMeasured;
    // At most three digits keeps stoi from overflowing. "12pt" and an empty box count as 0 and
    // fail the range check, while "007" passes as 7. A refused entry leaves Size and FontSize as
    // they were.
    const bool digits = !SizeText.empty() && SizeText.size() <= 3 &&
                        std::all_of(SizeText.begin(), SizeText.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    const int32_t size = digits ? std::stoi(SizeText) : 0;
    if (size < SmallestSize || size > LargestSize) {
        ThrottledBeep();
        return false;
    }
    Size = static_cast<int16_t>(size);
    t.FontSize = Size;
    return true;
}

void TDiagramTextDialogModel::SetBackground(bool on) {
    Background = on;
    TDiagramTextItem& t = It();
    t.Opaque = on ? 1 : 0;
    if (t.HasDropDown && !on) {
        // A drop-down without background goes back to white at once, in the item and in the shown
        // colour.
        t.FillColor = 0xFFFFFF;
        FillColor = 0xFFFFFF;
    }
}

void TDiagramTextDialogModel::SetFrame(bool on) {
    Frame = on;
    It().Framed = on ? 1 : 0;
}

void TDiagramTextDialogModel::SetVertical(bool on) {
    // Only a static text turns.
    if (on && It().Kind != ItemStatic) return;
    Vertical = on;
    It().Vertical = on ? 1 : 0;
}

std::vector<std::string> TDiagramTextDialogModel::AllowedStrings() {
    // Even asking for the strings marks the item as having a drop-down. The caller gets a copy, so
    // changes have to come back through SetAllowedStrings.
    It().HasDropDown = true;
    return It().DropDownStrings;
}

void TDiagramTextDialogModel::SetAllowedStrings(const std::vector<std::string>& lines) {
    TDiagramTextItem& t = It();
    t.HasDropDown = true;
    std::string chosen;
    // The choice is remembered by its text, as its position may change: with "on", "off" and
    // choice 1, the new lines "off", "auto" give choice 0. A string that is gone also gives 0.
    if (t.ChoiceIndex >= 0 && t.ChoiceIndex < static_cast<int32_t>(t.DropDownStrings.size()))
        chosen = t.DropDownStrings[static_cast<std::size_t>(t.ChoiceIndex)];
    t.DropDownStrings.clear();
    for (const std::string& s : lines)
        if (!s.empty()) t.DropDownStrings.push_back(s);
    auto again = std::find(t.DropDownStrings.begin(), t.DropDownStrings.end(), chosen);
    t.ChoiceIndex = again != t.DropDownStrings.end() ? static_cast<int16_t>(again - t.DropDownStrings.begin()) : 0;
    untouched_ = false;
}

bool TDiagramTextDialogModel::NeedsStrings() const {
    if (MultiEdit || item_ < 0 || Kind != ItemInput || !UsesStringList || !IncludeUnits) return false;
    return d_.TextItems[static_cast<std::size_t>(item_)].DropDownStrings.empty();
}

// Gives the item's 1-based place among the window's inputs, in the order of TextItems. For a
// static text, an input and then the current input it is 2. An item that is no input gets the last
// place, and 0 means the window has no inputs, in which case TabMax keeps its value.
int32_t TDiagramTextDialogModel::TabPosition() {
    int32_t n = 0, i = 0;
    for (std::size_t k = 0; k < d_.TextItems.size(); ++k) {
        const TDiagramTextItem& t = d_.TextItems[k];
        if (t.WindowNumber != window_ || t.Kind != ItemInput) continue;
        ++n;
        if (static_cast<int32_t>(k) == item_) i = n;
    }
    if (i == 0) i = n;
    if (i > 0) TabMax = n;
    return i;
}

void TDiagramTextDialogModel::SetTabPosition() {
    if (TabOrder == tabOriginal_ || TabOrder < 1) return;
    int32_t count = 0, target = -1;
    for (std::size_t k = 0; k < d_.TextItems.size() && target < 0; ++k) {
        const TDiagramTextItem& t = d_.TextItems[k];
        // Finds the index of the input that now holds the wanted place. A number above the count
        // of inputs finds none, and nothing moves.
        if (t.WindowNumber == window_ && t.Kind == ItemInput && ++count == TabOrder) target = static_cast<int32_t>(k);
    }
    if (target < 0 || target == item_) return;
    TDiagramTextItem moved = It();
    d_.TextItems.erase(d_.TextItems.begin() + item_);
    // The index found before the erase fits both directions. With inputs at 1, 3 and 5, moving the
    // first to place 2 erases 1, shifts the second to 2 and inserts at 3, right behind it. Moving
    // the third to place 1 inserts at 1, ahead of the others.
    d_.TextItems.insert(d_.TextItems.begin() + target, moved);
    item_ = target;
}

bool TDiagramTextDialogModel::CommitOne() {
    TDiagramTextItem& t = It();
    TVariableRecord* v = nullptr;
    // The variable is checked before anything is written, so a refused commit leaves the item as
    // it was.
    if (Kind != ItemStatic) {
        if (ListChoice < 0 || ListChoice >= static_cast<int32_t>(List.size())) {
            ShowMessageDialog("Please select a variable from the list.", mkWarning, true);
            return false;
        }
        v = ListVariable();
        if (!v) {
            ThrottledBeep();
            return false;
        }
    }
    t.Pending = 0;
    t.TextColor = TextColor;
    t.FillColor = Background ? FillColor : 0xFFFFFF;
    t.FontFace = Face;
    t.FontStyle = static_cast<int16_t>((Bold ? StyleBold : 0) | (Italic ? StyleItalic : 0) | (Underline ? StyleUnderline : 0));
    // Bounds are reset only when the position boxes differ from them, so an unmoved item keeps its
    // measured extent.
    if (PositionShown && (Left != t.Bounds.Left || Top != t.Bounds.Top)) {
        t.Bounds = {static_cast<int16_t>(Left), static_cast<int16_t>(Top), NotMeasured, NotMeasured};
    }
    if (Kind == ItemStatic) {
        const std::string upper = Upper(Text);
        t.Text = AccentMarks(Text);
        // A bar or hat has the height measured again.
        if (upper.find("_BAR") != std::string::npos || upper.find("_HAT") != std::string::npos) t.Bounds.Bottom = NotMeasured;
        DropDropDown(t);
        t.FormatDisplay = 0;
        DocumentSaved = 0;
        return true;
    }
    t.VarIndex = static_cast<int16_t>(List[static_cast<std::size_t>(ListChoice)].second);
    t.ShowUnits = IncludeUnits ? 1 : 0;
    t.ShowName = IncludeName ? 1 : 0;
    // The value of a string variable is a 1-based place in StringPool; one beyond the end falls
    // back to the first string.
    if (v->IsString && v->Value > static_cast<Extended>(StringPool.size())) {
        v->Value = 1;
        t.Value = 1;
    }
    if (Kind == ItemInput && v->IsString && IncludeUnits) {
        t.FormatDisplay = FormatDisplay ? 1 : 0;
        t.HasDropDown = true;
        if (!t.DropDownStrings.empty()) {
            // The list may have become shorter than ChoiceIndex, so the index is brought into
            // range before use.
            const std::size_t k = static_cast<std::size_t>(std::clamp<int32_t>(t.ChoiceIndex, 0, static_cast<int32_t>(t.DropDownStrings.size()) - 1));
            t.ChoiceIndex = static_cast<int16_t>(k);
            const std::string& s = t.DropDownStrings[k];
            // Whatever follows "//" in an allowed string is left out of the value: "low//slow"
            // pools "low". Without "//" the whole string is used.
            const int32_t index = PoolString(s.substr(0, s.find("//")));
            v->Value = index;
            t.Value = index;
        }
    } else {
        // Only a string input chooses from a list.
        DropDropDown(t);
    }
    if (!t.HasDropDown) t.FormatDisplay = 0;
    // A blank variable shows its guess instead.
    const Extended shown = v->Value == BlankValue ? v->Guess : v->Value;
    // A string variable shows its string, a number its value in the variable's format.
    if (v->IsString && shown >= 1 && shown <= static_cast<Extended>(StringPool.size()))
        t.Text = StringPool[static_cast<std::size_t>(shown) - 1];
    else
        t.Text = FormatNumber(shown, v->Format);
    if (!v->IsString) t.Value = shown;
    // Stays behind all writes to the item: it may move the item within TextItems, after which t no
    // longer refers to it.
    if (t.Kind == ItemInput) SetTabPosition();
    DocumentSaved = 0;
    return true;
}

// Gives each selected item of the window only the attributes that differ from opening_. If the
// size went from 12 to 14, all of them get 14; if it stayed at 12, an item in 10 points keeps its
// 10.
void TDiagramTextDialogModel::CommitMulti() {
    // A copy, because the loop also writes to the item it was taken from.
    const TDiagramTextItem first = It();
    const int16_t style = static_cast<int16_t>((Bold ? StyleBold : 0) | (Italic ? StyleItalic : 0) | (Underline ? StyleUnderline : 0));
    for (TDiagramTextItem& t : d_.TextItems) {
        if (t.WindowNumber != window_ || !t.Selected) continue;
        bool measure = false;
        // Compared with the item the dialog opened on, as every other attribute is, so
        // that an untouched "Font" leaves the faces of the others alone.
        if (Face != opening_.FontFace) {
            t.FontFace = Face;
            measure = true;
            if (t.Kind != ItemInput) DropDropDown(t);
        }
        if (first.FontSize != opening_.FontSize) {
            t.FontSize = first.FontSize;
            measure = true;
        }
        if (TextColor != opening_.TextColor) t.TextColor = TextColor;
        // A new fill colour counts only with the background on, and then makes the item opaque so
        // that the colour shows.
        if (FillColor != opening_.FillColor && Background) {
            t.FillColor = FillColor;
            t.Opaque = 1;
        }
        if (style != opening_.FontStyle) {
            t.FontStyle = style;
            measure = true;
        }
        if (first.Opaque != opening_.Opaque) t.Opaque = first.Opaque;
        if (first.Framed != opening_.Framed) t.Framed = first.Framed;
        if (measure) t.Bounds.Right = t.Bounds.Bottom = NotMeasured;
    }
}

TextCommit TDiagramTextDialogModel::Ok() {
    if (MultiEdit) {
        CommitMulti();
        return TextCommit::Closed;
    }
    if (untouched_) {
        // The item Apply started was never changed.
        d_.TextItems.erase(d_.TextItems.begin() + item_);
        item_ = -1;
        return TextCommit::Closed;
    }
    return CommitOne() ? TextCommit::Closed : TextCommit::StaysOpen;
}

TextCommit TDiagramTextDialogModel::Apply() {
    if (MultiEdit) return TextCommit::StaysOpen;
    // Read before the erase below, after which item_ no longer stands for this item.
    uint8_t kind = It().Kind;
    if (untouched_) {
        d_.TextItems.erase(d_.TextItems.begin() + item_);
    } else {
        if (!CommitOne()) return TextCommit::StaysOpen;
        kind = It().Kind;
        // Fixed by the first item committed through Apply. Later new items are copied from the
        // window's last item of this kind, even if the user has switched kinds since.
        if (applyTemplate_ < 0) applyTemplate_ = kind;
    }
    item_ = NewDiagramText(d_, "new text", static_cast<uint8_t>(applyTemplate_ < 0 ? kind : applyTemplate_), window_);
    // The template kind served only to pick the item to copy; the kind the user is working with is
    // put back here.
    It().Kind = kind;
    Text = "new text";
    // The position boxes follow the new item, so that it stays below the last one.
    Left = It().Bounds.Left;
    Top = It().Bounds.Top;
    // If nothing changes from here on, Ok removes this item instead of committing it.
    untouched_ = true;
    // The new item is the last input of the window, so both numbers start at the input count and
    // no move follows unless the user changes it.
    if (kind == ItemInput) tabOriginal_ = TabOrder = TabPosition();
    return TextCommit::StaysOpen;
}

void TDiagramTextDialogModel::Delete() {
    if (item_ < 0 || item_ >= static_cast<int32_t>(d_.TextItems.size())) return;
    d_.TextItems.erase(d_.TextItems.begin() + item_);
    // It() must not be called after this. Close may be, since it goes by window and not by item_.
    item_ = -1;
    DocumentSaved = 0;
}

void TDiagramTextDialogModel::Cancel() {
    // The items as they were at opening; an item made here goes again.
    d_.TextItems = backup_;
    item_ = -1;
    cancelled_ = true;
}

void TDiagramTextDialogModel::Close() {
    for (TDiagramTextItem& t : d_.TextItems) {
        if (t.WindowNumber != window_) continue;
        t.Pending = 0;
        t.Selected = 0;
        // An item pushed past the left or top edge comes back to 5.
        if (t.Bounds.Left < 0) {
            // Right moves before Left is overwritten, which keeps the width: -10 to 40 becomes 5
            // to 55. The vertical edges below follow the same order.
            if (t.Bounds.Right != NotMeasured) t.Bounds.Right = static_cast<int16_t>(t.Bounds.Right + 5 - t.Bounds.Left);
            t.Bounds.Left = 5;
        }
        if (t.Bounds.Top < 0) {
            if (t.Bounds.Bottom != NotMeasured) t.Bounds.Bottom = static_cast<int16_t>(t.Bounds.Bottom + 5 - t.Bounds.Top);
            t.Bounds.Top = 5;
        }
    }
}

}  // namespace qel::diagram
