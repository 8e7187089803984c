/*
 * Edits guesses, bounds, display formats, units and names of one module's variables on working
 * copies, and stores them in the model when they are accepted. Each row keeps the record as found
 * beside the edited one, and the difference between the two drives array updates, renames and
 * macro lines. Row numbers passed to the methods are positions in shown_, so they change meaning
 * when array elements are shown or hidden. Validate has to succeed before Write: it collects the
 * renames and brings every row into view, and Write then asks about the renames, stores the fields
 * and changes names in the records and the Equations text.
 */
#include "windows/VariableInfo.h"

#include <algorithm>
#include "core/base/LocaleSettings.h"
#include "core/base/MacroRecorder.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/base/ModelEvents.h"
#include "core/base/Types.h"
#include "core/base/RunState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VarInfoFile.h"
#include "core/model/VariableTable.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "windows/DisplayCode.h"
#include "windows/VariableRenames.h"
#include "platform/Platform.h"

namespace qel {

uint8_t VarInfoMainOnly = 1;

namespace {

constexpr std::size_t MaxUnitsLength = 30;

bool IsArrayElementName(const std::string& name) { return !name.empty() && name.back() == ']'; }

// An array's name in upper case with its "[": what its elements' names begin with.
std::string ArrayKey(const std::string& name) { return UpperCaseAscii(name.substr(0, name.find('[') + 1)); }

bool IsValueColumn(int32_t column) { return column == vcGuess || column == vcLower || column == vcUpper; }

// Any column other than the guess and the lower bound falls through to the upper bound, so callers
// have to check the column first.
Extended& ValueField(TVariableRecord& v, int32_t column) {
    return column == vcGuess ? v.Guess : column == vcLower ? v.Lower : v.Upper;
}

// The index of the variable that a guess or bound is taken from; a number typed into the cell sets
// it to 0. A change to this field goes together with the one in ValueField.
int16_t& SourceField(TVariableRecord& v, int32_t column) {
    return column == vcGuess ? v.GuessVar : column == vcLower ? v.LowerVar : v.UpperVar;
}

int16_t SourceOf(const TVariableRecord& v, int32_t column) {
    return column == vcGuess ? v.GuessVar : column == vcLower ? v.LowerVar : v.UpperVar;
}

// A typed value that names a variable: anything that cannot begin a number and is
// not an infinity.
bool IsNameText(const std::string& text) {
    // Empty text is no name, so it goes on to the number parser instead of the name lookup.
    if (text.empty()) return false;
    const char c = text[0];
    if (c == '-' || c == '+' || (c >= '0' && c <= '9') || c == DecimalSeparator) return false;
    return UpperCaseAscii(text.substr(0, 3)) != "INF";
}

// The style is the last decimal digit of the shown display code: 23 gives style 3. SetStyle
// replaces that same digit.
int32_t StyleOf(const TVariableRecord& v) { return ShownDisplayCode(v) % 10; }

}  // namespace

// Takes a snapshot of the current module's variables. Without a current module there are no rows,
// and the constructor leaves before the arrays are looked for.
VariableInfo::VariableInfo() : module_(CurrentModule) {
    TModuleRecord* m = module_;
    if (!m) return;
    // UsedList is read from index 1, so its last valid index is its size less one. An empty list
    // gives -1 and the loop does not run.
    const int32_t n = std::min<int32_t>(m->NumUsed, static_cast<int32_t>(m->UsedList.size()) - 1);
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t index = m->UsedList[static_cast<std::size_t>(i)];
        const TVariableRecord* v = VariableAt(m, index);
        if (!v || (!v->Name.empty() && v->Name[0] == '@')) continue;
        // The record is copied twice, as the original to compare with and as the one to edit. The
        // index leads back to the live record later.
        rows_.push_back({index, *v, *v});
    }
    std::vector<std::string> arrays;
    for (TRow& r : rows_) {
        if (!IsArrayElementName(r.original.Name)) continue;
        const std::string array = ArrayKey(r.original.Name);
        // The first element met in UsedList order stands for its array, whatever its subscript.
        // With A[2] before a[1], both have the key "A[" and A[2] gets the mark.
        if (std::find(arrays.begin(), arrays.end(), array) != arrays.end()) continue;
        arrays.push_back(array);
        r.firstOfArray = true;
    }
    BuildShown();
}

// Rebuilds the map from shown rows to entries of rows_. It has to run after each change of
// showElements_; collapsed, an array keeps just its marked element.
void VariableInfo::BuildShown() {
    shown_.clear();
    for (std::size_t k = 0; k < rows_.size(); ++k)
        if (showElements_ || !IsArrayElementName(rows_[k].original.Name) || rows_[k].firstOfArray) shown_.push_back(k);
}

bool VariableInfo::HasArrays() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const TRow& r) { return r.firstOfArray; });
}

void VariableInfo::ShowArrayElements(bool show) {
    if (show == showElements_) return;
    // The flag is set before FixAllArrayElmts runs, because that method reads it to decide whether
    // elements keep their own units.
    showElements_ = show;
    // Now shown, the elements that have units keep them.
    if (show) FixAllArrayElmts();
    // The marked cell is held as a shown row number, which would point at another variable once
    // the list is rebuilt.
    ClearBadCell();
    BuildShown();
}

// Carries what was changed on an array's marked row to its other elements, field by field. If A[1]
// had guess 1 and now has 5, A[2] gets 5 as well; if only the units of A[1] changed, A[2] keeps
// its own guess and bounds.
void VariableInfo::FixAllArrayElmts() {
    for (const TRow& a : rows_) {
        if (!a.firstOfArray) continue;
        const TVariableRecord& now = a.edit;
        const TVariableRecord& was = a.original;
        const std::string array = ArrayKey(was.Name);
        for (TRow& e : rows_) {
            // The key ends in "[", so the elements of A do not match those of AB.
            if (&e == &a || !IsArrayElementName(e.original.Name) || ArrayKey(e.original.Name) != array) continue;
            TVariableRecord& v = e.edit;
            // A value and its source variable travel together, so an element cannot end up with a
            // new number beside an old source.
            if (now.Guess != was.Guess || now.GuessVar != was.GuessVar) v.Guess = now.Guess, v.GuessVar = now.GuessVar;
            if (now.Lower != was.Lower || now.LowerVar != was.LowerVar) v.Lower = now.Lower, v.LowerVar = now.LowerVar;
            if (now.Upper != was.Upper || now.UpperVar != was.UpperVar) v.Upper = now.Upper, v.UpperVar = now.UpperVar;
            if (!(now.Format == was.Format)) v.Format = now.Format;
            if (now.Listed != was.Listed) v.Listed = now.Listed;
            // While the array is collapsed the units go to every element; with elements shown they
            // only fill those that have none.
            if (now.Units != was.Units && (v.Units.empty() || !showElements_)) v.Units = now.Units;
        }
    }
}

// Searches the rows in view by their edited names, ignoring letter case, and returns the first
// match or -1. Elements hidden behind a collapsed array are not found.
int32_t VariableInfo::FindRow(const std::string& name) const {
    const std::string upper = UpperCaseText(name);
    for (int32_t r = 0; r < RowCount(); ++r)
        if (UpperCaseText(Row(r).Name) == upper) return r;
    return -1;
}

// Applies to the main module only and ends as soon as showGuesses_ is set, which a typed value, an
// opened file or Update does. From then on the guess cell shows the guess being edited.
bool VariableInfo::ShowsValue(int32_t row) const {
    return module_ == MainModule && !showGuesses_ && Row(row).SolvePos < 0;
}

std::string VariableInfo::SourceName(int16_t source) const {
    const TVariableRecord* v = VariableAt(module_, source);
    return v ? v->Name : std::string();
}

std::string VariableInfo::CellText(int32_t row, int32_t column) const {
    const TVariableRecord& v = Row(row);
    switch (column) {
        case vcName:
            if (!showElements_ && IsArrayElementName(At(row).original.Name)) {
                if (!At(row).arrayName.empty()) return At(row).arrayName;
                // The row of a collapsed array shows the array instead of its element: "T[1]"
                // appears as "T[]", until a new array name has been typed.
                return At(row).original.Name.substr(0, At(row).original.Name.find('[')) + "[]";
            }
            return v.Name;
        case vcGuess:
            // A source variable takes precedence over the number, so the cell shows the name that
            // was typed and not the value copied from it.
            if (v.GuessVar > 0) return SourceName(v.GuessVar);
            return FormatNumber(ShowsValue(row) || v.IsString ? v.Value : v.Guess, v.Format);
        case vcLower:
        case vcUpper: {
            if (v.IsString) return {};
            const int16_t source = SourceOf(v, column);
            if (source > 0) return SourceName(source);
            return FormatNumberStrict(column == vcLower ? v.Lower : v.Upper, BoundFormat);
        }
        case vcKind:
            switch (v.Format.Kind) {
                case FormatExponential: return "E";
                case FormatFixed: return "F";
                case FormatAutomatic: return "A";
                case FormatString: return "S";
                default: return {};
            }
        case vcDigits:
            if (v.IsString) return {};
            // Only the low byte counts as digits, and it is held to one figure: 3 shows "3", 12
            // shows "9".
            return std::to_string(std::clamp<int32_t>(v.Format.Digits & 0xFF, 0, 9));
        case vcStyle: {
            static const char* const letters[] = {"", "N", "U", "B", "X"};
            const int32_t style = StyleOf(v);
            // The check keeps a style digit from 5 to 9 from reading past the five letters.
            return style >= 0 && style <= 4 ? letters[style] : "";
        }
        case vcUnits: return v.Units;
        default: return {};
    }
}

bool VariableInfo::CellGreyed(int32_t row, int32_t column) const {
    const TVariableRecord& v = Row(row);
    if (column == vcGuess) return v.IsString != 0;
    if (column == vcKind) return v.Format.Kind == FormatString;
    if (column == vcDigits)
        return v.Format.Kind == FormatAutomatic || v.Format.Kind == FormatString || StyleOf(v) == dsHidden;
    return false;
}

bool VariableInfo::CellItalic(int32_t row, int32_t column) const {
    return (column == vcLower || column == vcUpper) && ShowsValue(row);
}

bool VariableInfo::CellEditable(int32_t row, int32_t column) const {
    // The row is checked before the column, so setters that ask here first may index the row
    // afterwards.
    if (row < 0 || row >= RowCount()) return false;
    if (IsValueColumn(column)) return !Row(row).IsString;
    // An array is renamed through its collapsed row only.
    if (column == vcName) return !IsArrayElementName(At(row).original.Name) || (!showElements_ && At(row).firstOfArray);
    return column == vcUnits;
}

// Stores a typed guess or bound, either as a number or as a reference to another variable in view.
// Text that is neither leaves the row's values unchanged.
void VariableInfo::SetValueText(int32_t row, int32_t column, const std::string& typed, bool toRowsBelow) {
    if (!IsValueColumn(column) || !CellEditable(row, column)) return;
    std::string text;
    // Blanks are dropped before the text is judged, so "1 000" is read as "1000".
    for (char c : typed)
        if (c != ' ') text += c;
    if (IsNameText(text)) {
        const int32_t source = FindRow(text);
        // An unknown name marks the cell and sets pending_, which makes Validate fail while it
        // stays set. The edit copy is not touched.
        if (source < 0) {
            badRow_ = row;
            badColumn_ = column;
            pending_ = true;
            return;
        }
        TVariableRecord& v = Edit(row);
        SourceField(v, column) = static_cast<int16_t>(VariableOf(source));
        // The source's present value is copied along with its index, so the field holds a number
        // that fits the name shown.
        ValueField(v, column) = Row(source).Value;
    } else {
        bool ok = false;
        const Extended value = ParseValueText(text, ok);
        // Text the parser rejects is ignored without marking the cell, and the view does not
        // switch to guesses.
        if (!ok) return;
        const int32_t last = toRowsBelow ? RowCount() - 1 : row;
        for (int32_t r = row; r <= last; ++r) {
            // Filling downwards passes over string variables, which have no numeric guess or
            // bounds to edit.
            if (Row(r).IsString) continue;
            ValueField(Edit(r), column) = value;
            // A typed number ends any earlier reference; with the old index left in place the cell
            // would go on showing that variable's name.
            SourceField(Edit(r), column) = 0;
        }
    }
    showGuesses_ = true;
    // A good entry clears the mark only if it was made in the marked cell; a bad entry elsewhere
    // stays marked.
    if (badRow_ == row && badColumn_ == column) ClearBadCell();
}

void VariableInfo::SetUnits(int32_t row, const std::string& text) {
    if (row < 0 || row >= RowCount()) return;
    Edit(row).Units = CutCopy(text, MaxUnitsLength);
}

// Exchanges the edited fields with those of the live records. A second call undoes the first, so
// calls have to come in pairs around work that expects the edits in the model. Names are not
// exchanged: in between, the records still carry their present names.
void VariableInfo::SwapEditsWithRecords() {
    for (TRow& r : rows_) {
        TVariableRecord* v = VariableAt(module_, r.index);
        if (!v) continue;
        std::swap(v->Guess, r.edit.Guess);
        std::swap(v->Lower, r.edit.Lower);
        std::swap(v->Upper, r.edit.Upper);
        std::swap(v->GuessVar, r.edit.GuessVar);
        std::swap(v->LowerVar, r.edit.LowerVar);
        std::swap(v->UpperVar, r.edit.UpperVar);
        std::swap(v->Format, r.edit.Format);
        std::swap(v->Listed, r.edit.Listed);
        std::swap(v->Units, r.edit.Units);
    }
}

bool VariableInfo::OpenVarFile(const std::string& path) {
    // The file is read into the records holding the edits; they then go back.
    SwapEditsWithRecords();
    bool read = false;
    {
        const TCurrentModuleScope scope(module_);
        read = ReadVarInfoFile(path, false, false, {});
    }
    SwapEditsWithRecords();
    // The view turns to guesses even if the reading failed; the caller learns of the failure from
    // the result.
    showGuesses_ = true;
    return read;
}

int32_t VariableInfo::SaveVarFile(const std::string& path, const std::string& documentName) {
    // Saves the edits as they stand, accepted or not, by lending them to the records while the
    // file is written. The second swap comes before the result is returned.
    SwapEditsWithRecords();
    int32_t result = 0;
    {
        const TCurrentModuleScope scope(module_);
        result = SaveVarInfoFile(path, documentName);
    }
    SwapEditsWithRecords();
    return result;
}

bool VariableInfo::UpdateAvailable() const {
    const TModuleRecord* m = module_;
    // Needs a solution and at least one row, and for a module other than the main one, exactly one
    // call.
    return SolutionAvailable && m && RowCount() > 0 && (m == MainModule || m->NumCalls == 1);
}

// Lets UpdateGuesses work on the live records, moves its results into the edit copies and restores
// the records' own guesses.
void VariableInfo::Update() {
    if (!UpdateAvailable()) return;
    // The records' guesses are taken over and put back: only OK writes them.
    std::vector<Extended> kept;
    // One guess is kept for each row, strings included, so that the index k fits both lists in the
    // loop below.
    for (const TRow& r : rows_) kept.push_back(VariableAt(module_, r.index)->Guess);
    UpdateGuesses(module_->Index + 1);
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        TVariableRecord* v = VariableAt(module_, rows_[k].index);
        // A string row's edit copy keeps its guess, while the record behind it is still restored
        // on the next line.
        if (!rows_[k].edit.IsString) rows_[k].edit.Guess = v->Guess;
        v->Guess = kept[k];
    }
    showGuesses_ = true;
}

void VariableInfo::SetName(int32_t row, const std::string& text) {
    if (!CellEditable(row, vcName)) return;
    // An element can be edited here only as the collapsed row of its array, so the text is held as
    // a new array name. CheckArrayName later works out the elements' names from it.
    if (IsArrayElementName(At(row).original.Name)) At(row).arrayName = CutCopy(text, MaxNameLength);
    else Edit(row).Name = CutCopy(text, MaxNameLength);
}

bool VariableInfo::ArrayRenamePending() const {
    return std::any_of(rows_.begin(), rows_.end(), [](const TRow& r) { return !r.arrayName.empty(); });
}

void VariableInfo::SetKind(int32_t row, uint8_t kind, bool toRowsBelow) {
    if (row < 0 || row >= RowCount() || Row(row).IsString) return;
    // Only the three numeric formats can be chosen; string format belongs to string variables,
    // which are turned away above.
    if (kind != FormatExponential && kind != FormatFixed && kind != FormatAutomatic) return;
    const int32_t last = toRowsBelow ? RowCount() - 1 : row;
    for (int32_t r = row; r <= last; ++r) {
        if (Row(r).IsString) continue;
        Edit(r).Format.Kind = kind;
        // Choosing a format for a hidden variable makes it visible again, but only on the row that
        // was clicked. Rows filled below it stay hidden.
        if (r == row && StyleOf(Row(r)) == dsHidden) SetStyle(r, dsNormal);
    }
}

void VariableInfo::SetDigits(int32_t row, int32_t digits, bool toRowsBelow) {
    // Anything outside 0 to 9 is refused rather than clamped, so the edited format keeps its old
    // digits.
    if (row < 0 || row >= RowCount() || digits < 0 || digits > 9) return;
    const int32_t last = toRowsBelow ? RowCount() - 1 : row;
    for (int32_t r = row; r <= last; ++r)
        if (!Row(r).IsString) Edit(r).Format.Digits = static_cast<int16_t>(digits);
}

void VariableInfo::SetStyle(int32_t row, int32_t style) {
    if (row < 0 || row >= RowCount() || style < dsHidden || style > dsBoxed) return;
    TVariableRecord& v = Edit(row);
    const int32_t code = ShownDisplayCode(v);
    // Only the last digit is replaced: a shown code of 23 given style 1 becomes 21. The higher
    // digits stay.
    const auto changed = static_cast<int16_t>(code - code % 10 + style);
    // The sign of Listed is kept apart from the code, so a negative entry stays negative: the 21
    // is then stored as -21.
    v.Listed = v.Listed < 0 ? static_cast<int16_t>(-changed) : changed;
}

// Builds the macro command for one variable from the fields that differ, or an empty string if
// none does. Changing just the units of P to kPa gives the VARINFO command, the name P and
// UNITS='kPa'. A new name alone produces no line.
std::string VariableInfo::VarInfoMacroLine(const TVariableRecord& before, const TVariableRecord& after) {
    std::string parts;
    if (after.Guess != before.Guess || after.GuessVar != before.GuessVar)
        parts += " GUESS=" + FormatNumberStrict(after.Guess, after.Format);
    if (after.Lower != before.Lower || after.LowerVar != before.LowerVar)
        parts += " LOWER=" + FormatNumberStrict(after.Lower, BoundFormat);
    if (after.Upper != before.Upper || after.UpperVar != before.UpperVar)
        parts += " UPPER=" + FormatNumberStrict(after.Upper, BoundFormat);
    if (after.Format.Kind != before.Format.Kind || after.Format.Digits != before.Format.Digits) {
        const uint8_t kind = after.Format.Kind;
        parts += " DISPLAY=";
        if (kind == FormatExponential || kind == FormatFixed || kind == FormatAutomatic)
            parts += std::string(kind == FormatExponential ? "E" : kind == FormatFixed ? "F" : "A") +
                     std::to_string(after.Format.Digits & 0xFF);
    }
    if (after.Units != before.Units) parts += " UNITS='" + after.Units + "'";
    if (parts.empty()) return {};
    return "VARINFO  " + after.Name + "  " + parts;
}

// Shows the message and marks the name cell. It returns false so that a check can refuse and leave
// in one statement.
bool VariableInfo::RefuseName(std::size_t k, int32_t message, const std::string& first, const std::string& second) {
    SetMessageParam(1, first);
    if (!second.empty()) SetMessageParam(2, second);
    ShowMessageDialog(FillMessagePlaceholders(LoadMessageText(message)), mkError, true);
    const auto at = std::find(shown_.begin(), shown_.end(), k);
    // k counts in rows_, while the mark needs a row in view, so the position is looked up in
    // shown_. A row that is not in view gives -1.
    badRow_ = at == shown_.end() ? -1 : static_cast<int32_t>(at - shown_.begin());
    badColumn_ = vcName;
    return false;
}

// Collects the wanted renames in renames_ and changes neither records nor text. It stops at the
// first name it refuses.
bool VariableInfo::CheckNames() {
    TModuleRecord* m = module_;
    renames_.clear();
    // The names the listed variables have, then those the rows before take, upper case.
    std::vector<std::string> taken;
    // The old names stay taken throughout, so two variables cannot trade names in one go: with A
    // and B listed, renaming A to B is refused even if B is to become A.
    for (const TRow& r : rows_) taken.push_back(NameToUpper(r.original.Name));
    for (std::size_t k = 0; k < rows_.size(); ++k) {
        const TRow& row = rows_[k];
        if (!row.arrayName.empty()) {
            if (!CheckArrayName(k, taken)) return false;
            continue;
        }
        if (row.edit.Name == row.original.Name) continue;
        const std::string upper = NameToUpper(row.edit.Name);
        // Taken by a listed variable (itself too: a change of letter case alone is
        // refused), by an earlier row's new name, or by a variable that is not in use.
        if (!IsLegalVariableName(row.edit.Name)) return RefuseName(k, ErrIllegalVariableName, row.edit.Name, {});
        if (std::find(taken.begin(), taken.end(), upper) != taken.end() || FindVariableIn(m, row.edit.Name) > 0)
            return RefuseName(k, ErrVariableAlreadyDefined, row.original.Name, row.edit.Name);
        // Adding the new name here stops a later row from choosing the same one.
        taken.push_back(upper);
        // For a single variable the searched and replacing texts are simply its old and new names,
        // with one row and one name in the lists.
        renames_.push_back({{k}, {row.edit.Name}, row.original.Name, row.edit.Name, row.original.Name, row.edit.Name});
    }
    return true;
}

// Turns one typed array name into new names for all its elements. With T[1] and T[2], typing "Q"
// gives "Q[]" and then Q[1] and Q[2].
bool VariableInfo::CheckArrayName(std::size_t k, std::vector<std::string>& taken) {
    TRow& row = rows_[k];
    const std::string& old = row.original.Name;
    const std::string oldArray = old.substr(0, old.find('['));
    const std::string from = oldArray + "[]";
    std::string to = row.arrayName;
    if (to.find('[') == std::string::npos) to += "[]";
    // The array's own name typed again: nothing to do.
    if (to == from) {
        // The typed name is cleared so that ArrayRenamePending no longer counts this row.
        row.arrayName.clear();
        return true;
    }
    // The name has to end in "[]" with something before it. Typing "Q[1]" or "[]" leaves the array
    // name empty, which is refused as illegal below.
    const std::string array = to.size() > 2 && to.ends_with("[]") ? to.substr(0, to.size() - 2) : std::string();
    // The text to find and its replacement keep the opening bracket, such as "T[" and "Q[", so
    // they describe the array and not a plain variable T.
    TRename rename{{}, {}, from, to, oldArray + "[", array + "[", true};
    bool legal = !array.empty() && array.find('[') == std::string::npos && IsLegalVariableName(array);
    for (std::size_t e = 0; e < rows_.size() && legal; ++e) {
        const std::string& name = rows_[e].original.Name;
        if (!IsArrayElementName(name) || ArrayKey(name) != ArrayKey(old)) continue;
        rename.rows.push_back(e);
        rename.names.push_back(array + name.substr(name.find('[')));
        // Each full name is tested as well, since the array name may be legal while a name with
        // its subscripts is not.
        legal = IsLegalVariableName(rename.names.back());
    }
    if (!legal) return RefuseName(k, ErrIllegalVariableName, row.arrayName, {});
    // Every element's new name must be free, as a single variable's is.
    for (const std::string& name : rename.names) {
        const std::string upper = NameToUpper(name);
        if (std::find(taken.begin(), taken.end(), upper) != taken.end() || FindVariableIn(module_, name) > 0)
            return RefuseName(k, ErrVariableAlreadyDefined, from, to);
    }
    // The names are entered only after every one was found free, so a refused array adds nothing
    // to the list.
    for (const std::string& name : rename.names) taken.push_back(NameToUpper(name));
    renames_.push_back(std::move(rename));
    return true;
}

// Asks about each collected rename and settles the names in the edit copies. An answer of "all" is
// stored in the run, so it covers the remaining renames here and those of later calls given the
// same run.
void VariableInfo::AskRenames(TRenameRun& run) {
    std::string place;
    if (ModuleList.size() > 1)
        place = module_ == MainModule ? " in the main program" : " in Module " + module_->Name;
    for (TRename& rename : renames_) {
        rename.accepted = true;
        if (!run.all) {
            const int32_t answer =
                ShowMessageDialog("Change every occurrence of " + std::string(rename.array ? "array " : "variable ") +
                                      rename.from + place + " to " + rename.to + "?",
                                  mkYesNoAll, false);
            if (answer == platform::mrAll) run.all = true;
            else if (answer != platform::mrYes) rename.accepted = false;
        }
        for (std::size_t i = 0; i < rename.rows.size(); ++i) {
            TRow& row = rows_[rename.rows[i]];
            // A declined rename puts the old name back, so the macro line written afterwards uses
            // the name the variable really keeps.
            row.edit.Name = rename.accepted ? rename.names[i] : row.original.Name;
        }
    }
}

namespace {

// The text of each FUNCTION and PROCEDURE block, from its header to the end of the
// line where its last statement (its END) starts: the names there are the routine's own, whatever a
// module's variables are called.
std::vector<std::pair<int32_t, int32_t>> RoutineTextSpans(const std::string& text, const RenameShifts& shifts) {
    std::vector<std::pair<int32_t, int32_t>> spans;
    for (int32_t n = 1; n <= RoutineCount; ++n) {
        const TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(n)];
        // Library routines and those without a header position are left out.
        if (!r || r->IsLibrary || r->HeaderStart < 0) continue;
        // Positions in the routine records date from compiling, so each passes through shifts to
        // allow for text already replaced.
        int32_t end = shifts.Follow(r->HeaderEnd);
        for (const TEquationRecord* e = r->FirstEquation; e; e = e->Next) end = std::max(end, shifts.Follow(e->TextStart));
        const std::size_t lineEnd = text.find("\r\n", static_cast<std::size_t>(std::max(end, 0)));
        // If no line break follows, the span ends where the last statement starts.
        if (lineEnd != std::string::npos) end = static_cast<int32_t>(lineEnd);
        spans.emplace_back(shifts.Follow(r->HeaderStart), end);
    }
    return spans;
}

}  // namespace

// Changes one accepted rename, first in the variable records and then in the Equations text. The
// shifts are updated last, for the next rename.
void VariableInfo::Rename(const TRename& rename, RenameShifts& shifts) {
    {
        const TCurrentModuleScope scope(module_);
        for (std::size_t i = 0; i < rename.rows.size(); ++i) RenameVariable(rows_[rename.rows[i]].index, rename.names[i]);
    }
    EquationWindowServices& editor = EquationWindow();
    const TModuleRecord* m = module_;
    const std::string text = editor.Text();
    // The module's range as compiled, moved by the renames of this OK before.
    const int32_t first = std::max<int32_t>(shifts.Follow(m->FirstLine), 0);
    // The end is held to the text length and the start to 0, so the search range stays inside the
    // text.
    const int32_t last = std::min<int32_t>(shifts.Follow(m->LastLine), static_cast<int32_t>(text.size()));
    const std::vector<TextEdit> found = RenameEdits(text, rename.find, rename.replacement, true, first, last);
    // The spans are worked out with the shifts as they were before this rename, matching the text
    // just fetched.
    const std::vector<std::pair<int32_t, int32_t>> routines = RoutineTextSpans(text, shifts);
    std::vector<TextEdit> edits;
    for (const TextEdit& e : found)
        if (std::none_of(routines.begin(), routines.end(),
                         [&e](const auto& span) { return e.position >= span.first && e.position <= span.second; }))
            edits.push_back(e);
    // From the end, so that the positions of the edits before stay right.
    for (auto e = edits.rbegin(); e != edits.rend(); ++e) editor.ReplaceRange(e->position, e->length, e->text);
    // Only the edits really made are recorded; counting the ones skipped inside routines would
    // move later positions wrongly.
    shifts.Add(edits);
}

bool VariableInfo::Validate() {
    // This comes before the mark is cleared, so the cell with the unknown name stays marked.
    if (pending_) return false;
    ClearBadCell();
    for (int32_t r = 0; r < RowCount(); ++r) {
        const TVariableRecord& v = Row(r);
        // A range with nothing in it leaves the solver no value to take.
        if (!v.IsString && v.Lower > v.Upper) {
            badRow_ = r;
            badColumn_ = vcLower;
            return false;
        }
    }
    // Every name is checked before any is changed, so that a refusal leaves the
    // records, the name hash and the Equations text as they were.
    if (!CheckNames()) return false;
    // An array's row speaks for its elements; from here on every row is written.
    if (!showElements_) FixAllArrayElmts();
    // Set after the array update, which hands units to all elements only while the flag is off.
    // Write goes through the rows in view, so every element has to be in view by then.
    showElements_ = true;
    BuildShown();
    return true;
}

// Uses a fresh run, so an answer of "all" and the text shifts last for this one call.
bool VariableInfo::Accept() {
    if (!Validate()) return false;
    TRenameRun run;
    Write(run);
    return true;
}

// Stores the edits and reports the change. It relies on Validate for the list of renames and for
// having all rows in view. The run belongs to the caller and is updated here.
void VariableInfo::Write(TRenameRun& run) {
    // Comes first because it settles the final names, which the renames and macro lines below
    // depend on.
    AskRenames(run);
    bool changed = false;
    for (int32_t r = 0; r < RowCount(); ++r) {
        TVariableRecord* target = VariableAt(module_, VariableOf(r));
        if (!target) continue;
        const TVariableRecord& v = Row(r);
        const bool unitsChanged = target->Units != v.Units;
        // Units that differ from the record's replace whatever was pending or taken from a
        // comment, so both marks are reset.
        if (unitsChanged) target->UnitsPending = 0, target->UnitsFromComment = 0;
        if (unitsChanged || target->Guess != v.Guess || target->Lower != v.Lower || target->Upper != v.Upper ||
            target->GuessVar != v.GuessVar || target->LowerVar != v.LowerVar || target->UpperVar != v.UpperVar ||
            !(target->Format == v.Format) || target->Listed != v.Listed)
            changed = true;
        // The name is not among the fields copied; Rename changes it, so that record and text
        // change together.
        target->Guess = v.Guess;
        target->Lower = v.Lower;
        target->Upper = v.Upper;
        target->GuessVar = v.GuessVar;
        target->LowerVar = v.LowerVar;
        target->UpperVar = v.UpperVar;
        target->Format = v.Format;
        target->Listed = v.Listed;
        target->Units = v.Units;
    }
    for (const TRename& rename : renames_) {
        if (!rename.accepted) continue;
        Rename(rename, run.shifts);
        changed = true;
    }
    // Compares with the snapshot taken when the rows were built, and uses the new name if the
    // rename was accepted.
    for (const TRow& r : rows_)
        if (const std::string line = VarInfoMacroLine(r.original, r.edit); !line.empty()) RecordMacroLine(line);
    // Accepting without a change leaves the saved state alone and raises no event.
    if (changed) {
        DocumentSaved = 0;
        RaiseModuleEvent(ModelEvent::VariableInfoChanged, module_);
    }
}

}  // namespace qel
