/*
 * Holds the display choices for one variable while they are edited, and writes them to the model
 * on request. The constructor loads choice_ from the variable and keeps a snapshot; the setters
 * change choice_ alone. Apply first records the old formats for undo, then writes the variable
 * itself, and passes on to the other selected variables (those with a negative Listed) only what
 * differs from the snapshot. UndoFormatChange exchanges the recorded values with the current ones.
 */
#include "windows/FormatSelection.h"

#include <cstdlib>
#include <utility>
#include "core/base/Types.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"

namespace qel {

namespace {

// Gives null for an index out of range; an entry of the list may be null as well, so callers test
// the result.
TModuleRecord* ModuleAt(int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= ModuleList.size()) return nullptr;
    return ModuleList[static_cast<std::size_t>(index)];
}

TVariableRecord* VariableOf(int32_t module, int32_t variable) {
    TModuleRecord* m = ModuleAt(module);
    return m ? VariableAt(m, variable) : nullptr;
}

template <class Visit>
void ForEachUsedVariable(Visit&& visit) {
    for (std::size_t mi = 0; mi < ModuleList.size(); ++mi) {
        TModuleRecord* m = ModuleList[mi];
        if (!m) continue;
        // UsedList is read from entry 1, and its entries are variable indexes. Both NumUsed and
        // the real size bound the loop, so a count larger than the list does no harm.
        for (int32_t i = 1; i <= m->NumUsed && static_cast<std::size_t>(i) < m->UsedList.size(); ++i) {
            const int32_t index = m->UsedList[static_cast<std::size_t>(i)];
            if (TVariableRecord* v = VariableAt(m, index)) visit(static_cast<int32_t>(mi), index, *v);
        }
    }
}

constexpr std::size_t kUnitsMax = 30;

}  // namespace

FormatSelection::FormatSelection(int32_t moduleIndex, int32_t variable) : module_(moduleIndex), variable_(variable) {
    TVariableRecord* v = VariableOf(module_, variable_);
    if (!v) return;
    // Done before anything is read, so that choice_ and the snapshot both describe the variable
    // without its selection mark.
    SetSelectedInSolution(*v, false);
    choice_.Format = v->Format;
    choice_.Parts = UnpackDisplayCode(ShownDisplayCode(*v));
    if (!Preferences.ComplexMode) choice_.Parts.ComplexForm = 0;
    choice_.Units = v->Units;
    snapshot_ = *v;
}

std::string FormatSelection::KindCaption() const {
    switch (choice_.Format.Kind) {
        case FormatFixed: return "Fixed decimal";
        case FormatAutomatic: return "Auto format";
        case FormatString: return "String Var";
        default: return "Exponential";
    }
}

std::string FormatSelection::StyleCaption() const {
    switch (choice_.Parts.Style) {
        case dsHidden: return "Hidden";
        case dsUnderlined: return "Underline";
        case dsBold: return "Bold";
        case dsBoxed: return "Box";
        default: return "Normal";
    }
}

std::string FormatSelection::ComplexCaption() const {
    switch (choice_.Parts.ComplexForm) {
        case 1: return "Polar (deg)";
        case 2: return "Polar (rad)";
        default: return "Rectangular";
    }
}

// A hidden variable shows no value to format, and a string variable has no other kind to change
// to.
bool FormatSelection::KindEnabled() const { return choice_.Parts.Style != dsHidden && choice_.Format.Kind != FormatString; }
bool FormatSelection::DigitsEnabled() const {
    return choice_.Parts.Style != dsHidden && choice_.Format.Kind != FormatAutomatic && choice_.Format.Kind != FormatString;
}
bool FormatSelection::ComplexEnabled() const { return choice_.Parts.Style != dsHidden && Preferences.ComplexMode; }

void FormatSelection::SetKind(uint8_t kind) {
    // A string variable keeps its kind, and the test below lets no other variable become one.
    if (choice_.Format.Kind == FormatString) return;
    if (kind == FormatExponential || kind == FormatFixed || kind == FormatAutomatic) choice_.Format.Kind = kind;
}

bool FormatSelection::SetDigits(int32_t digits) {
    // Refused digits leave the choice as it was, also when the current kind or style has no use
    // for them.
    if (digits < 0 || digits > 9 || !DigitsEnabled()) return false;
    choice_.Format.Digits = static_cast<int16_t>(digits);
    return true;
}

void FormatSelection::SetStyle(int32_t style) {
    // The range test relies on the style constants running from dsHidden up to dsBoxed.
    if (style >= dsHidden && style <= dsBoxed) choice_.Parts.Style = style;
}
void FormatSelection::SetComplexForm(int32_t form) {
    if (form >= 0 && form <= 2) choice_.Parts.ComplexForm = form;
}
void FormatSelection::SetTextColor(int32_t index) {
    if (index >= 0 && index <= 9) choice_.Parts.TextColor = index;
}
void FormatSelection::SetHighlight(int32_t index) {
    if (index >= 0 && index <= 9) choice_.Parts.Highlight = index;
}

void FormatSelection::Apply(TFormatUndoList& undo) {
    TVariableRecord* self = VariableOf(module_, variable_);
    if (!self) return;
    // Cleared only once the variable is found, so a failed Apply keeps the earlier undo list.
    undo.clear();
    ForEachUsedVariable([&](int32_t m, int32_t index, TVariableRecord& v) {
        // The variable itself is recorded whether or not it is marked as selected. This pass must
        // finish before the first write below, or the new values would be recorded as the old
        // ones.
        if (v.Listed < 0 || (m == module_ && index == variable_))
            undo.push_back({m, index, ShownDisplayCode(v), v.Format});
    });
    const int16_t code = PackDisplayCode(choice_.Parts.TextColor, choice_.Parts.Highlight, choice_.Parts.Style,
                                         choice_.Parts.ComplexForm);
    // Cut before the comparison, so that units are compared in the form in which they are stored.
    const std::string units = CutCopy(choice_.Units, kUnitsMax);
    self->Format = choice_.Format;
    self->Listed = code;
    self->Units = units;
    self->UnitsPending = 0;
    self->UnitsFromComment = 0;
    // The differences are taken from the snapshot, not from each other variable. If only the
    // digits went from 3 to 5, the other selected variables receive the whole format but keep
    // their own units and display code.
    const bool unitsChanged = units != snapshot_.Units;
    const bool formatChanged = !(choice_.Format == snapshot_.Format);
    const bool codeChanged = code != ShownDisplayCode(snapshot_);
    ForEachUsedVariable([&](int32_t m, int32_t index, TVariableRecord& v) {
        if (m == module_ && index == variable_) {
            // The imaginary part of a complex pair shows with its real part.
            if (Preferences.ComplexMode && v.Partner != 0)
                if (TVariableRecord* partner = VariableOf(m, v.Partner)) partner->Format = v.Format, partner->Listed = code;
            return;
        }
        // Listed carries both the selection mark and the display code, so it is tested before a
        // new code overwrites it.
        if (v.Listed >= 0) return;
        if (unitsChanged) v.Units = units, v.UnitsPending = 0, v.UnitsFromComment = 0;
        if (formatChanged && v.Format.Kind != FormatString) v.Format = choice_.Format;
        if (codeChanged) v.Listed = code;
    });
}

void UndoFormatChange(TFormatUndoList& undo) {
    for (TFormatUndoEntry& e : undo) {
        TModuleRecord* m = ModuleAt(e.Module);
        // An entry whose module or variable is gone is passed over but stays in the list.
        if (!m || e.Variable > m->NumVariables) continue;
        TVariableRecord* v = VariableAt(m, e.Variable);
        if (!v) continue;
        // Read before Listed is overwritten. The exchange makes a second call redo the change:
        // with 3 digits recorded and 5 in the variable, the first call leaves 3 in the variable
        // and 5 in the list, the next one swaps them back.
        const int16_t code = ShownDisplayCode(*v);
        v->Listed = e.Code;
        e.Code = code;
        std::swap(v->Format, e.Format);
    }
}

}  // namespace qel
