#include "core/compiler/BuiltinCalls.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "core/functions/BuiltinFunctions.h"
#include "core/compiler/ArgumentScan.h"
#include "core/compiler/ConvertCalls.h"
#include "core/compiler/IntegralCallCompiler.h"
#include "core/compiler/StatementCompiler.h"
#include "core/compiler/SumProduct.h"
#include "core/compiler/TableArguments.h"
#include "core/text/TextCase.h"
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

namespace {

constexpr int32_t kCallRecordOfList = -3;

// A whole number written as an argument: a negative one as 0-n, so the conversion
// reads it as 0 minus n.
std::string IntegerArgument(int64_t n) { return n < 0 ? "0-" + std::to_string(-n) : std::to_string(n); }

void CompileUnitSystemCall(std::string& text, TBuiltinCall& call) {
    const std::size_t first = CharIndex(call.Open) + 1;
    const std::string argument = text.substr(first, CharIndex(call.Close) - first);
    if (argument.empty() || argument.front() != '\'') {
        SetError(ErrUnitSystemArgument);
        return;
    }
    if (argument.size() < 2 || argument.back() != '\'') {
        SetError(ErrQuoteMissing);
        return;
    }
    const int32_t keyword = FindUnitSystemKeyword(argument.substr(1, argument.size() - 2));
    if (keyword == 0) {
        SetError(ErrUnitSystemArgument);
        return;
    }
    ReplaceArguments(text, call, std::to_string(keyword));
}

// ERROR: the literal's pool index (0 without one, -1 for a string variable first)
// becomes the first argument.
void CompileErrorCall(std::string& text, TBuiltinCall& call) {
    const TArgumentScan scan = ScanArguments(text, call.Open, true, nullptr);
    if (ErrorCode > 0) return;
    const bool empty = text[CharIndex(call.Open) + 1] == ')';
    text.insert(CharIndex(call.Open) + 1, IntegerArgument(scan.LiteralIndex) + (empty ? "" : std::string(1, ListSeparator)));
}

// MIN, MAX, AVERAGE and the SUM of listed values: a call record lists the
// arguments, array ranges allowed, and their count is appended as the last one.
void CompileListCall(std::string& text, TBuiltinCall& call, const std::string& name) {
    if (!CurrentCompile().CurrentEquation) {
        SetError(ErrFunctionStack);
        return;
    }
    TCallRecord* head = nullptr;
    TCallRecord* record = NewCallRecord(kCallRecordOfList, name, head);
    if (!record) return;
    ChainListRecord(record);
    CurrentCompile().RangeArguments = 1;
    const TArgumentScan scan = ScanArguments(text, call.Open, false, record);
    if (ErrorCode > 0) return;
    text.insert(CharIndex(scan.Close), std::string(1, ListSeparator) + std::to_string(scan.Count));
}

// IF(A, B, X, Y, Z) of strings: a string value is the place of its spelling in the
// string pool, so A and B are compared as texts ignoring case, as "=" between strings
// in an IF statement is: IF(A = B as texts, 1, X, Y, Z) gives Y for the same text
// and X for another.
void CompileStringIfCall(std::string& text, TBuiltinCall& call) {
    const auto spans = ArgumentSpans(text, call);
    if (spans.size() != 5) return;
    const std::string a = text.substr(spans[0].first, spans[0].second - spans[0].first);
    const std::string b = text.substr(spans[1].first, spans[1].second - spans[1].first);
    if (!IsStringOperand(a) && !IsStringOperand(b)) return;
    const std::string sep(1, ListSeparator);
    const std::string rest = text.substr(spans[2].first, CharIndex(call.Close) - spans[2].first);
    ReplaceArguments(text, call, std::string(1, static_cast<char>(ComparisonChar)) + "(" +
                                     std::to_string(cmpSameText) + sep + a + sep + b + ")" + sep + "1" + sep + rest);
}

}  // namespace

// Where a name stands in the Equations window, for writing it back in its case;
// the window search starts a little before it, so an estimate serves.
int32_t WindowPosition(int32_t start) {
    const int32_t offset = start - 2 - CurrentCompile().TextPosShift;
    return CurrentCompile().EquationTextStart + (offset > 0 ? offset : 0);
}

// The arguments of the call, each as [first, last) (0-based) between its "(" and ")".
std::vector<std::pair<std::size_t, std::size_t>> ArgumentSpans(const std::string& text, const TBuiltinCall& call) {
    std::vector<std::pair<std::size_t, std::size_t>> spans;
    std::size_t start = CharIndex(call.Open) + 1;
    const std::size_t close = CharIndex(call.Close);
    while (start <= close) {
        int32_t p = static_cast<int32_t>(start) + 1;
        bool found = false;
        FindArgumentEnd(text, p, found);
        const std::size_t end = found ? CharIndex(p) : close;
        spans.emplace_back(start, std::min(end, close));
        if (!found || end >= close) break;
        start = end + 1;
    }
    return spans;
}

void ReplaceArguments(std::string& text, TBuiltinCall& call, const std::string& arguments) {
    const std::size_t first = CharIndex(call.Open) + 1;
    text.replace(first, CharIndex(call.Close) - first, arguments);
    call.Close = static_cast<int32_t>(first + arguments.size()) + 1;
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
        if (op != OpcodeList) {
            rescan();
            if (ErrorCode > 0) return true;
        }
        switch (op) {
            case OpcodeError:
                CompileErrorCall(text, call);
                break;
            case OpcodeList:
                CompileListCall(text, call, f.UpperName);
                break;
            case OpcodeArrayElement:
                text.insert(CharIndex(call.Close), std::string(1, ListSeparator) + std::to_string(call.Count));
                break;
            case OpcodeInterpolate:
                CompileInterpolateCall(text, call);
                break;
            case OpcodeLookup:
            case OpcodeLookupCol:
            case OpcodeLookupRow:
                if (call.Count != 2 && call.Count != 3) SetError(ErrLookupFormat + (op - OpcodeLookup));
                break;
            case OpcodeTwoArguments:
                // INTEGRALVALUE reports a missing argument in its own words.
                if (f.UpperName != "INTEGRALVALUE" && call.Count != f.ArgCount) {
                    SetMessageParam(1, LowerCaseAscii(f.Name));
                    SetMessageParam(2, std::to_string(f.ArgCount));
                    SetError(ErrArgumentCount);
                }
                break;
            case OpcodeIntegral:
                if (call.Count == 2 || call.Count == 4 || call.Count == 5) {
                    CompileIntegralCall(text, call);
                } else {
                    SetError(ErrIntegralArguments);
                }
                break;
            default:
                if (call.Count != f.ArgCount) {
                    SetMessageParam(1, LowerCaseAscii(f.Name));
                    SetMessageParam(2, std::to_string(f.ArgCount));
                    SetError(ErrArgumentCount);
                }
                break;
        }
        if (ErrorCode > 0) return true;
        if (op == OpcodeIf) CompileStringIfCall(text, call);
    }

    switch (op) {
        case tkSumBegin:
        case tkProductBegin:
            ExpandSumProduct(text, name, op == tkSumBegin ? '+' : '*');
            if (op == tkSumBegin && ErrorCode == SumFormError) {
                // SUM(X[1..5]) and SUM(a, b, c): the sum of the listed values.
                ClearErrorState();
                op = OpcodeList;
                sub = SubSum;
                CompileListCall(text, call, f.UpperName);
            }
            break;
        case OpcodeConvert:
            CompileConvertCall(text, call);
            break;
        case OpcodeLookup:
        case OpcodeLookupCol:
        case OpcodeLookupRow:
            CompileLookupCall(text, call);
            break;
        case OpcodeUnitSystem:
            CompileUnitSystemCall(text, call);
            break;
        case OpcodeTwoArguments:
            if (f.UpperName == "INTEGRALVALUE") CompileIntegralValueCall(text, call);
            break;
        case OpcodeThreeArguments:
            if (f.UpperName == "CONVERTTEMP") CompileConvertTempCall(text, call);
            break;
        case OpcodeTableValue:
            CompileTableValueColumn(text, call);
            break;
        default:
            break;
    }
    if (ErrorCode > 0) return true;

    const std::size_t start = CharIndex(name.Start);
    text.replace(start, name.Name.size(), std::string(1, static_cast<char>(op)));
    CurrentCompile().TextPosShift += static_cast<int32_t>(name.Name.size()) - 1;
    if (sub > 0) text.insert(start + 2, std::to_string(sub) + ListSeparator);
    position = name.Start - 1;
    return true;
}

}  // namespace qel
