#include "core/compiler/ConvertCalls.h"

#include <cmath>
#include "core/base/LocaleSettings.h"
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/StringVariables.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/DisplayNames.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "core/units/UnitConversion.h"

namespace qel {

namespace {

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

// The StringPool text of a string variable when it is fixed at compile time. Then
// replacement becomes its index + FixedTextOffset; otherwise it stays the name.
bool ResolveStringVariable(const std::string& name, int32_t textPos, std::string& replacement, std::string& text) {
    replacement = name;
    Extended value = 0;
    if (CurrentRoutine > 0) {
        int32_t raised = 0;
        const int32_t number = FindRoutineParameterQuietly(name, value, raised);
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

}  // namespace

void CompileConvertCall(std::string& text, TBuiltinCall& call) {
    if (call.Count != 2) {
        SetError(ErrConvertArguments);
        return;
    }
    const auto spans = ArgumentSpans(text, call);
    if (spans.size() != 2) {
        SetError(ErrConvertArguments);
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
            SetError(ErrEvaluationFailed);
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
        SetError(ErrConvertTempArguments);
        return;
    }
    const auto spans = ArgumentSpans(text, call);
    if (spans.size() != 3) {
        SetError(ErrConvertTempArguments);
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

}  // namespace qel
