// The prefix steps of FUNCTION and PROCEDURE statements: GOTO, ":=" and labels.
#include <string_view>
#include "core/compiler/CompileContext.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/Normaliser.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/compiler/StatementCompiler.h"
#include "core/text/TextNumbers.h"
#include "core/model/VariableTable.h"

namespace qel {

namespace {

bool AllDigits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    // Empty text is refused here, so a bare "GOTO " or a colon with nothing before it never passes
    // as the number 0.
    return !text.empty();
}

// The value of a text of digits; texts too long for an int32 give -1.
int64_t DigitValue(std::string_view text) {
    // Nine digits reach at most 999999999, which fits an int32. Leading zeros count towards the
    // length.
    if (text.size() > 9) return -1;
    int64_t value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

// True means the statement was a GOTO, even when its label was refused, so CompileEquation does
// not go on to parse it as an assignment.
bool CompileGotoStatement(std::string& text) {
    if (text.size() < 5 || NameToUpper(text.substr(0, 5)) != "GOTO ") return false;
    AdjustNameCase(text.substr(0, 4), "GOTO", CurrentCompile().EquationTextStart, NameKindKeyword);
    std::string label = text.substr(5);
    RemoveSpaces(label);
    const int64_t value = label.size() <= 5 && AllDigits(label) ? DigitValue(label) : -1;
    if (value < 1 || value > MaxGotoLabel) {
        SetError(ErrBadGotoLabel);
        return true;
    }
    // The label number follows tkLabel as a token of its own; the target statement is bound only
    // after the last line.
    AppendToken(tkLabel);
    AppendToken(static_cast<TTokenCode>(value));
    return true;
}

// Runs before ParseStatementLabel and settles on the first operator: "10:X:=3" becomes "10:X=3",
// leaving the label's colon as the first one.
void CheckAssignmentOperator(std::string& text) {
    // Quotes are followed so that a ":=" or "=" inside a literal is not taken.
    bool inLiteral = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') {
            inLiteral = !inLiteral;
        } else if (inLiteral) {
            continue;
        } else if (c == ':' && i + 1 < text.size() && text[i + 1] == '=') {
            text.erase(i, 1);
            return;
        } else if (c == '=') {
            if (!Preferences.AllowEqualInFunctions && !LoadingFile) SetError(ErrPlainEqualSign);
            return;
        }
    }
}

void ParseStatementLabel(std::string& text, bool assignment) {
    const std::size_t colon = text.find(':');
    if (colon != std::string::npos && colon > 0 && AllDigits(std::string_view(text).substr(0, colon))) {
        const int64_t value = DigitValue(std::string_view(text).substr(0, colon));
        const TStatementState& state = CurrentCompile().Statement;
        // Each REPEAT so far raises the upper limit by one. While a REPEAT label is pending any
        // value passes except the -1 of an overlong number.
        const bool valid = (value >= 1 && value <= MaxUserLabel + state.RepeatCounter) || value == AnyTimeLabel ||
                           (state.RepeatLabelPending && value >= 0);
        if (!valid) {
            SetError(ErrBadLabel);
            return;
        }
        if (CurrentCompile().CurrentEquation) CurrentCompile().CurrentEquation->Label = static_cast<int32_t>(value);
        // A label standing alone leaves the text empty, which CompileEquation takes as a complete
        // statement.
        text.erase(0, colon + 1);
    }
    if (!assignment || text.empty()) return;

    std::string name = text.substr(0, text.find('='));
    CheckVariableName(name);
    // An unset subscript is tolerated on the left side, and ErrComposedText stays as it is. Other
    // errors become the general syntax error, unless the target is a LOOKUP( whose first argument
    // does not open with a quote.
    if (ErrorCode == ErrSubscriptNotSet) {
        ClearErrorState();
    } else if (ErrorCode > 0 && ErrorCode != ErrComposedText) {
        const std::string upper = NameToUpper(text);
        if (upper.compare(0, 7, "LOOKUP(") == 0 && (text.size() <= 7 || text[7] != '\'')) {
            ClearErrorState();
        } else {
            SetError(ErrRoutineEquationSyntax);
        }
    }
}

}  // namespace qel
