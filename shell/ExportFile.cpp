/*
 * Turns the model into lines of text and back. Writing walks the live settings, equation text,
 * variables and tables in one fixed order, and reading consumes the lines in that same order, so a
 * line added on one side must be added at the same place on the other. The reader first gathers
 * everything into locals and relies on a failure flag that stays set, so one check near the end
 * decides whether the model is touched. Variables are renumbered by their place in the file, and
 * Parametric columns refer to that numbering.
 */
#include "shell/ExportFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include "core/base/BinaryCodec.h"
#include "core/base/LocaleSettings.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/model/TableWindows.h"
#include "core/text/TextNumbers.h"
#include "solver/MinMaxSettings.h"
#include "tables/OpenTables.h"

namespace qel {

namespace {

// With eleven decimals and a four-digit exponent a positive number takes 19 characters and a
// negative one 20, so the minus sign fits without shifting the column.
constexpr std::size_t RealWidth = 20;
// Exports from this format number on name each Lookup column (older ones gave an index).
constexpr int32_t NamedLookupColumnsFrom = 303;
// Bounds beyond these meant "none" in exports.
constexpr Extended ExportInfinity = 1E98L;

// Collects the output with CR LF line ends whatever the platform. Text() gives the raw buffer to
// callers whose content brings its own line ends.
class LineWriter {
public:
    void Line(const std::string& s) { text_ += s + "\r\n"; }
    void Int(int64_t v) { Line(std::to_string(v)); }
    void Real(Extended v) { Line(ExportReal(v)); }
    std::string& Text() { return text_; }

private:
    std::string text_;
};

// Lines of the file with any line ends; a line may be of any length.
class LineReader {
public:
    // CR, LF and CR LF each end one line, and a line end at the very end adds no empty line:
    // "a\r\n\r\nb\r\n" gives "a", "" and "b". An empty text gives no lines. A zero character is
    // kept as ordinary content, which the equation text relies on.
    explicit LineReader(const std::string& text) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
                if (i == text.size() && start == i) break;
                lines_.push_back(text.substr(start, i - start));
                // Steps over the LF of a CR LF pair, which would otherwise count as an extra empty
                // line and shift all later fields.
                if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
                start = i + 1;
            }
        }
    }
    // Reading past the end sets the failure flag and leaves out as it was. The flag is never
    // cleared, so callers may ignore single results and ask Failed() once.
    bool Line(std::string& out) {
        if (next_ >= lines_.size()) return Fail();
        out = lines_[next_++];
        return true;
    }
    bool Int(int32_t& out) {
        std::string s;
        if (!Line(s)) return false;
        bool ok = false;
        ParseIntegerText(Trim(s), out, ok);
        return ok || Fail();
    }
    // Two integers on one line.
    bool IntPair(int32_t& a, int32_t& b) {
        // Splits at the first blank after trimming: "12 3" gives a = 12 and b = 3. A line with one
        // number fails.
        std::string s;
        if (!Line(s)) return false;
        s = Trim(s);
        const std::size_t blank = s.find(' ');
        if (blank == std::string::npos) return Fail();
        bool ok1 = false, ok2 = false;
        ParseIntegerText(Trim(s.substr(0, blank)), a, ok1);
        ParseIntegerText(Trim(s.substr(blank + 1)), b, ok2);
        return (ok1 && ok2) || Fail();
    }
    bool Real(Extended& out) {
        std::string s;
        if (!Line(s)) return false;
        s = Trim(s);
        // The file holds "." as its decimal sign, so it is swapped for the separator in effect
        // before parsing.
        if (DecimalSeparator != '.')
            for (char& c : s)
                if (c == '.') c = DecimalSeparator;
        return TryParseExtended(s, out) || Fail();
    }
    bool Failed() const { return failed_; }
    std::size_t LinesLeft() const { return lines_.size() - next_; }
    bool Fail() {
        failed_ = true;
        return false;
    }

private:
    // Strips blanks only; tabs stay. A line of nothing but blanks becomes empty.
    static std::string Trim(const std::string& s) {
        const std::size_t a = s.find_first_not_of(' ');
        if (a == std::string::npos) return {};
        return s.substr(a, s.find_last_not_of(' ') - a + 1);
    }
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    bool failed_ = false;
};

// Parametric table: its counts, each column's variable, then per row and column the
// entered flag and the value. Lookup table: its counts, each column's name (units in
// brackets), format kind and digits, then per row and column "0" and the value.
void WriteExportTables(LineWriter& w, const std::vector<int32_t>& newIndex) {
    // The Parametric table comes first and a missing table still takes its "0 0" line, because the
    // reader tells the two apart by position alone.
    const TTableForm* tables[] = {TableFormOf(ParametricTableKind), TableFormOf(LookupTableKind)};
    for (const TTableForm* t : tables) {
        if (!t) {
            w.Line("0 0");
            continue;
        }
        const bool parametric = t->Kind() == ParametricTableKind;
        const int32_t rows = std::max(TableRows[static_cast<std::size_t>(t->Kind())], 0);
        w.Line(std::to_string(rows) + " " + std::to_string(t->Columns.size()));
        for (const TTableColumn& c : t->Columns) {
            if (parametric) {
                // Translates the model's variable number to the file's; a number outside the map
                // is written as 0.
                const auto at = static_cast<std::size_t>(c.VarIndex);
                w.Int(at < newIndex.size() ? newIndex[at] : 0);
            } else {
                std::string name, units;
                SplitColumnTitle(c.Name, name, units);
                w.Line(units.empty() ? name : name + units);
                w.Int(c.Format.Kind);
                w.Int(c.Format.Digits);
            }
        }
        for (int32_t r = 1; r <= rows; ++r)
            for (const TTableColumn& c : t->Columns) {
                // Cells of an open table are counted from 1 here, while a section read back is
                // filled from 0. A column shorter than the table gives flag 0 and a blank value
                // for the rows it lacks.
                const auto at = static_cast<std::size_t>(r);
                const int flag = parametric && at < c.Entered.size() ? c.Entered[at] : 0;
                w.Line(std::to_string(flag) + " " + ExportReal(at < c.Values.size() ? c.Values[at] : BlankValue));
            }
    }
}

// "flag value" as one line.
bool ReadCell(LineReader& in, uint8_t& entered, Extended& value) {
    std::string line;
    if (!in.Line(line)) return false;
    // Leading blanks are skipped first so that they are not taken for the gap between flag and
    // value.
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos) return in.Fail();
    const std::size_t blank = line.find(' ', start);
    if (blank == std::string::npos) return in.Fail();
    int32_t flag = 0;
    bool ok = false;
    ParseIntegerText(line.substr(start, blank - start), flag, ok);
    std::string number = line.substr(blank + 1);
    // ExportReal pads on the left, so a positive value leaves two blanks after the flag: "1
    // 2.50000000000E+0000" splits into "1" and "2.50000000000E+0000".
    number.erase(0, number.find_first_not_of(' '));
    if (DecimalSeparator != '.')
        for (char& c : number)
            if (c == '.') c = DecimalSeparator;
    if (!ok || !TryParseExtended(number, value)) return in.Fail();
    entered = flag != 0 ? 1 : 0;
    return true;
}

// One table of an export; false when it does not read. Rows and columns are taken
// only as far as the file holds lines for them.
bool ReadExportTable(LineReader& in, int32_t kind, int32_t format, int32_t variables, TTableSection& section) {
    int32_t rows = 0, cols = 0;
    if (!in.IntPair(rows, cols)) return false;
    // An empty table leaves the section without columns, which later means that no table form is
    // made for it.
    if (rows <= 0 || cols <= 0) return true;
    // A cell takes one line, so more cells than lines left cannot be read; checking before the
    // resize keeps a bad count from reserving huge memory. The product is taken in 64 bits, since
    // 100000 by 100000 would overflow 32.
    if (static_cast<int64_t>(rows) * cols > static_cast<int64_t>(in.LinesLeft())) return in.Fail();
    section.Rows = rows;
    section.Columns.resize(static_cast<std::size_t>(cols));
    for (TSectionColumn& c : section.Columns) {
        if (kind == ParametricTableKind) {
            int32_t var = 0;
            if (!in.Int(var)) return false;
            // Column variables are places in the file's own variable list, counted from 1.
            if (var < 1 || var > variables) return in.Fail();
            section.ParametricVars.push_back(static_cast<int16_t>(var));
        } else if (std::abs(format) >= NamedLookupColumnsFrom) {
            int32_t kindCode = 0, digits = 0;
            if (!in.Line(c.Name) || !in.Int(kindCode) || !in.Int(digits)) return false;
            // Units in brackets are the column's units.
            if (const std::size_t bracket = c.Name.find('['); bracket != std::string::npos) c.Name.insert(bracket, "\r");
            // The CR put in before the first bracket, as in "T\r[K]" for "T[K]", counts towards
            // the length limit because the cut comes after it.
            c.Name = CutCopy(c.Name, MaxNameLength);
            // Each kind a Lookup column shows numbers in (exponential, fixed, automatic)
            // comes back as it was written; any other number is read as fixed, as
            // exports have always been read.
            const bool numberKind = kindCode == FormatExponential || kindCode == FormatFixed || kindCode == FormatAutomatic;
            c.Format = TNumberFormat{static_cast<uint8_t>(numberKind ? kindCode : FormatFixed), static_cast<int16_t>(digits)};
        } else {
            // The index is read only to move past its line; the column keeps an empty name and the
            // default format.
            int32_t index = 0;
            if (!in.Int(index)) return false;
            c.Format = DefaultColumnFormat;
        }
        c.Values.assign(static_cast<std::size_t>(rows), BlankValue);
        // Lookup cells count as entered from the start, and the flag read for them below is
        // dropped.
        c.Entered.assign(static_cast<std::size_t>(rows), kind == ParametricTableKind ? 0 : 1);
    }
    // Row by row, the order in which the cells were written; going by column would scramble the
    // values without an error.
    for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r)
        for (TSectionColumn& c : section.Columns) {
            uint8_t entered = 0;
            if (!ReadCell(in, entered, c.Values[r])) return false;
            if (kind == ParametricTableKind) c.Entered[r] = entered;
        }
    return true;
}

}  // namespace

std::string ExportReal(Extended value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.11LE", static_cast<long double>(value));
    std::string s = buffer;
    // snprintf follows the C locale, which may print a decimal comma.
    for (char& c : s)
        if (c == ',') c = '.';
    const std::size_t e = s.find('E');
    // Skips "E" and the sign, then pads the exponent: 2.5 goes from "2.50000000000E+00" to
    // "2.50000000000E+0000". An infinity or NaN has no "E" and is only right-aligned.
    if (e != std::string::npos && e + 2 < s.size()) {
        std::string digits = s.substr(e + 2);
        while (digits.size() < 4) digits = "0" + digits;
        s = s.substr(0, e + 2) + digits;
    }
    if (s.size() < RealWidth) s = std::string(RealWidth - s.size(), ' ') + s;
    return s;
}

std::vector<uint8_t> EncodeExportFile() {
    LineWriter w;
    w.Int(ExportFormatNumber);
    const TUnitSettings& u = UnitSettings;
    for (uint8_t flag : {u.UnitSystem, u.MolarBasis, u.AbsoluteTemperature, u.PressureUnit, u.Radians}) w.Int(flag);
    w.Real(u.AngleFactor);
    w.Real(StopCriteria.MaxRelResidual);
    w.Real(StopCriteria.MaxVarChange);
    w.Int(StopCriteria.MaxIterations);
    w.Int(StopCriteria.MaxElapsedTime);
    const TMinMaxSettings& mm = MinMaxSettings;
    w.Int(mm.Maximize);
    w.Int(mm.ObjectiveVar);
    w.Int(mm.MaxIterations);
    w.Real(mm.Tolerance);
    w.Int(mm.NumIndependent);
    // All slots are written, used or not, so that the number of lines does not depend on
    // NumIndependent.
    for (int16_t v : mm.Independent) w.Int(v);
    w.Int(mm.Method);
    const std::string text = EquationWindow().Text();
    int64_t lineFeeds = 0;
    for (char c : text) lineFeeds += c == '\n';
    // Counts lines by their LF: "a\r\nb" gives 2, and an empty text still counts as one line.
    w.Int(1 + lineFeeds);
    w.Text() += text;
    // The zero character marks the true end of the text and sits on its last counted line; the
    // reader cuts there.
    w.Text() += '\0';
    w.Text() += "\r\n";
    // A compiled model exports only what takes part in it and the Parametric columns;
    // the columns name their variables by the file's numbering.
    std::vector<const TVariableRecord*> vars;
    const TModuleRecord* m = CurrentModule ? CurrentModule : MainModule;
    const TTableForm* parametric = TableFormOf(ParametricTableKind);
    // Indexed by the model's variable number from 1; 0 means not exported. If variable 2 of 4 is
    // left out, the map holds 1, 0, 2, 3 for the four.
    std::vector<int32_t> newIndex(m ? static_cast<std::size_t>(m->NumVariables) + 1 : 1, 0);
    for (int32_t i = 1; m && i <= m->NumVariables; ++i) {
        const TVariableRecord* v = VariableAt(m, i);
        bool column = false;
        // Table columns are matched only when the main program is exported, as their numbers would
        // mean other variables in another module.
        if (parametric && m == MainModule)
            for (const TTableColumn& c : parametric->Columns) column = column || c.VarIndex == i;
        if (v && (!EquationsCompiled || v->SolvePos != 0 || column)) {
            vars.push_back(v);
            // Taken after the push, so the size is the variable's place counted from 1.
            newIndex[static_cast<std::size_t>(i)] = static_cast<int32_t>(vars.size());
        }
    }
    // The count precedes the records, which is why the variables are gathered before one is
    // written.
    w.Int(static_cast<int64_t>(vars.size()));
    for (const TVariableRecord* v : vars) {
        w.Line(v->Name);
        w.Real(v->Value);
        w.Real(v->Guess);
        w.Real(v->Lower);
        w.Real(v->Upper);
        w.Line(v->Units);
        w.Int(v->Format.Kind);
        w.Int(v->Format.Digits);
    }
    WriteExportTables(w, newIndex);
    const std::string& out = w.Text();
    return std::vector<uint8_t>(out.begin(), out.end());
}

bool ReadExportFile(const std::string& path, bool merge) {
    const SettingsChangeScope settings;
    std::vector<uint8_t> bytes;
    // Cleared first so that an EFBIG left by an earlier call is not taken for the reason of this
    // failure.
    errno = 0;
    if (!ReadWholeFile(path, bytes)) {
        if (errno == EFBIG) ShowIOErrorMessage(IoFileTooLarge, path);
        else ShowMessageDialog("Error in reading " + path, mkError, true);
        return false;
    }
    LineReader in(std::string(bytes.begin(), bytes.end()));
    int32_t format = 0;
    TUnitSettings units;
    TStopCriteria stop;
    TMinMaxSettings mm;
    std::array<int32_t, 5> flags{};
    // Results are ignored from here on: a failed read sets the flag in the reader, and nothing
    // read so far has left the local variables.
    in.Int(format);
    for (int32_t& f : flags) in.Int(f);
    units.UnitSystem = flags[0] != 0;
    units.MolarBasis = flags[1] != 0;
    units.AbsoluteTemperature = flags[2] != 0;
    units.PressureUnit = flags[3] != 0;
    units.Radians = flags[4] != 0;
    in.Real(units.AngleFactor);
    in.Real(stop.MaxRelResidual);
    in.Real(stop.MaxVarChange);
    in.Int(stop.MaxIterations);
    in.Int(stop.MaxElapsedTime);
    int32_t v32 = 0;
    in.Int(v32);
    mm.Maximize = v32 != 0;
    in.Int(v32);
    mm.ObjectiveVar = static_cast<int16_t>(v32);
    in.Int(v32);
    mm.MaxIterations = static_cast<int16_t>(v32);
    in.Real(mm.Tolerance);
    in.Int(v32);
    // Held to 0 through 10 whatever the file says; the loop below reads the full array regardless.
    mm.NumIndependent = static_cast<int16_t>(std::clamp(v32, 0, 10));
    for (int16_t& x : mm.Independent) {
        in.Int(v32);
        x = static_cast<int16_t>(v32);
    }
    in.Int(v32);
    mm.Method = static_cast<int16_t>(v32);
    int32_t lineCount = 0;
    in.Int(lineCount);
    std::string text;
    // Stopping at the first failure keeps an oversized line count from looping on after the file
    // has run out.
    for (int32_t i = 0; i < lineCount && !in.Failed(); ++i) {
        std::string line;
        in.Line(line);
        if (i > 0) text += "\r\n";
        text += line;
    }
    // Drops the end mark and whatever follows it.
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    int32_t count = 0;
    in.Int(count);
    // Kept apart from the reader's flag, since a count can be a readable number and still be out
    // of range. The count is then zeroed to skip the loop, and the file is refused below.
    const bool countFits = count >= 0 && count <= MaxVariables;
    if (!countFits) count = 0;
    std::vector<TVariableRecord> vars;
    // Eight lines per variable, in the order EncodeExportFile writes them.
    for (int32_t i = 0; i < count && !in.Failed(); ++i) {
        TVariableRecord v;
        int32_t kind = 0, digits = 0;
        in.Line(v.Name);
        v.Name = CutCopy(v.Name, MaxNameLength);
        in.Real(v.Value);
        in.Real(v.Guess);
        in.Real(v.Lower);
        in.Real(v.Upper);
        in.Line(v.Units);
        v.Units = CutCopy(v.Units, MaxNameLength);
        in.Int(kind);
        in.Int(digits);
        // An upper bound of 1E99 becomes InfiniteValue, and a lower one of -1E99 its negative;
        // bounds inside the limit stay as read.
        if (v.Upper >= ExportInfinity) v.Upper = InfiniteValue;
        if (v.Lower <= -ExportInfinity) v.Lower = -InfiniteValue;
        // A kind outside 0 to 3 leaves the record's initial format kind in place.
        if (kind >= 0 && kind <= 3) v.Format.Kind = static_cast<uint8_t>(kind);
        v.Format.Digits = static_cast<int16_t>(digits);
        vars.push_back(v);
    }
    TTableSection parametric, lookup;
    parametric.WindowKind = ParametricWindowKind;
    lookup.WindowKind = LookupWindowKind;
    if (!in.Failed() && countFits) {
        // An export that ends after its variables holds no tables.
        if (in.LinesLeft() > 0 && ReadExportTable(in, ParametricTableKind, format, count, parametric) && in.LinesLeft() > 0)
            ReadExportTable(in, LookupTableKind, format, count, lookup);
    }
    // The last point at which the read can be refused; the model is replaced only after it.
    if (in.Failed() || !countFits) {
        SetMessageParam(1, LoadMessageText(MsgFileEndsEarly));
        SetMessageParam(2, path);
        ShowMessageDialog(LoadMessageText(ErrUnexpectedReadError), mkError, true);
        return false;
    }
    EquationWindowServices& editor = EquationWindow();
    // A merge needs the whole file to read, yet uses only the equation text. The length of 0
    // inserts it without replacing a selection.
    if (merge) {
        editor.ReplaceRange(editor.SelectionStart(), 0, text);
        DocumentSaved = 0;
        return true;
    }
    // Must come before the assignments below, so that the values read from the file are the ones
    // that stand.
    ResetModel();
    editor.SetText(text);
    UnitSettings = units;
    StopCriteria = stop;
    MinMaxSettings = mm;
    // The reset has made the main program current: the variables are its own.
    for (const TVariableRecord& stored : vars) {
        // Variables are added in file order, the order the Parametric columns count by.
        const int32_t index = AddVariable(stored.Name);
        TVariableRecord* v = VariableAt(MainModule, index);
        if (!v) break;
        v->Value = stored.Value;
        v->Guess = stored.Guess;
        v->Lower = stored.Lower;
        v->Upper = stored.Upper;
        v->Units = stored.Units;
        v->Format = stored.Format;
        v->Listed = 1;
        v->IsString = 0;
    }
    // The old forms go before new ones are kept; a section without columns makes none.
    FreeTableForms();
    for (const TTableSection* section : {&parametric, &lookup})
        if (!section->Columns.empty()) KeepTableForm(TTableForm::CreateFromSection(*section));
    editor.ShowAndBringToFront();
    // Set last, so that nothing done to the model above leaves the freshly read document marked as
    // changed.
    DocumentSaved = 1;
    return true;
}

}  // namespace qel
