/*
 * Turns variable records into TAB-separated text lines and back. Reading splits each line at its
 * TABs from left to right, finds the variable through the module's name hash and sets its fields
 * in that order, so the order in VariableLine and in ApplyVarInfoFields must stay the same. A
 * caller can apply a whole text at once, or first collect the lines of one module in a map and
 * apply them variable by variable. Saving reads the old file, merges the used variables of the
 * current module into its lines and writes the result back, so lines of other modules survive.
 */
#include "core/model/VarInfoFile.h"

#include <algorithm>
#include <cstring>
#include "core/base/BinaryCodec.h"
#include "core/base/LocaleSettings.h"
#include "core/base/ModelEvents.h"
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextLines.h"
#include "core/text/TextNumbers.h"
#include "platform/FileNames.h"

namespace qel {

namespace {

constexpr char Tab = '\t';
constexpr std::size_t UnitsChars = 30;
// Display formats by kind as the file writes them.
constexpr const char* FormatLetters = "EFNAS";
constexpr int32_t BoundDecimals = 4;

std::string FileNamePart(const std::string& name) {
    const std::size_t slash = name.find_last_of("\\/");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The field before the first TAB is taken off the text and read as a number. Both
// "." and "," read as the decimal point.
bool ParseVarInfoNumber(std::string& text, Extended& value) {
    // Without a TAB, find gives npos and substr takes the whole text, so the last field of a line
    // needs no closing TAB.
    const std::size_t tab = text.find(Tab);
    std::string field = text.substr(0, tab);
    text = tab == std::string::npos ? std::string{} : text.substr(tab + 1);
    const std::string upper = UpperCaseAscii(field);
    if (upper == "-INFINITY") { value = -InfiniteValue; return true; }
    if (upper == "INFINITY") { value = InfiniteValue; return true; }
    for (char& c : field)
        if (c == '.' || c == ',') c = DecimalSeparator;
    if (TryParseExtended(field, value)) return true;
    // The caller passes the record's own field by reference, so an unreadable number leaves 1 in
    // that field, not its former value.
    value = 1;
    ThrottledBeep();
    return false;
}

std::string NextField(std::string& text) {
    const std::size_t tab = text.find(Tab);
    std::string field = text.substr(0, tab);
    text = tab == std::string::npos ? std::string{} : text.substr(tab + 1);
    return field;
}

// Bounds at or beyond InfiniteValue become the words that ParseVarInfoNumber turns back into plus
// or minus InfiniteValue, whatever their case.
std::string BoundText(Extended value) {
    if (value <= -InfiniteValue) return "-infinity";
    if (value >= InfiniteValue) return "infinity";
    return FormatNumberStrict(value, TNumberFormat{FormatExponential, BoundDecimals});
}

std::string NameField(const std::string& line) { return line.substr(0, line.find(Tab)); }

std::string VariableLine(const TModuleRecord& m, const TVariableRecord& v) {
    std::string name = UpperCaseAscii(v.Name);
    if (&m != MainModule) name = UpperCaseAscii(m.Name) + "/" + name;
    // For a string variable Guess holds a string-pool index, which means nothing in another run,
    // so the text itself is written.
    const std::string guess = v.IsString ? GetPooledString(static_cast<int32_t>(v.Guess))
                                         : FormatNumberStrict(v.Guess, v.Format);
    const uint8_t kind = v.Format.Kind;
    // Kind is the index into FormatLetters: kind 1 with 3 digits gives "F3". A kind above 4 is
    // written as A, which also keeps the index inside the five letters.
    const std::string format = std::string(1, kind <= 4 ? FormatLetters[kind] : 'A') + std::to_string(v.Format.Digits);
    return name + Tab + guess + Tab + BoundText(v.Lower) + Tab + BoundText(v.Upper) + Tab + format + Tab +
           std::to_string(v.Listed) + Tab + CutCopy(v.Units, UnitsChars);
}

// Raises VariableInfoChanged at the end of the reading once a variable was written,
// also when a bad line ended the reading there.
struct TWrittenNotice {
    const TModuleRecord* module = nullptr;
    bool written = false;
    // As a destructor this runs on each way out of ApplyVarInfoText, so listeners get one event
    // per reading, after the last change, even when the user stops it halfway.
    ~TWrittenNotice() {
        if (written) RaiseModuleEvent(ModelEvent::VariableInfoChanged, module);
    }
};

}  // namespace

bool ReadVarInfoFile(const std::string& path, bool allVariables, bool checkDocument, const std::string& documentName) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(platform::ResolveFileName(path), bytes)) return false;
    return ApplyVarInfoText(bytes, allVariables, checkDocument, documentName);
}

namespace {

// Sets v from what follows the name on its line (rest): guess, bounds, format,
// display code and units. False where a field cannot be read: the reading of the file
// ends there, with the fields before it set.
bool ApplyVarInfoFields(TVariableRecord& v, std::string rest) {
    // Holding Ctrl clears GuessVar, LowerVar and UpperVar; otherwise they keep their values. The
    // key is sampled once, so one line is treated the same way throughout.
    const bool ctrl = IsCtrlDown();
    if (v.IsString) {
        v.Guess = PoolString(NextField(rest));
    } else if (!ParseVarInfoNumber(rest, v.Guess)) {
        return false;
    }
    if (ctrl) v.GuessVar = 0;
    // A bad lower bound leaves the upper one untouched, and LowerVar and UpperVar are cleared only
    // once both bounds have been read.
    if (!ParseVarInfoNumber(rest, v.Lower) || !ParseVarInfoNumber(rest, v.Upper)) return false;
    if (ctrl) v.LowerVar = v.UpperVar = 0;
    const std::string format = NextField(rest);
    if (!format.empty()) {
        // strchr also finds the closing null character, so *k is tested to reject it. An unknown
        // letter leaves the kind as it was; an empty field leaves the whole format alone.
        if (const char* k = std::strchr(FormatLetters, format[0]); k && *k) v.Format.Kind = static_cast<uint8_t>(k - FormatLetters);
        if (format.size() < 2 || format[1] < '0' || format[1] > '9') return false;
        v.Format.Digits = static_cast<int16_t>(format[1] - '0');
    }
    const std::string display = NextField(rest);
    const std::size_t digit = !display.empty() && display[0] == '-' ? 1 : 0;
    int32_t code = 1;
    bool ok = false;
    // Text without a digit at the start, or after one leading minus, skips the parser and gives
    // code 1.
    if (display.size() > digit && display[digit] >= '0' && display[digit] <= '9') ParseIntegerText(display, code, ok);
    v.Listed = static_cast<int16_t>(ok ? code : 1);
    // Units are all that remains of the line, not just the text up to a next TAB.
    v.Units = CutCopy(rest, UnitsChars);
    return true;
}

// The module a line's name field names ("MAIN" without a prefix) and the name after it.
void SplitVarInfoName(std::string name, std::string& module, std::string& variable) {
    // "pump/x" gives module "PUMP" and variable "x"; "x" alone gives "MAIN" and "x". The variable
    // keeps its case because the name hash compares in capitals.
    module = "MAIN";
    if (const std::size_t slash = name.find('/'); slash != std::string::npos) {
        module = UpperCaseAscii(name.substr(0, slash));
        name = name.substr(slash + 1);
    }
    variable = name;
}

// The main module must give the same "MAIN" that SplitVarInfoName uses for a name without prefix,
// or its lines would never match.
std::string ModuleNameOf(const TModuleRecord* m) { return m == MainModule ? "MAIN" : UpperCaseAscii(m->Name); }

}  // namespace

bool ApplyVarInfoText(const std::vector<uint8_t>& bytes, bool allVariables, bool checkDocument,
                      const std::string& documentName) {
    TModuleRecord* m = CurrentModule ? CurrentModule : MainModule;
    if (!m) return false;
    const std::string moduleName = ModuleNameOf(m);
    TWrittenNotice notice{m};
    for (const std::string& line : SplitTextLines(bytes)) {
        if (line.rfind("//", 0) == 0) {
            if (!checkDocument) continue;
            const std::string stored = line.substr(2);
            // Only the file names are compared, without folder or case, so a document moved to
            // another folder raises no question.
            if (UpperCaseAscii(FileNamePart(stored)) == UpperCaseAscii(FileNamePart(documentName))) continue;
            SetMessageParam(1, stored);
            // Any answer but 6 stops the reading; variables set by earlier lines keep their new
            // values.
            if (ShowMessageDialog(LoadMessageText(MsgVarInfoOtherDocument), mkWarningYesNo, true) != 6) return false;
            continue;
        }
        // An empty line has no TAB either, so it ends the reading too, and the result is still
        // true.
        if (line.find(Tab) == std::string::npos) break;
        std::string rest = line;
        std::string module, name;
        SplitVarInfoName(NextField(rest), module, name);
        if (module != moduleName) continue;
        const int32_t index = FindVariableIn(m, name);
        TVariableRecord* v = VariableAt(m, index);
        // SolvePos stays 0 until RegisterVariableUse enters the variable in the solve list.
        if (!v || (!allVariables && v->SolvePos == 0)) continue;
        // Set before the fields are applied, because a line that fails partway may already have
        // changed some of them.
        notice.written = true;
        if (!ApplyVarInfoFields(*v, rest)) return true;
    }
    return true;
}

TVarInfoLines ReadVarInfoLines(const std::string& path, const TModuleRecord* module) {
    TVarInfoLines lines;
    std::vector<uint8_t> bytes;
    if (!module || !ReadWholeFile(platform::ResolveFileName(path), bytes)) return lines;
    const std::string moduleName = ModuleNameOf(module);
    for (const std::string& line : SplitTextLines(bytes)) {
        if (line.rfind("//", 0) == 0) continue;
        if (line.find(Tab) == std::string::npos) break;
        std::string rest = line;
        std::string name, moduleOfLine;
        SplitVarInfoName(NextField(rest), moduleOfLine, name);
        // Fields are stored unparsed, so a bad one shows only when ApplyVarInfoLine reaches it.
        if (moduleOfLine == moduleName) lines[UpperCaseAscii(name)] = rest;
    }
    return lines;
}

// Unlike ApplyVarInfoText, this raises no event and drops the result, so a caller learns of
// neither a change nor a bad field.
void ApplyVarInfoLine(TVariableRecord& v, const TVarInfoLines& lines) {
    if (const auto line = lines.find(UpperCaseAscii(v.Name)); line != lines.end()) ApplyVarInfoFields(v, line->second);
}

std::vector<std::string> MergeVarInfoLines(const std::vector<std::string>& existing, const std::string& documentName) {
    std::vector<std::string> lines;
    for (const std::string& line : existing)
        if (line.rfind("//", 0) != 0) lines.push_back(line);
    const TModuleRecord* m = CurrentModule ? CurrentModule : MainModule;
    // UsedList is 1-based, so slot 0 is skipped; without a module the loop does not run and the
    // existing lines are only sorted.
    for (int32_t i = 1; m && i <= m->NumUsed && i < static_cast<int32_t>(m->UsedList.size()); ++i) {
        const TVariableRecord* v = VariableAt(m, m->UsedList[static_cast<std::size_t>(i)]);
        if (!v) continue;
        const std::string line = VariableLine(*m, *v);
        // The line of exactly this name, wherever the case-insensitive sort put it.
        const std::string key = NameField(line);
        auto same = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return NameField(l) == key; });
        if (same != lines.end()) *same = line;
        else lines.push_back(line);
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const std::string& a, const std::string& b) { return UpperCaseAscii(a) < UpperCaseAscii(b); });
    // Added after the sort so that it stays first. Older "//" lines were dropped above, so
    // repeated saves do not pile them up.
    if (platform::UpperExtension(documentName) == ".QEL") lines.insert(lines.begin(), "//" + documentName);
    return lines;
}

int SaveVarInfoFile(const std::string& path, const std::string& documentName) {
    // The lines are merged into the file of exactly that name, the one written.
    const std::string resolved = platform::WriteFileName(path);
    std::vector<uint8_t> bytes;
    std::vector<std::string> existing;
    // A file that cannot be read counts as empty, which is how a new file starts.
    if (ReadWholeFile(resolved, bytes)) existing = SplitTextLines(bytes);
    std::string text;
    for (const std::string& line : MergeVarInfoLines(existing, documentName)) text += line + "\r\n";
    return WriteFileAtomically(resolved, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace qel
