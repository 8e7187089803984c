/*
 * Runs the string functions, the temperature conversion and the ERROR call on the evaluation
 * stack, where a string is a number indexing StringPool. A family handler reads the sub-code lying
 * below its arguments, turns indexes into texts, computes, and pools a text result so that its new
 * index can take the sub-code's place. Sub-codes belonging to mathematics or tables are passed on
 * with the stack still untouched, since those handlers read it themselves. Failed number and
 * temperature conversions stop the evaluation with a failure value.
 */
#include "solver/builtins/TextFunctions.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"
#include "solver/builtins/BuiltinMath.h"
#include "solver/builtins/BuiltinMathHandlers.h"
#include "solver/builtins/ComplexMath.h"
#include "solver/tables/TableFunctions.h"

namespace qel {


namespace {

// Limit in bytes for pooled results and composed messages.
constexpr std::size_t WorkTextMax = 255;
constexpr const char* UnknownString = "??";

Extended& At(TEvaluationFrame& f, int32_t position) { return f.Values[static_cast<std::size_t>(position)]; }

// The sub-code lies directly below its arguments, so it is found argumentCount entries under the
// top. A NaN or a huge value fails the comparison and gives 0.
int32_t SubCode(TEvaluationFrame& f, int32_t argumentCount) {
    const Extended r = RoundToWhole(At(f, f.Count - argumentCount));
    return std::fabs(r) <= 1E9L ? static_cast<int32_t>(r) : 0;
}

// Unlike its namesake for the mathematical handlers, this one does not look at ErrorCode; a caller
// that must end the evaluation calls Stop itself.
void Replace(TEvaluationFrame& f, int32_t popped, Extended result) {
    f.Count -= popped - 1;
    f.Top() = result;
}

// Longer texts are cut before pooling: joining 200 and 100 characters keeps the first 255.
Extended Pooled(std::string text) {
    if (text.size() > WorkTextMax) text.resize(WorkTextMax);
    return PoolString(text);
}

// A string argument that may carry the offset of a literal fixed at compile time or
// of a string variable.
Extended LoweredIndex(Extended index, Extended offset) { return index > offset ? index - offset : index; }

void RunStringValue(TEvaluationFrame& f) {
    // An index of 10007 is read as pool entry 7; 10000 and below are taken as they are.
    const Extended index = LoweredIndex(f.Top(), 10000);
    const Extended r = RoundToWhole(index);
    // Pool indexes start at 1. Written as a negated range test, this refuses a NaN as well, before
    // the cast to an array position.
    if (!(r >= 1 && r <= static_cast<Extended>(StringPool.size()))) {
        SetError(ErrStringValSyntax);
        f.Stop(FailureValue);
        return;
    }
    // Works on a copy, so trimming leaves the pooled string unchanged for its other users.
    std::string text = StringPool[static_cast<std::size_t>(r) - 1];
    TrimText(text, static_cast<int32_t>(WorkTextMax));
    Extended value = 0;
    if (!TryParseExtended(text, value)) {
        SetMessageParam(1, text);
        SetError(ErrStringValNotNumber);
        f.Stop(FailureValue);
        return;
    }
    Replace(f, 2, value);
}

void RunOneArgumentFamily(TEvaluationFrame& f, TTokenCode code) {
    if (!f.Require(2)) return;
    const int32_t sub = SubCode(f, 1);
    // Asked first because the mathematical handler takes the sub-code and argument from the stack
    // again; nothing may be popped before the call.
    if (IsOneArgumentMathSubCode(sub)) {
        RunOneArgumentFamilyOpcode(f, code);
        return;
    }
    switch (sub) {
    case SubStringVal:
        RunStringValue(f);
        return;
    case SubStringOf:
        Replace(f, 2, Pooled(FormatNumber(f.Top(), TNumberFormat{FormatAutomatic, 4})));
        return;
    case SubLowerCase:
    case SubUpperCase: {
        const std::string text = TextOfStringValue(f.Top());
        Replace(f, 2, Pooled(sub == SubUpperCase ? UpperCaseAscii(text) : LowerCaseAscii(text)));
        return;
    }
    case SubTableRowCount:
        TableRowCountMember(f, code);
        return;
    default:
        SetError(ErrMissingOperator);
        return;
    }
}

void RunTwoArgumentFamily(TEvaluationFrame& f, TTokenCode code) {
    if (!f.Require(3)) return;
    const int32_t sub = SubCode(f, 2);
    // Both lookups run before the sub-code is examined. For RANDOM the arguments are plain numbers
    // and the texts go unused, which does no harm because TextOfStringValue sets no error.
    const std::string first = TextOfStringValue(At(f, f.Count - 1));
    const std::string second = TextOfStringValue(f.Top());
    switch (sub) {
    case SubConcat:
        Replace(f, 3, Pooled(first + second));
        return;
    case SubStringPos: {
        const std::size_t at = second.find(first);
        // The first argument is sought in the second, and positions count from 1: "bc" in "abcd"
        // gives 2. The test for an empty text is needed because find would report it at the start.
        Replace(f, 3, at == std::string::npos || first.empty() ? 0 : static_cast<Extended>(at + 1));
        return;
    }
    case SubIntegralValue:
        IntegralValueMember(f, code);
        return;
    case SubRandom:
        RunTwoArgumentFamilyOpcode(f, code);
        return;
    default:
        SetError(ErrMissingOperator);
        return;
    }
}

// COPY$(R$, start, count): the ordinary substring, fewer characters past the end.
std::string CopyText(const std::string& text, Extended start, Extended count) {
    const Extended s = RoundToWhole(start), n = RoundToWhole(count);
    // Negated comparisons make a NaN start or count give an empty text.
    if (!(n >= 1) || !(s <= static_cast<Extended>(text.size()))) return {};
    const Extended first = std::max<Extended>(s, 1);
    // The end is computed from the start as given, before it is raised to 1. From "ABCDE", start 4
    // and count 5 give "DE", while start -1 and count 3 cover positions -1 to 1 and give only "A".
    const Extended last = std::min<Extended>(s + n - 1, static_cast<Extended>(text.size()));
    // Reached when the whole range lies before the text, as with start -5 and count 2; the
    // unsigned length below would otherwise wrap round.
    if (last < first) return {};
    return text.substr(static_cast<std::size_t>(first) - 1, static_cast<std::size_t>(last - first) + 1);
}

void RunCopyFamily(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(4)) return;
    const int32_t sub = SubCode(f, 3);
    const Extended a = At(f, f.Count - 2), b = At(f, f.Count - 1), c = f.Top();
    switch (sub) {
    case SubCopy:
        Replace(f, 4, Pooled(CopyText(TextOfStringValue(a), b, c)));
        return;
    case SubConvertTemp: {
        // Scale letters may arrive as literals with FixedTextOffset added to their index, so it is
        // taken off before the lookup.
        const std::string from = TextOfStringValue(LoweredIndex(a, FixedTextOffset));
        const std::string to = TextOfStringValue(LoweredIndex(b, FixedTextOffset));
        const Extended result = ConvertTemperature(from, to, c);
        Replace(f, 4, result);
        // Stops on any pending error, so a failed conversion's value is not used in further
        // arithmetic.
        if (ErrorCode > 0) f.Stop(result);
        return;
    }
    default:
        SetError(ErrMissingOperator);
        return;
    }
}

// The routine running the ERROR call, for message 236: "FUNCTION name" or
// "PROCEDURE name" (a routine with outputs).
std::string RunningRoutineText(int32_t routine) {
    // Routine numbers start at 1; a number outside the table or an empty entry gives an empty name
    // instead of a null access.
    if (routine < 1 || routine > RoutineTableSize || !RoutineTable[routine]) return {};
    const TRoutineRecord& r = *RoutineTable[routine];
    return (r.NumOutputs > 0 ? "PROCEDURE " : "FUNCTION ") + r.Name;
}

void RunError(TEvaluationFrame& f, TTokenCode) {
    if (!f.Require(1)) return;
    // A string variable given first leaves -1 below it.
    const bool withValue = f.Count > 2 && RoundToWhole(At(f, f.Count - 1)) != -1;
    // With two arguments the text index lies below the value. With one, the top entry serves as
    // both index and value.
    const Extended index = withValue ? At(f, f.Count - 1) : f.Top();
    const Extended value = f.Top();
    MessageText.clear();
    // Index 0 means no text was given: the standard message is used, with the value as parameter 1
    // and the running routine as parameter 2.
    if (RoundToWhole(index) == 0) {
        SetMessageParam(1, FormatNumberStrict(value, TNumberFormat{FormatExponential, 4}));
        SetMessageParam(2, RunningRoutineText(f.Routine));
        SetError(ErrParameterOutOfRange);
        MessageText = LoadMessageText(ErrParameterOutOfRange) + " ";
        return;
    }
    SetError(ErrComposedText);
    MessageText = ComposeErrorText(TextOfStringValue(LoweredIndex(index, FixedTextOffset)), value);
}

}  // namespace

std::string TextOfStringValue(Extended index) {
    // Rounding first lets an index that carries a small arithmetic error still find its entry.
    const Extended r = RoundToWhole(index);
    if (!(r >= 1 && r <= static_cast<Extended>(StringPool.size()))) return UnknownString;
    return StringPool[static_cast<std::size_t>(r) - 1];
}

std::string ComposeErrorText(const std::string& text, Extended value) {
    // The upper-case copy serves only to find the marker and its form letter in either case; the
    // message keeps the letters of the original text.
    const std::string upper = UpperCaseAscii(text);
    const std::size_t p = upper.find("XXX");
    if (p == std::string::npos) return text.substr(0, std::min(text.size(), WorkTextMax));
    std::size_t replaced = 3;
    std::string inserted;
    if (p + 3 < text.size()) {
        const char c = upper[p + 3];
        // A form letter at the end of the text or before a space has no digit, so four characters
        // are replaced and the format keeps 3 digits. "T=XXXF2 K" with 3.14159 has a digit: five
        // characters go, giving "T=3.14 K".
        const bool endsAfter = p + 4 >= text.size() || text[p + 4] == ' ';
        if (c == 'F' || c == 'E' || c == 'A') {
            replaced = endsAfter ? 4 : 5;
            TNumberFormat format{c == 'F' ? FormatFixed : c == 'E' ? FormatExponential : FormatAutomatic, 3};
            if (!endsAfter && text[p + 4] >= '0' && text[p + 4] <= '9') format.Digits = static_cast<int16_t>(text[p + 4] - '0');
            inserted = FormatNumber(value, format);
        } else if (c == 'S' || c == '$') {
            replaced = endsAfter ? 4 : 5;
            // For S and $ the value is itself a string index, so the text it points to is inserted
            // instead of a number.
            inserted = TextOfStringValue(LoweredIndex(value, FixedTextOffset));
        }
    }
    std::string result = text;
    result.replace(p, std::min(replaced, text.size() - p), inserted);
    // The limit is applied again because the inserted text can be longer than the marker it
    // replaces.
    if (result.size() > WorkTextMax) result.resize(WorkTextMax);
    return result;
}

// The shared one- and two-argument opcodes are filled here and not by AddBuiltinMathHandlers, so
// neither registration overwrites the other's entries for them.
void AddTextFunctionHandlers(TOpcodeTable& table) {
    table[OpcodeError] = RunError;
    table[OpcodeOneArgument] = RunOneArgumentFamily;
    table[OpcodeTwoArguments] = RunTwoArgumentFamily;
    table[OpcodeThreeArguments] = RunCopyFamily;
}

}  // namespace qel
