#include "core/compiler/BuiltinCalls.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "core/functions/BuiltinFunctions.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/base/LocaleSettings.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/model/Guesses.h"
#include "core/base/Handles.h"
#include "core/model/IntegralCall.h"
#include "core/model/ModelStore.h"
#include "core/compiler/Normaliser.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/StatementCompiler.h"
#include "core/text/StringPool.h"
#include "core/compiler/StringVariables.h"
#include "core/compiler/Subscripts.h"
#include "core/text/TextNumbers.h"
#include "core/units/UnitConversion.h"
#include "core/model/VariableTable.h"

namespace qel {

TTableArgumentRewriters TableArgumentRewriters;
TDuplicateIndexQuery DuplicateIndexInUse = nullptr;

namespace {

constexpr int32_t kUnmatchedParentheses = 1;
constexpr int32_t kSyntax = 3;
constexpr int32_t kIntegralSyntax = 24;
constexpr int32_t kIntegralVariable = 25;
constexpr int32_t kTableIntegral = 71;
constexpr int32_t kMissingQuoteMark = 162;
constexpr int32_t kLookupFormat = 164;     // 165 LOOKUPCOL, 166 LOOKUPROW
constexpr int32_t kUnitSystemArgument = 181;
constexpr int32_t kQuoteMissing = 182;
constexpr int32_t kDuplicateIndex = 224;
constexpr int32_t kFunctionStackError = 229;
constexpr int32_t kTooManyTerms = 267;  // a SUM or PRODUCT over more than MaxExpansionTerms
constexpr int32_t kNestedSum = 231;
constexpr int32_t kSumForm = 233;
constexpr int32_t kSumLimits = 235;
constexpr int32_t kModuleTableIntegral = 254;
constexpr int32_t kRoutineIntegral = 255;
constexpr int32_t kConvertArguments = 303;
constexpr int32_t kFixedIntegrationVariable = 309;
constexpr int16_t kFixedSolvePos = -1;  // a variable set to a value
constexpr int32_t kIntegralArguments = 311;
constexpr int32_t kArgumentCount = 312;
constexpr int32_t kTooManyIntegrals = 315;
constexpr int32_t kUnexpectedValue = 326;
constexpr int32_t kConvertTempArguments = 497;

constexpr uint8_t kOpSum = 195;
constexpr uint8_t kOpProduct = 196;
constexpr uint8_t kOpError = 198;
constexpr uint8_t kOpConvert = 201;
constexpr uint8_t kOpList = 233;
constexpr uint8_t kOpArrayElement = 234;
constexpr uint8_t kOpInterpolate = 241;
constexpr uint8_t kOpLookup = 244;
constexpr uint8_t kOpLookupRow = 246;
constexpr uint8_t kOpUnitSystem = 248;
constexpr uint8_t kOpTwoArguments = 249;
constexpr uint8_t kOpThreeArguments = 250;
constexpr uint8_t kOpIntegral = 251;
constexpr uint8_t kOpTableValue = 252;
// The list function's sub-opcode for a SUM of listed values.
constexpr int32_t kListSum = 4;
constexpr int32_t kCallRecordOfList = -3;
constexpr int32_t kMaxIntegrationVariables = 6;

constexpr char kSpliceChar = '\xC2';
constexpr char kExpansionEndChar = '\xC5';

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// Where a name stands in the Equations window, for writing it back in its case;
// the window search starts a little before it, so an estimate serves.
int32_t WindowPosition(int32_t start) {
    const int32_t offset = start - 2 - TextPosShift;
    return CurrentCompile().EquationTextStart + (offset > 0 ? offset : 0);
}

std::size_t At(int32_t position) { return static_cast<std::size_t>(position) - 1; }

// A whole number written as an argument: a negative one as 0-n, so the conversion
// reads it as 0 minus n.
std::string IntegerArgument(int64_t n) { return n < 0 ? "0-" + std::to_string(-n) : std::to_string(n); }

// An extended value written so that reading it back gives the same value.
std::string ExactNumberArgument(Extended value) {
    std::string text = WriteExponential(std::fabs(value), 20);
    for (char& c : text) {
        if (c == '.') c = DecimalSeparator;
    }
    return value < 0 ? "0-" + text : text;
}

// The unit and scale texts of CONVERT and CONVERTTEMP were normalised with the rest
// of the statement; a minus sign in them is a plain "-" again.
std::string PlainText(std::string text) {
    for (char& c : text) {
        if (c == UnaryMinusChar) c = '-';
    }
    return text;
}


bool IsPoolIndex(Extended value) {
    return value >= 1 && value <= static_cast<Extended>(StringPool.size()) && value == std::trunc(value);
}

// The arguments of the call, each as [first, last) (0-based) between its "(" and ")".
std::vector<std::pair<std::size_t, std::size_t>> ArgumentSpans(const std::string& text, const TBuiltinCall& call) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t start = At(call.Open) + 1;
    const std::size_t close = At(call.Close);
    while (start <= close) {
        int32_t p = static_cast<int32_t>(start) + 1;
        bool found = false;
        FindArgumentEnd(text, p, found);
        const std::size_t end = found ? At(p) : close;
        spans.emplace_back(start, std::min(end, close));
        if (!found || end >= close) break;
        start = end + 1;
    }
    return spans;
}

// Takes the first quoted literal that forms a whole argument of the call out of the
// text, with the separator that belongs to it; returns its pool index or 0.
int32_t ExtractLiteral(std::string& text, int32_t open) {
    int32_t depth = 1;
    for (std::size_t i = static_cast<std::size_t>(open); i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(') ++depth;
        if (c == ')' && --depth == 0) return 0;
        if (c != '\'') continue;
        const std::size_t close = text.find('\'', i + 1);
        if (close == std::string::npos) return 0;
        const char before = text[i - 1];
        const char after = close + 1 < text.size() ? text[close + 1] : '\0';
        const bool wholeArgument =
            depth == 1 && (before == '(' || before == ListSeparator) && (after == ')' || after == ListSeparator);
        if (!wholeArgument) {
            i = close;
            continue;
        }
        const int32_t index = PoolString(text.substr(i + 1, close - i - 1));
        if (after == ListSeparator) {
            text.erase(i, close - i + 2);
        } else if (before == ListSeparator) {
            text.erase(i - 1, close - i + 2);
        } else {
            text.erase(i, close - i + 1);
        }
        return index;
    }
    return 0;
}

// The StringPool text of a string variable when it is fixed at compile time. Then
// replacement becomes its index + FixedTextOffset; otherwise it stays the name.
bool ResolveStringVariable(const std::string& name, int32_t textPos, std::string& replacement, std::string& text) {
    replacement = name;
    Extended value = 0;
    if (CurrentRoutine > 0) {
        const int32_t savedCode = ErrorCode;
        const std::string savedText = MessageText;
        int32_t state = 0;
        const int32_t number = FindRoutineParameter(name, state, value);
        ErrorCode = savedCode;
        MessageText = savedText;
        if (number < 1 || !(value > 1.1L) || !IsPoolIndex(value)) return false;
    } else {
        const int32_t index = FindOrAddVariable(name, textPos);
        if (ErrorCode > 0) return false;
        const TVariableRecord* v = VariableAt(CurrentModule, index);
        if (!v || v->SolvePos >= 0 || !IsPoolIndex(v->Value)) return false;
        value = v->Value;
    }
    const int32_t pool = static_cast<int32_t>(value);
    GetPooledString(pool, text);
    replacement = std::to_string(pool + FixedTextOffset);
    // The code now depends on the variable's present value.
    PrefixEquationTilde(CurrentCompile().CurrentEquation);
    return true;
}

// One unit or scale argument of CONVERT and CONVERTTEMP: a fixed text becomes its
// pool index + FixedTextOffset. False when only run time knows the text.
bool ResolveTextArgument(const std::string& argument, bool upperCase, int32_t textPos, std::string& replacement,
                         std::string& text) {
    std::string plain = PlainText(argument);
    if (!plain.empty() && plain.back() == '$') return ResolveStringVariable(plain, textPos, replacement, text);
    TrimText(plain, static_cast<int32_t>(ShortStringMax));
    StripQuotes(plain);
    if (ErrorCode > 0) return false;
    if (upperCase) plain = NameToUpper(plain);
    text = plain;
    replacement = std::to_string(PoolString(plain) + FixedTextOffset);
    return true;
}

void ReplaceArguments(std::string& text, TBuiltinCall& call, const std::string& arguments) {
    const std::size_t first = At(call.Open) + 1;
    text.replace(first, At(call.Close) - first, arguments);
    call.Close = static_cast<int32_t>(first + arguments.size()) + 1;
}

void CompileConvertCall(std::string& text, TBuiltinCall& call) {
    if (call.Count != 2) {
        SetError(kConvertArguments);
        return;
    }
    const auto spans = ArgumentSpans(text, call);
    if (spans.size() != 2) {
        SetError(kConvertArguments);
        return;
    }
    std::string replaced[2];
    std::string units[2];
    bool fixed = true;
    for (int k = 0; k < 2; ++k) {
        const std::string argument = text.substr(spans[k].first, spans[k].second - spans[k].first);
        const bool known = ResolveTextArgument(argument, false, WindowPosition(static_cast<int32_t>(spans[k].first) + 1),
                                               replaced[k], units[k]);
        if (ErrorCode > 0) return;
        fixed = fixed && known;
    }
    std::string factor = std::to_string(RuntimeConvertFactor);
    if (fixed) {
        // A warning pending from earlier must not stop the conversion.
        const int32_t warning = ErrorCode < 0 ? ErrorCode : 0;
        const std::string warningText = MessageText;
        if (warning) ErrorCode = 0;
        std::string shown;
        const Extended value = GetConversionFactor(units[0], units[1], shown);
        if (ErrorCode > 0) return;
        if (!std::isfinite(value)) {
            SetMessageParam(1, shown);
            SetError(kUnexpectedValue);
            return;
        }
        if (warning) {
            ErrorCode = warning;
            MessageText = warningText;
        }
        factor = ExactNumberArgument(value);
    }
    ReplaceArguments(text, call, factor + ListSeparator + replaced[0] + ListSeparator + replaced[1]);
}

void CompileConvertTempCall(std::string& text, TBuiltinCall& call) {
    if (call.Count != 3) {
        SetError(kConvertTempArguments);
        return;
    }
    const auto spans = ArgumentSpans(text, call);
    if (spans.size() != 3) {
        SetError(kConvertTempArguments);
        return;
    }
    std::string replaced[2];
    for (int k = 0; k < 2; ++k) {
        std::string scale;
        const std::string argument = text.substr(spans[k].first, spans[k].second - spans[k].first);
        ResolveTextArgument(argument, true, WindowPosition(static_cast<int32_t>(spans[k].first) + 1), replaced[k],
                            scale);
        if (ErrorCode > 0) return;
    }
    const std::string third = text.substr(spans[2].first, spans[2].second - spans[2].first);
    ReplaceArguments(text, call, replaced[0] + ListSeparator + replaced[1] + ListSeparator + third);
}

void CompileUnitSystemCall(std::string& text, TBuiltinCall& call) {
    const std::size_t first = At(call.Open) + 1;
    const std::string argument = text.substr(first, At(call.Close) - first);
    if (argument.empty() || argument.front() != '\'') {
        SetError(kUnitSystemArgument);
        return;
    }
    if (argument.size() < 2 || argument.back() != '\'') {
        SetError(kQuoteMissing);
        return;
    }
    const int32_t keyword = FindUnitSystemKeyword(argument.substr(1, argument.size() - 2));
    if (keyword == 0) {
        SetError(kUnitSystemArgument);
        return;
    }
    ReplaceArguments(text, call, std::to_string(keyword));
}

// ERROR: the literal's pool index (0 without one, -1 for a string variable first)
// becomes the first argument.
void CompileErrorCall(std::string& text, TBuiltinCall& call) {
    const TArgumentScan scan = ScanArguments(text, call.Open, true, nullptr);
    if (ErrorCode > 0) return;
    const bool empty = text[At(call.Open) + 1] == ')';
    text.insert(At(call.Open) + 1, IntegerArgument(scan.LiteralIndex) + (empty ? "" : std::string(1, ListSeparator)));
}

// MIN, MAX, AVERAGE and the SUM of listed values: a call record lists the
// arguments, array ranges allowed, and their count is appended as the last one.
void CompileListCall(std::string& text, TBuiltinCall& call, const std::string& name) {
    if (!CurrentCompile().CurrentEquation) {
        SetError(kFunctionStackError);
        return;
    }
    TCallRecord* head = nullptr;
    TCallRecord* record = NewCallRecord(kCallRecordOfList, name, head);
    if (!record) return;
    ChainListRecord(record);
    CurrentCompile().RangeArguments = 1;
    const TArgumentScan scan = ScanArguments(text, call.Open, false, record);
    if (ErrorCode > 0) return;
    text.insert(At(scan.Close), std::string(1, ListSeparator) + std::to_string(scan.Count));
}

// The integration variable in the module's integral entries, while the integral
// code has not installed its registration; error 315 beyond six.
void RegisterIntegrationVariable(int32_t variable) {
    TModuleRecord* m = CurrentModule;
    if (!m) return;
    const int32_t count = std::clamp<int32_t>(m->NumIntegrals, 0, static_cast<int32_t>(m->Integrals.size()));
    for (int32_t k = 0; k < count; ++k) {
        if (m->Integrals[static_cast<std::size_t>(k)].Variable == variable) return;
    }
    if (count >= kMaxIntegrationVariables || count >= static_cast<int32_t>(m->Integrals.size())) {
        SetMessageParam(1, std::to_string(kMaxIntegrationVariables));
        SetError(kTooManyIntegrals);
        return;
    }
    m->Integrals[static_cast<std::size_t>(count)] = TIntegralEntry{};
    m->Integrals[static_cast<std::size_t>(count)].Variable = variable;
    m->NumIntegrals = count + 1;
}

// INTEGRAL(integrand, variable[, low, high[, step]]).
void CompileIntegralCall(std::string& text, TBuiltinCall& call) {
    TCompileContext& compile = CurrentCompile();
    if (CurrentRoutine > 0) {
        SetError(kRoutineIntegral);
        return;
    }
    if (!compile.CurrentEquation) {
        SetError(kFunctionStackError);
        return;
    }
    // The variable argument follows the first separator.
    int32_t p = call.Open + 1;
    bool found = false;
    FindArgumentEnd(text, p, found);
    if (!found) {
        SetError(kIntegralSyntax);
        return;
    }
    const std::size_t variableStart = At(p) + 1;
    std::size_t variableEnd = At(call.Close);
    if (call.Count != 2) {
        int32_t q = p + 1;
        FindArgumentEnd(text, q, found);
        if (!found) {
            SetError(kIntegralSyntax);
            return;
        }
        variableEnd = At(q);
    }
    std::string variable = text.substr(variableStart, variableEnd - variableStart);
    {
        std::string checked = variable;
        const int32_t savedCode = ErrorCode;
        CheckVariableName(checked);
        if (ErrorCode > 0 || checked.empty() || checked.find("..") != std::string::npos) {
            SetError(kIntegralVariable);
            return;
        }
        ErrorCode = savedCode;
        variable = checked;
    }

    TIntegralCall* reference = InitIntegralCall();
    if (!reference) return;
    int32_t id = FirstIntegralCallId;
    TIntegralCall** tail = &compile.CurrentEquation->IntegralCalls;
    while (*tail) {
        id = (*tail)->Id + 1;
        tail = &(*tail)->Next;
    }
    *tail = reference;
    reference->Id = id;

    const int32_t index = FindOrAddVariable(variable, WindowPosition(static_cast<int32_t>(variableStart) + 1));
    if (ErrorCode > 0 || index == 0) return;
    reference->Variable = index;

    if (call.Count == 2) {
        // Integration over the runs of the Parametric table.
        if (CurrentModule != MainModule || compile.CompilingModule > 0) {
            SetError(kModuleTableIntegral);
            return;
        }
        reference->TableBased = 1;
        if (MainWindow().ParametricTableOpen() && CompileHooks.ParametricColumnVariables) {
            const std::vector<int32_t> columns = CompileHooks.ParametricColumnVariables();
            for (std::size_t c = 0; c < columns.size(); ++c) {
                if (columns[c] == index) {
                    reference->Column = static_cast<int32_t>(c) + 1;
                    break;
                }
            }
        }
        if (reference->Column == 0 && !CheckOnly) {
            SetMessageParam(1, variable);
            SetError(kTableIntegral);
            return;
        }
    } else {
        // A variable that an earlier statement set to a value cannot also be stepped
        // through a range, as a later such statement cannot (the constant shortcut).
        if (const TVariableRecord* v = VariableAt(CurrentModule, index); v && v->SolvePos == kFixedSolvePos) {
            SetMessageParam(1, v->Name);
            SetError(kFixedIntegrationVariable);
            return;
        }
        // Without a step of its own the reference follows the integration settings;
        // its entry takes the step mode from it when the variables are registered.
        reference->Controls = call.Count == 4 ? 1 : 0;
        if (CompileHooks.AssignIntegrationVariables) {
            CompileHooks.AssignIntegrationVariables(CurrentModule);
        } else {
            RegisterIntegrationVariable(index);
        }
        if (ErrorCode > 0) return;
        if (TVariableRecord* v = VariableAt(CurrentModule, index)) v->SolvePos = -3;
        RemoveFromSolveList(index);
    }
    RegisterVariableUse(index, variable);

    const std::size_t close = At(call.Close);
    const std::string replacement = std::to_string(index) + ListSeparator + std::to_string(id);
    std::string stepArgument = call.Count == 4 ? std::string(1, ListSeparator) + std::to_string(IntegralDefaultStepMark) : "";
    text.insert(close, stepArgument);
    text.replace(variableStart, variableEnd - variableStart, replacement);
    call.Close += static_cast<int32_t>(stepArgument.size() + replacement.size()) - static_cast<int32_t>(variableEnd - variableStart);
    if (CurrentRun <= 0) PrefixEquationTilde(compile.CurrentEquation);
}

// The expression of a SUM or PRODUCT with the index (a whole word, any case)
// replaced by its value. A negative value outside square brackets is written as it
// would stand after normalisation, in parentheses with the unary minus, so it can
// follow an operator.
std::string SubstituteIndex(const std::string& expression, const std::string& upperIndex, int64_t value) {
    const std::string upperExpression = NameToUpper(expression);
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string result;
    int32_t brackets = 0;
    std::size_t i = 0;
    while (i < expression.size()) {
        if (upperExpression.compare(i, upperIndex.size(), upperIndex) == 0 &&
            IsWholeWordAt(upperIndex, upperExpression, static_cast<int32_t>(i) + 1, DelimiterString)) {
            if (value >= 0) {
                result += digits;
            } else if (brackets > 0) {
                result += "-" + digits;
            } else {
                result += "(" + std::string(1, UnaryMinusChar) + digits + ")";
            }
            i += upperIndex.size();
            continue;
        }
        const char c = expression[i];
        if (c == '[') ++brackets;
        if (c == ']' && brackets > 0) --brackets;
        result += c;
        ++i;
    }
    return result;
}

}  // namespace

TArgumentScan ScanArguments(std::string& text, int32_t open, bool extractLiteral, TCallRecord* record) {
    TArgumentScan scan;
    if (open < 1 || static_cast<std::size_t>(open) > text.size() || text[At(open)] != '(') {
        SetError(kUnmatchedParentheses);
        return scan;
    }
    bool extracted = false;
    if (extractLiteral) {
        scan.LiteralIndex = ExtractLiteral(text, open);
        extracted = scan.LiteralIndex > 0;
    }
    int32_t depth = 1;
    int32_t brackets = 0;
    int32_t argument = 0;
    std::size_t argumentStart = static_cast<std::size_t>(open);
    bool holdsRange = false;
    bool holdsMore = false;

    auto endArgument = [&](std::size_t end) -> bool {
        int64_t items = 1;
        if (holdsRange) {
            // A range stands for its elements only as a whole argument; inside an
            // expression its elements would become operands of the wrong operator.
            if (holdsMore) {
                SetError(kSyntax);
                return false;
            }
            int32_t error = 0;
            items = static_cast<int64_t>(ListRangeElements(text.substr(argumentStart, end - argumentStart), error).size());
            if (error) {
                SetError(error);
                return false;
            }
        }
        const bool stringVariable = end > argumentStart && text[end - 1] == '$';
        if (argument == 0 && stringVariable && !extracted) scan.LiteralIndex = -1;
        if (record) {
            const int32_t first = extractLiteral && argument == 0 ? scan.LiteralIndex : 0;
            for (int64_t k = 0; k < items; ++k) AppendCallItem(record, k == 0 ? first : -1);
        }
        scan.Count += static_cast<int32_t>(items);
        ++argument;
        holdsRange = false;
        holdsMore = false;
        return true;
    };

    std::size_t i = static_cast<std::size_t>(open);
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            const std::size_t close = text.find('\'', i + 1);
            if (close == std::string::npos) {
                SetError(kMissingQuoteMark);
                return scan;
            }
            if (depth == 1 && brackets == 0) holdsMore = true;
            i = close;
            continue;
        }
        if (c == '(') {
            if (depth == 1 && brackets == 0) holdsMore = true;
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) {
                // An empty list has no argument.
                if (!(argument == 0 && i == argumentStart) && !endArgument(i)) return scan;
                scan.Close = static_cast<int32_t>(i) + 1;
                break;
            }
        } else if (c == '[') {
            if (depth == 1 && brackets == 0) {
                int32_t nested = 0;
                std::size_t k = i;
                for (; k < text.size(); ++k) {
                    if (text[k] == '[') ++nested;
                    if (text[k] == ']' && --nested == 0) break;
                }
                if (text.substr(i, k - i).find("..") != std::string::npos) holdsRange = true;
            }
            ++brackets;
        } else if (c == ']') {
            if (brackets > 0) --brackets;
        } else if (c == ListSeparator && depth == 1 && brackets == 0) {
            if (!endArgument(i)) return scan;
            scan.LastSeparator = static_cast<int32_t>(i) + 1;
            argumentStart = i + 1;
        } else if (depth == 1 && brackets == 0 && IsDelimiter(c)) {
            holdsMore = true;
        }
    }
    if (scan.Close == 0) SetError(kUnmatchedParentheses);
    return scan;
}

void ExpandSumProduct(std::string& text, const TNameOperand& name, char op) {
    TCompileContext& compile = CurrentCompile();
    const std::string function = CutCopy(name.UpperName, MaxNameLength);
    auto formError = [&]() {
        SetMessageParam(1, function);
        SetError(kSumForm);
    };
    const std::size_t open = static_cast<std::size_t>(name.End);
    if (open >= text.size() || text[open] != '(') {
        formError();
        return;
    }
    // SUM(expression, index=low, high)
    int32_t p = static_cast<int32_t>(open) + 2;
    bool found = false;
    FindArgumentEnd(text, p, found);
    if (!found) {
        formError();
        return;
    }
    const std::size_t separator = At(p);
    const std::string expression = text.substr(open + 1, separator - open - 1);
    int32_t q = p + 1;
    while (FindArgumentEnd(text, q, found) == 0 && found) ++q;
    if (static_cast<std::size_t>(q) > text.size() || text[At(q)] != ')') {
        formError();
        return;
    }
    const std::size_t close = At(q);
    const std::string range = text.substr(separator + 1, close - separator - 1);
    const std::size_t equals = range.find('=');
    if (equals == std::string::npos || equals == 0) {
        formError();
        return;
    }
    const std::string index = range.substr(0, equals);
    const std::string limits = range.substr(equals + 1);
    int32_t r = 1;
    FindArgumentEnd(limits, r, found);
    if (!found) {
        formError();
        return;
    }
    const std::string lowText = limits.substr(0, At(r));
    const std::string highText = limits.substr(At(r) + 1);

    const std::string upperIndex = CutCopy(NameToUpper(index), MaxNameLength);
    if (DuplicateIndexInUse && DuplicateIndexInUse(upperIndex)) {
        SetMessageParam(1, upperIndex);
        SetMessageParam(2, upperIndex);
        SetMessageParam(3, name.Name + " function");
        SetError(kDuplicateIndex);
        return;
    }
    if (!compile.CurrentEquation) {
        SetError(kFunctionStackError);
        return;
    }
    TExpansionRecord* record = NewRecord<TExpansionRecord>();
    if (!record) return;
    record->Expression = CutCopy(expression, ShortStringMax);
    record->LowerText = CutCopy(lowText, MaxNameLength);
    record->UpperText = CutCopy(highText, MaxNameLength);
    record->IndexName = LowerAscii(CutCopy(index, MaxNameLength));
    TExpansionRecord** tail = &compile.CurrentEquation->Expansions;
    while (*tail) tail = &(*tail)->Next;
    *tail = record;

    int32_t low = 1;
    int32_t high = 2;
    if (!compile.CompileWithoutReuse) {
        low = EvaluateBound(lowText, function);
        if (ErrorCode > 0) return;
        WriteBoundValue(lowText, low);
        high = EvaluateBound(highText, function);
        if (ErrorCode > 0) return;
        WriteBoundValue(highText, high);
    }
    if (ExpansionQueue) {
        SetError(kNestedSum);
        return;
    }
    if (high < low) {
        SetError(kSumLimits);
        return;
    }
    if (static_cast<int64_t>(high) - low + 1 > MaxExpansionTerms) {
        SetError(kTooManyTerms);
        return;
    }
    const std::string rest = text.substr(close);
    for (int64_t i = low; i <= high; ++i) {
        // Each term is one operand of the "+" or "*" between the terms, whatever
        // operators it holds itself: PRODUCT(1 + 1/i, i=1, 3) is 2 * 1.5 * 4/3.
        std::string term = "(" + SubstituteIndex(expression, upperIndex, i) + ")";
        if (i < high) {
            term += op;
            term += kSpliceChar;
        } else {
            term += ListSeparator;
            term += kExpansionEndChar;
            term += kExpansionEndChar;
            term += rest;
        }
        AppendExpansionText(term);
        if (ErrorCode > 0) {
            ClearExpansionQueue();
            return;
        }
    }
    text.erase(open + 1);
    text += kSpliceChar;
}

bool CompileBuiltinCall(std::string& text, int32_t& position, TNameOperand& name) {
    const bool parenthesis = name.Next == '(';
    const int32_t number = FindBuiltinFunction(name.Name, parenthesis);
    if (number == 0 || !BuiltinFunctions[static_cast<std::size_t>(number)]) return false;
    const TBuiltinFunction& f = *BuiltinFunctions[static_cast<std::size_t>(number)];
    const bool isPi = f.UpperName == "PI";
    // Names listed without an argument list (DUPLICATE, TABLERUN#) are no calls.
    if (f.ArgCount == 0 && !isPi) return false;
    AdjustNameCase(name.Name, f.UpperName, WindowPosition(name.Start), NameKindFunction);
    if (isPi) {
        AddConstant(f.Value);
        position = name.End;
        return true;
    }

    uint8_t op = f.Opcode;
    int32_t sub = f.SubOpcode;
    TBuiltinCall call;
    call.Function = number;
    call.NameStart = name.Start;
    call.Open = name.End + 1;

    auto rescan = [&]() {
        const TArgumentScan scan = ScanArguments(text, call.Open, false, nullptr);
        call.Close = scan.Close;
        call.LastSeparator = scan.LastSeparator;
        call.Count = scan.Count;
    };

    if (f.ArgCount > 0) {
        if (op != kOpList) {
            rescan();
            if (ErrorCode > 0) return true;
        }
        switch (op) {
            case kOpError:
                CompileErrorCall(text, call);
                break;
            case kOpList:
                CompileListCall(text, call, f.UpperName);
                break;
            case kOpArrayElement:
                text.insert(At(call.Close), std::string(1, ListSeparator) + std::to_string(call.Count));
                break;
            case kOpInterpolate:
                if (TableArgumentRewriters.Interpolate) TableArgumentRewriters.Interpolate(text, call);
                break;
            case kOpLookup:
            case kOpLookup + 1:
            case kOpLookupRow:
                if (call.Count != 2 && call.Count != 3) SetError(kLookupFormat + (op - kOpLookup));
                break;
            case kOpIntegral:
                if (call.Count == 2 || call.Count == 4 || call.Count == 5) {
                    CompileIntegralCall(text, call);
                } else {
                    SetError(kIntegralArguments);
                }
                break;
            default:
                if (call.Count != f.ArgCount) {
                    SetMessageParam(1, LowerAscii(f.Name));
                    SetMessageParam(2, std::to_string(f.ArgCount));
                    SetError(kArgumentCount);
                }
                break;
        }
        if (ErrorCode > 0) return true;
    }

    switch (op) {
        case kOpSum:
        case kOpProduct:
            ExpandSumProduct(text, name, op == kOpSum ? '+' : '*');
            if (op == kOpSum && ErrorCode == kSumForm) {
                // SUM(X[1..5]) and SUM(a, b, c): the sum of the listed values.
                ClearErrorState();
                op = kOpList;
                sub = kListSum;
                CompileListCall(text, call, f.UpperName);
            }
            break;
        case kOpConvert:
            CompileConvertCall(text, call);
            break;
        case kOpLookup:
        case kOpLookup + 1:
        case kOpLookupRow:
            if (TableArgumentRewriters.Lookup) TableArgumentRewriters.Lookup(text, call);
            break;
        case kOpUnitSystem:
            CompileUnitSystemCall(text, call);
            break;
        case kOpTwoArguments:
            if (f.UpperName == "INTEGRALVALUE" && TableArgumentRewriters.IntegralValue)
                TableArgumentRewriters.IntegralValue(text, call);
            break;
        case kOpThreeArguments:
            if (f.UpperName == "CONVERTTEMP") CompileConvertTempCall(text, call);
            break;
        case kOpTableValue:
            if (TableArgumentRewriters.TableValueColumn) TableArgumentRewriters.TableValueColumn(text, call);
            break;
        default:
            break;
    }
    if (ErrorCode > 0) return true;

    const std::size_t start = At(name.Start);
    text.replace(start, name.Name.size(), std::string(1, static_cast<char>(op)));
    TextPosShift += static_cast<int32_t>(name.Name.size()) - 1;
    if (sub > 0) text.insert(start + 2, std::to_string(sub) + ListSeparator);
    position = name.Start - 1;
    return true;
}

void InstallCompilerCallHandlers() {
    SubscriptChecker = CheckSubscript;
    ArrayRangeEmitter = EmitArrayRange;
    LocalRangeEmitter = EmitLocalRange;
    ArrayElementRewriter = RewriteArrayElement;
    CallCompilers.Builtin = CompileBuiltinCall;
    // The integral code may install fuller versions of these.
    if (!IntegralCallsDisposer) IntegralCallsDisposer = DisposeIntegralCalls;
    if (!IntegralVariableLister) IntegralVariableLister = ListIntegrationVariables;
}

}  // namespace qel
