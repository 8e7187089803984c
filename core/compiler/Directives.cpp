/*
 * Recognises statements that begin with "$" and applies them at once to the settings, to the
 * directive state below or to the table windows behind DirectiveWindowHooks. HandleDirective tells
 * the words apart by their first letters and hands longer work to a helper, while
 * HandleCommonDirective ties names of the open routine or module to main-program variables. The
 * range functions turn a text such as "A[1..3]" into single element names for a callback. Failures
 * go through SetError into the shared ErrorCode, which the helpers test before they go on.
 * ResetDirectiveState has to run before a new compile reads its text, or the last compile's lookup
 * and Integral requests would still stand.
 */
#include "core/compiler/Directives.h"

#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/errors/ErrorState.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/model/LookupFiles.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"

namespace qel {

uint8_t SaveLookupAfterSolve = 0;
std::vector<std::string> ExportDirectives;
std::string IntegralTableSpec;
TDirectiveWindowHooks DirectiveWindowHooks;

namespace {

// ExpandArrayRange applies this limit twice, once to the name before "[" and once to the text
// after it, closing bracket included.
constexpr std::size_t kNameMax = 30;

// Control characters count as blank too. Without the cast, a platform with signed char would see
// bytes above 127 as negative and trim accented letters away.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string TrimLeft(const std::string& s) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    return s.substr(i);
}

std::string Trimmed(const std::string& s) {
    std::string t = TrimLeft(s);
    while (!t.empty() && IsBlank(t.back())) t.pop_back();
    return t;
}

// Removes the space character alone, so "O N" reads as "ON" but a tab inside the text stays and
// keeps a word from matching.
std::string WithoutBlanks(const std::string& s) {
    std::string t;
    for (char c : s)
        if (c != ' ') t += c;
    return t;
}

// One pair of surrounding single quotes removed.
std::string Unquoted(const std::string& s) {
    // The size test keeps a lone quote as it is, since it would otherwise serve as both the
    // opening and the closing one.
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') return s.substr(1, s.size() - 2);
    return s;
}

// With a start position of 0, rfind can match at the beginning only, so the rest of the text is
// not searched.
bool BeginsWith(const std::string& text, const char* word) { return text.rfind(word, 0) == 0; }

// The $UNITS words: each one sets one unit setting; later words win. False for a
// word that names no setting (a unit the program cannot use, MPA say): left unseen,
// it would leave the values in other units than the user meant.
bool ApplyUnitWord(const std::string& word) {
    TUnitSettings& u = UnitSettings;
    if (word == "SI") u.UnitSystem = 0;
    else if (word == "ENG") u.UnitSystem = 1;
    else if (word == "MASS") u.MolarBasis = 0;
    else if (BeginsWith(word, "MOL")) u.MolarBasis = 1;
    else if (BeginsWith(word, "DEG")) {
        // The flag and the angle factor change together, here and for RAD, so that they cannot
        // disagree.
        u.Radians = 0;
        u.AngleFactor = DegreesAngleFactor;
    } else if (BeginsWith(word, "RAD")) {
        u.Radians = 1;
        u.AngleFactor = RadiansAngleFactor;
    } else if (word == "KPA" || word == "PSIA") u.PressureUnit = 0;
    else if (word == "BAR" || word == "ATM") u.PressureUnit = 1;
    else if (word == "C" || word == "F") u.AbsoluteTemperature = 0;
    else if (word == "K" || word == "R") u.AbsoluteTemperature = 1;
    // The energy unit of each system, which it already has.
    else if (word != "KJ" && word != "BTU") return false;
    return true;
}

// Takes the whole directive without its "$". For "UNITS SI BAR" the cut below leaves "NITS SI
// BAR": "NITS" is skipped as the first word, then SI and BAR are applied in turn. At a word that
// is refused the loop stops, with the words before it already applied and those after it unread.
void HandleUnits(const std::string& upper) {
    // The first word is the rest of the directive's own name and matches nothing.
    std::string rest = Trimmed(upper.substr(1));
    bool first = true;
    while (!rest.empty()) {
        // Words are cut at spaces only, so two words with a tab between them are read as one and
        // refused.
        const std::size_t blank = rest.find(' ');
        const std::string word = rest.substr(0, blank);
        if (!first && !ApplyUnitWord(word)) {
            SetMessageParam(1, word);
            SetError(ErrBadUnitTerm);
            return;
        }
        first = false;
        if (blank == std::string::npos) break;
        // Trimming after the cut keeps a run of spaces from giving an empty word, which
        // ApplyUnitWord would refuse.
        rest = TrimLeft(rest.substr(blank + 1));
    }
}

// Expects upper-case text. Anything but ON or OFF leaves the mode as it was, without an error.
void HandleComplex(const std::string& argument) {
    const std::string setting = WithoutBlanks(argument);
    uint8_t mode = 0;
    if (setting == "ON") mode = 1;
    else if (setting != "OFF") return;
    // Compared before the assignment below, because repeating the mode already in force must not
    // end the compile.
    const bool changed = Preferences.ComplexMode != mode;
    Preferences.ComplexMode = mode;
    if (MainModule) MainModule->ComplexMode = mode;
    if (changed && MainModule && MainModule->FirstEquation) {
        // Equations compiled in the other mode would be read wrongly: the compile ends.
        ShowMessageDialog(LoadMessageText(MsgComplexModeChanged), mkWarning, true);
        // The stop is asked for through AbortRequested, not ErrorCode, so code that runs after
        // this must test both.
        AbortRequested = 1;
    }
}

// Brings the Lookup table window to the named file. A quoted empty name ('') closes the open
// window and opens nothing in its place.
void HandleOpenLookup(const std::string& argument) {
    const std::string name = Unquoted(TrimLeft(argument));
    std::string shown;
    const bool open = DirectiveWindowHooks.LookupWindowFile && DirectiveWindowHooks.LookupWindowFile(shown);
    // A Windows name from the text: "\" or "/", found whatever its case.
    const std::string path = name.empty() ? std::string() : platform::ResolveFileName(name);
    // The table shows the file already: it is not read again (edits made since stay).
    if (open && !name.empty() &&
        (UpperCaseAscii(shown) == UpperCaseAscii(name) || UpperCaseAscii(shown) == UpperCaseAscii(path)))
        return;
    // The old window is released before the new file is opened. The early return above has already
    // kept a window that shows the wanted file.
    if (open && DirectiveWindowHooks.CloseLookupWindow) DirectiveWindowHooks.CloseLookupWindow();
    if (!name.empty() && DirectiveWindowHooks.OpenLookupFile) DirectiveWindowHooks.OpenLookupFile(path);
}

// Nil when CurrentRoutine lies outside 1 to RoutineTableSize; HandleCommonDirective then looks for
// an open module instead.
TRoutineRecord* OpenRoutineRecord() {
    if (CurrentRoutine < 1 || CurrentRoutine > RoutineTableSize) return nullptr;
    return RoutineTable[static_cast<std::size_t>(CurrentRoutine)];
}

// A $COMMON name inside a FUNCTION or PROCEDURE: a parameter record that stands for
// the main program's variable.
void AddRoutineCommon(TRoutineRecord& routine, const std::string& name) {
    // An index of 0 means the name was not found. It is then added, so a routine may name a common
    // variable before the main program has used it.
    int32_t index = FindVariable(name);
    if (index == 0 && ErrorCode <= 0) index = AddVariable(name);
    if (ErrorCode > 0 || index == 0) return;
    TParamRecord* last = nullptr;
    for (TParamRecord* p = routine.Params; p; p = p->Next) {
        // The variable is already in the list, so a name given twice keeps one record. The flags
        // below were set when that record was made.
        if (p->Number == -index) return;
        last = p;
    }
    // Rebuilt at every compile, and its results never reused: the common values
    // can change while its own inputs stay.
    routine.HeaderText.clear();
    routine.UsesCommon = 1;
    routine.NoReuse = 1;
    auto* record = new TParamRecord;
    record->Name = name;
    record->UpperName = NameToUpper(name);
    record->Value = 0;
    // The negative number marks a common variable and says which one: variable 7 is stored as -7,
    // the value the duplicate test above looks for.
    record->Number = -index;
    // Appended at the end, so the parameters already in the list keep their places.
    if (last) last->Next = record;
    else routine.Params = record;
}

// A $COMMON name inside a MODULE: the module's variable is tied to the main program's.
void AddModuleCommon(TModuleRecord& module, const std::string& name) {
    int32_t mainIndex = 0;
    {
        // The main module is current only inside these braces. The name has to be looked up there
        // first, and then again in the module itself, because the two have separate variable
        // indices.
        TCurrentModuleScope main(MainModule);
        mainIndex = FindVariable(name);
        if (mainIndex == 0 && ErrorCode <= 0) mainIndex = AddVariable(name);
    }
    if (ErrorCode > 0 || mainIndex == 0) return;
    TCurrentModuleScope current(&module);
    int32_t index = FindVariable(name);
    if (index == 0 && ErrorCode <= 0) index = AddVariable(name);
    if (ErrorCode <= 0 && index > 0) {
        if (TVariableRecord* v = VariableAt(module, index)) {
            v->MainVar = static_cast<int16_t>(mainIndex);
            // The value comes from the main program's variable, so this one must not count among
            // the unknowns the module solves for.
            v->SolvePos = -1;
            RemoveFromSolveList(index);
            module.CommonVars.push_back(static_cast<int16_t>(index));
        }
    }
}

// The items of a $COMMON list: cut at list separators outside square brackets.
std::vector<std::string> CommonItems(const std::string& list) {
    // With "," as the separator, "A[1..2,3],B" gives "A[1..2,3]" and "B". An empty list gives one
    // empty item, which the caller skips.
    std::vector<std::string> items;
    std::string item;
    int32_t depth = 0;
    for (char c : list) {
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        // Testing for zero or less lets the list still be cut after a stray "]" has taken the
        // depth below zero.
        if (c == ListSeparator && depth <= 0) {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    items.push_back(item);
    return items;
}

}  // namespace

void ResetDirectiveState() {
    SaveLookupAfterSolve = 0;
    if (!LoadingFile) ExportDirectives.clear();
    IntegralTableSpec.clear();
}

// Leaves the statement text unchanged. Words are matched by their beginning, so "$UNITS" and
// "$UNITSYSTEM" take the same branch. False means the statement was not handled here, which is
// also the answer for $COMMON.
bool HandleDirective(std::string& statement) {
    const std::string text = Trimmed(statement);
    if (text.empty() || text[0] != '$') return false;
    // Declared ahead of the branches so that it lives until the return and spans whatever setting
    // they change.
    const SettingsChangeScope settings;
    // The directive text keeps the user's case for file names and $Export lines.
    const std::string written = text.substr(1);
    const std::string upper = UpperCaseAscii(written);
    const std::size_t blank = upper.find(' ');
    // The position was found in the upper-case copy but cuts the text as written, which relies on
    // both having the same length.
    const std::string argument = blank == std::string::npos ? std::string() : written.substr(blank + 1);
    const std::string upperArgument = UpperCaseAscii(argument);
    const bool hasArgument = blank != std::string::npos;

    if (BeginsWith(upper, "WARN")) {
        const std::string setting = WithoutBlanks(upperArgument);
        if (setting == "ON") Preferences.ShowWarnings = 1;
        else if (setting == "OFF") Preferences.ShowWarnings = 0;
    } else if (BeginsWith(upper, "UNITS")) {
        HandleUnits(upper);
    } else if (BeginsWith(upper, "SAVELOOK")) {
        std::string shown;
        const bool open = DirectiveWindowHooks.LookupWindowFile && DirectiveWindowHooks.LookupWindowFile(shown);
        // Without an argument or an open Lookup window the directive is accepted and does nothing.
        if (hasArgument && open) {
            LookupFileName = CutCopy(Unquoted(TrimLeft(argument)));
            SaveLookupAfterSolve = 1;
        }
    } else if (BeginsWith(upper, "INTEGRAL")) {
        // A later directive replaces the text of an earlier one, whereas $Export lines add up.
        if (hasArgument) IntegralTableSpec = CutCopy(TrimLeft(argument));
    } else if (BeginsWith(upper, "EXPORT")) {
        // Cuts off the six letters of the keyword rather than using the argument, so text that
        // follows the keyword without a blank is kept too.
        ExportDirectives.push_back(Trimmed(written.substr(6)));
    } else if (BeginsWith(upper, "OPENLOOK")) {
        if (hasArgument) HandleOpenLookup(argument);
    } else if (BeginsWith(upper, "ARRAY")) {
        const std::string setting = WithoutBlanks(upperArgument);
        if (setting == "ON") {
            Preferences.UseArraysWindow = 1;
        } else if (setting == "OFF") {
            Preferences.UseArraysWindow = 0;
            if (DirectiveWindowHooks.FreeArraysWindow) DirectiveWindowHooks.FreeArraysWindow();
        }
    } else if (BeginsWith(upper, "COMPLEX")) {
        if (hasArgument) HandleComplex(upperArgument);
    } else {
        return false;
    }
    return true;
}

// Takes the statement when it is a $COMMON in a place where one can stand, or where it is an
// error. Outside a routine and a module it returns false and sets no error.
bool HandleCommonDirective(std::string& statement) {
    const std::string text = Trimmed(statement);
    if (text.empty() || text[0] != '$' || !BeginsWith(UpperCaseAscii(text.substr(1)), "COMMON")) return false;
    if (LoadingFile) {
        SetError(ErrCommonInLibrary);
        return true;
    }
    TCompileContext& compile = CurrentCompile();
    TRoutineRecord* routine = OpenRoutineRecord();
    TModuleRecord* module = nullptr;
    // An open routine comes first; the module is considered only when there is none. The range
    // test guards the index into ModuleList.
    if (!routine && compile.CompilingModule > 0 &&
        static_cast<std::size_t>(compile.CompilingModule) < ModuleList.size())
        module = ModuleList[static_cast<std::size_t>(compile.CompilingModule)];
    if (!routine && !module) return false;
    if (module && module->EquationsStarted) {
        SetError(ErrCommonNotFirst);
        return true;
    }
    // Plain names and the elements of a range go through the same call, so both end up tied in the
    // same way.
    auto handle = [&](const std::string& name) {
        if (routine) AddRoutineCommon(*routine, name);
        else AddModuleCommon(*module, name);
    };
    // Seven characters are cut because the text still has its "$". "$COMMON A, B[1..2]" becomes
    // "A,B[1..2]" and leads to calls for A, B[1] and B[2].
    for (const std::string& item : CommonItems(WithoutBlanks(text.substr(7)))) {
        if (item.empty()) continue;
        if (item.find("..") != std::string::npos) {
            ExpandArrayRange(item, handle);
        } else {
            // A name too long is refused by the variable table, never cut short.
            handle(item);
        }
        if (ErrorCode > 0) break;
    }
    return true;
}

// Reads an optional sign and one to nine digits. A bound has to be a plain number here; names and
// expressions are refused.
int32_t ParseRangeBound(const std::string& text, bool& ok) {
    const std::string t = Trimmed(text);
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    // Nine digits at most keep the value at or below 999999999, which fits in 32 bits, so the loop
    // below cannot overflow. An empty text or a sign alone fails here.
    ok = i < t.size() && t.size() - i <= 9;
    int32_t value = 0;
    for (std::size_t k = i; ok && k < t.size(); ++k) {
        if (t[k] < '0' || t[k] > '9') ok = false;
        else value = value * 10 + (t[k] - '0');
    }
    if (!ok) {
        SetError(ErrArrayRange);
        return 0;
    }
    // The text has at least one character at this point, since an empty one has already been
    // refused.
    return t[0] == '-' ? -value : value;
}

// Traced for "1..3,2]": the first pass reads 1 and 3 and leaves "2]"; the second takes 2 as both
// bounds and leaves nothing. The result is two dimensions, lower {1, 2} and upper {3, 2}.
bool ParseRangeList(const std::string& text, int32_t& dimensions, std::vector<int32_t>& lower,
                    std::vector<int32_t>& upper) {
    dimensions = 0;
    lower.clear();
    upper.clear();
    std::string rest = text;
    auto add = [&](const std::string& low, const std::string& high) {
        bool ok1 = false, ok2 = false;
        const int32_t l = ParseRangeBound(low, ok1);
        // The second bound is not read when the first has failed; ok2 then stays false and the
        // pair is not stored.
        const int32_t h = ok1 ? ParseRangeBound(high, ok2) : 0;
        if (!ok1 || !ok2) return false;
        lower.push_back(l);
        upper.push_back(h);
        ++dimensions;
        return true;
    };
    // At least one ".." is required, so a list of plain subscripts such as "1,2]" is a syntax
    // error here.
    if (rest.find("..") == std::string::npos) {
        SetError(ErrSyntax);
        return false;
    }
    while (!rest.empty()) {
        // Whichever of the three marks comes first in the remaining text decides whether a single
        // subscript or a range is next.
        const std::size_t dots = rest.find("..");
        const std::size_t comma = rest.find(',');
        const std::size_t close = rest.find(']');
        if (dots == std::string::npos && comma == std::string::npos && close == std::string::npos) {
            SetError(ErrSyntax);
            return false;
        }
        if (comma != std::string::npos && (dots == std::string::npos || comma < dots) &&
            (close == std::string::npos || comma < close)) {
            const std::string single = rest.substr(0, comma);
            if (!add(single, single)) return false;
            rest = rest.substr(comma + 1);
        } else if (dots != std::string::npos && (close == std::string::npos || dots < close)) {
            const std::size_t after = dots + 2;
            // The upper bound runs to the next comma or bracket, or to the end of the text when
            // neither follows.
            std::size_t end = rest.find_first_of(",]", after);
            const std::string high = rest.substr(after, end == std::string::npos ? std::string::npos : end - after);
            if (!add(rest.substr(0, dots), high)) return false;
            rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        } else {
            const std::string single = rest.substr(0, close);
            if (!add(single, single)) return false;
            rest = rest.substr(close + 1);
        }
    }
    return true;
}

void ExpandArrayRange(const std::string& nameAndRange, const std::function<void(const std::string&)>& handler) {
    const std::size_t bracket = nameAndRange.find('[');
    if (bracket == std::string::npos) {
        SetError(ErrSyntax);
        return;
    }
    const std::string base = nameAndRange.substr(0, bracket);
    // Keeps the closing "]", which ParseRangeList uses as the end mark of the last bound.
    const std::string rangeText = nameAndRange.substr(bracket + 1);
    // A name or range too long to be read whole is refused, never cut short.
    if (base.size() > kNameMax || rangeText.size() > kNameMax) {
        SetError(ErrArrayRange);
        return;
    }
    int32_t dimensions = 0;
    std::vector<int32_t> lower, upper;
    if (!ParseRangeList(rangeText, dimensions, lower, upper)) return;
    if (dimensions < 1 || dimensions > 3) {
        SetError(ErrCommonDimensions);
        return;
    }
    // A descending range such as 3..1 holds no elements: the handler is not called and no error is
    // set.
    for (int32_t d = 0; d < dimensions; ++d)
        if (lower[static_cast<std::size_t>(d)] > upper[static_cast<std::size_t>(d)]) return;
    // Counts like an odometer, starting from the lower bounds. "X[1..2,3..4]" gives X[1,3],
    // X[1,4], X[2,3] and X[2,4].
    std::vector<int32_t> at(lower);
    while (true) {
        std::string element = base + "[";
        for (int32_t d = 0; d < dimensions; ++d)
            element += (d ? "," : "") + std::to_string(at[static_cast<std::size_t>(d)]);
        handler(element + "]");
        if (ErrorCode > 0) return;
        // Dimensions that stand at their upper bound go back to the lower one and carry to the
        // left. When the carry runs past the first dimension, the last element has been handled.
        int32_t d = dimensions - 1;
        while (d >= 0 && at[static_cast<std::size_t>(d)] == upper[static_cast<std::size_t>(d)]) {
            at[static_cast<std::size_t>(d)] = lower[static_cast<std::size_t>(d)];
            --d;
        }
        if (d < 0) return;
        ++at[static_cast<std::size_t>(d)];
    }
}

}  // namespace qel
