/*
 * Every edit goes straight into the shared VarDefaults table, while snapshot_ keeps the table as
 * it stood at construction or at the last Apply. The difference between the two drives everything:
 * Apply copies the changed parts to the used variables and records macro lines, and Cancel copies
 * the snapshot back. Ok and Store pass through Apply and refuse while a typed value is still
 * unreadable. Load only replaces the table, so its values count as edits until Apply runs.
 */
#include "windows/DefaultVariableInfo.h"

#include <algorithm>
#include "core/base/MacroRecorder.h"
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/DefaultsFile.h"
#include "core/text/NumberFormat.h"
#include "core/base/Types.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "platform/Platform.h"
#include "windows/DisplayCode.h"
#include "windows/VariableInfo.h"

namespace qel {

namespace {

constexpr std::size_t MaxUnitsLength = 30;
// The macro line writes values in the automatic format with 3 digits.
constexpr TNumberFormat MacroValueFormat{FormatAutomatic, 3};

// Kind and digits count as one part: a change in either makes Apply copy both and the macro line
// write both.
bool FormatDiffers(const TVarDefaults& a, const TVarDefaults& b) {
    return a.Format.Kind != b.Format.Kind || a.Format.Digits != b.Format.Digits;
}

// Columns other than guess and lower all end at Upper, so the caller must check the column first,
// as SetValueText does.
Extended& ValueField(TVarDefaults& d, int32_t column) {
    return column == dcGuess ? d.Guess : column == dcLower ? d.Lower : d.Upper;
}

}  // namespace

// Compares part by part, so a line names just what changed. Values go out with 3 digits, which can
// be fewer than the default itself holds.
std::string DefVarInfoMacroLine(char letter, const TVarDefaults& before, const TVarDefaults& after) {
    std::string parts;
    if (after.Guess != before.Guess) parts += "  GUESS=" + FormatNumber(after.Guess, MacroValueFormat);
    if (after.Lower != before.Lower) parts += "  LOWER=" + FormatNumber(after.Lower, MacroValueFormat);
    if (after.Upper != before.Upper) parts += "  UPPER=" + FormatNumber(after.Upper, MacroValueFormat);
    if (FormatDiffers(after, before)) {
        const uint8_t kind = after.Format.Kind;
        // The hidden kind is written as H0 whatever its digits; another kind carries them, so
        // exponential with 4 digits gives E4.
        if (kind == DefaultKindHidden) parts += "   DISPLAY=H0";
        else
            parts += std::string("   DISPLAY=") + (kind == FormatFixed ? "F" : kind == FormatAutomatic ? "A" : "E") +
                     std::to_string(after.Format.Digits);
    }
    if (after.Units != before.Units) parts += "  UNITS='" + after.Units + "'";
    if (parts.empty()) return {};
    return std::string("DEFVARINFO ") + letter + parts;
}

std::optional<std::string> ChooseDviFile(bool save) {
    platform::FileDialogRequest request;
    request.filter = "Default Var Info (*.dvi)|*.dvi";
    request.defaultExtension = "DVI";
    request.fileName = DefaultVarInfoFile;
    if (save) {
        request.overwritePrompt = true;
    } else {
        request.title = "Load Default Variable Information";
        request.mustExist = true;
    }
    // Both dialogs answer with a list of files; one file is wanted, so the first entry is taken
    // and an empty list counts as a cancel.
    const auto chosen = save ? platform::Files().SaveFile(request) : platform::Files().OpenFiles(request);
    if (!chosen || chosen->files.empty()) return std::nullopt;
    return chosen->files.front();
}

DefaultVariableInfo::DefaultVariableInfo() : snapshot_(VarDefaults) {}

// The row is checked here because Row indexes the table without a check. An unknown row or column
// gives an empty text.
std::string DefaultVariableInfo::CellText(int32_t row, int32_t column) const {
    if (row < 0 || row >= DefaultInfoRowCount) return {};
    const TVarDefaults& d = Row(row);
    switch (column) {
        case dcLetter: return std::string(1, static_cast<char>('A' + row));
        // A hidden default shows its guess as its variables will: automatically.
        case dcGuess:
            return FormatNumber(d.Guess, d.Format.Kind == DefaultKindHidden ? TNumberFormat{FormatAutomatic, d.Format.Digits}
                                                                            : d.Format);
        case dcLower: return FormatNumberStrict(d.Lower, BoundFormat);
        case dcUpper: return FormatNumberStrict(d.Upper, BoundFormat);
        case dcKind: {
            static const char* const letters[] = {"E", "F", "H", "A"};
            return d.Format.Kind <= 3 ? letters[d.Format.Kind] : "";
        }
        // Clamped for display alone: a stored 12 shows as 9 and stays 12 in the table.
        case dcDigits: return std::to_string(std::clamp<int32_t>(d.Format.Digits, 0, 9));
        case dcUnits: return d.Units;
        default: return {};
    }
}

bool DefaultVariableInfo::CellGreyed(int32_t row, int32_t column) const {
    return column == dcDigits && !DigitMenuAvailable(row);
}

bool DefaultVariableInfo::DigitMenuAvailable(int32_t row) const {
    return row >= 0 && row < DefaultInfoRowCount && Row(row).Format.Kind != FormatAutomatic;
}

// The text is parsed before Edit is touched, so a failed parse changes nothing but the bad cell,
// which then blocks Ok and Store.
void DefaultVariableInfo::SetValueText(int32_t row, int32_t column, const std::string& text) {
    if (row < 0 || row >= DefaultInfoRowCount || (column != dcGuess && column != dcLower && column != dcUpper)) return;
    bool ok = false;
    const Extended value = ParseValueText(text, ok);
    if (!ok) {
        badRow_ = row;
        badColumn_ = column;
        return;
    }
    ValueField(Edit(row), column) = value;
    ClearBadCell();
}

void DefaultVariableInfo::SetUnits(int32_t row, const std::string& text) {
    if (row < 0 || row >= DefaultInfoRowCount) return;
    Edit(row).Units = CutCopy(text, MaxUnitsLength);
}

// Digits stay as they are, so a switch to automatic and back to fixed brings the earlier digits
// back.
void DefaultVariableInfo::SetKind(int32_t row, uint8_t kind) {
    if (row < 0 || row >= DefaultInfoRowCount || kind > FormatAutomatic) return;
    Edit(row).Format.Kind = kind;
}

// DigitMenuAvailable also rejects a row outside the table, which is why Edit can index without
// another test.
void DefaultVariableInfo::SetDigits(int32_t row, int32_t digits) {
    if (!DigitMenuAvailable(row) || digits < 0 || digits > 9) return;
    Edit(row).Format.Digits = static_cast<int16_t>(digits);
}

// The order matters: variables and macro lines both depend on the difference to snapshot_, so the
// snapshot may be renewed only at the end.
void DefaultVariableInfo::Apply() {
    TModuleRecord* m = CurrentModule;
    bool changed = false;
    // UsedList is read from index 1, so its last valid index is size - 1. The smaller of that and
    // NumUsed is the limit; without a module the loop does not run, yet the macro lines below are
    // still recorded.
    const int32_t n = m ? std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1) : 0;
    for (int32_t i = 1; i <= n; ++i) {
        TVariableRecord* v = VariableAt(m, m->UsedList[static_cast<std::size_t>(i)]);
        if (!v || v->Name.empty()) continue;
        const char letter = AsciiUpper(v->Name[0]);
        // Keeps k within 0 to 25; names that begin with another character have no default here.
        if (letter < 'A' || letter > 'Z') continue;
        const std::size_t k = static_cast<std::size_t>(letter - 'A');
        const TVarDefaults& now = VarDefaults[k];
        const TVarDefaults& was = snapshot_[k];
        if (now == was) continue;
        changed = true;
        if (v->IsString) continue;  // strings keep their string format and guess
        // Each part is tested alone, so a new default for the units leaves a guess set on the
        // variable as it was.
        if (now.Guess != was.Guess) v->Guess = now.Guess, v->GuessVar = 0;
        if (now.Lower != was.Lower) v->Lower = now.Lower, v->LowerVar = 0;
        if (now.Upper != was.Upper) v->Upper = now.Upper, v->UpperVar = 0;
        if (FormatDiffers(now, was)) {
            v->Format = now.Format;
            // As a new variable of a hidden default: hidden, shown automatically.
            if (now.Format.Kind == DefaultKindHidden) {
                v->Format.Kind = FormatAutomatic;
                const int32_t code = ShownDisplayCode(*v);
                // Swaps the last digit for the hidden style and keeps colours and complex form:
                // 231 becomes 230. The sign is put back afterwards, so a selected variable goes
                // from -231 to -230.
                const auto hidden = static_cast<int16_t>(code - code % 10 + dsHidden);
                v->Listed = IsSelectedInSolution(*v) ? static_cast<int16_t>(-hidden) : hidden;
            }
        }
        if (now.Units != was.Units) {
            v->Units = now.Units;
            v->UnitsPending = 0;
        }
    }
    // Goes through all 26 letters, including those that no used variable begins with.
    for (int32_t k = 0; k < DefaultInfoRowCount; ++k)
        if (const std::string line = DefVarInfoMacroLine(static_cast<char>('A' + k), snapshot_[static_cast<std::size_t>(k)],
                                                         VarDefaults[static_cast<std::size_t>(k)]);
            !line.empty())
            RecordMacroLine(line);
    if (changed) RaiseModuleEvent(ModelEvent::VariableInfoChanged, m);
    DocumentSaved = 0;
    // From here on a second Apply finds no difference, and Cancel returns to this state.
    snapshot_ = VarDefaults;
}

bool DefaultVariableInfo::Ok() {
    if (BadCellPending()) return false;
    Apply();
    return true;
}

// Apply comes before the write, so the variables have taken the changes even when the write fails.
// DefaultVarInfoFile moves to the new path only after success.
bool DefaultVariableInfo::Store(const std::string& path) {
    if (BadCellPending()) return false;
    Apply();
    if (!WriteDefaultVariableInfo(path)) return false;
    DefaultVarInfoFile = path;
    return true;
}

// The file is read into a copy, so a refused file leaves VarDefaults alone. snapshot_ is kept on
// purpose: Apply then sees the loaded values as changes and Cancel can undo them.
bool DefaultVariableInfo::Load(const std::string& path) {
    TVarDefaultsTable loaded = VarDefaults;
    if (!LoadDefaultVariableInfo(path, loaded)) return false;
    VarDefaults = loaded;
    DefaultVarInfoFile = path;
    ClearBadCell();
    return true;
}

// Restoring the table is enough for edits made since the snapshot, as they reach the variables
// only through Apply.
void DefaultVariableInfo::Cancel() { VarDefaults = snapshot_; }

}  // namespace qel
