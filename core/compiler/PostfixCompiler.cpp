#include "core/compiler/PostfixCompiler.h"
#include "core/text/TextCase.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>
#include "core/compiler/BuiltinCalls.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CharacterSets.h"
#include "core/model/EquationRecords.h"
#include "core/errors/ErrorState.h"
#include "core/compiler/ExpansionQueue.h"
#include "core/base/LocaleSettings.h"
#include "core/model/ModelStore.h"
#include "core/compiler/Normaliser.h"
#include "core/base/RunState.h"
#include "core/settings/Settings.h"
#include "core/compiler/StatementCompiler.h"
#include "core/text/StringPool.h"
#include "core/compiler/StringVariables.h"
#include "core/compiler/RoutineCalls.h"
#include "core/compiler/Subscripts.h"
#include "core/text/TextNumbers.h"
#include "core/model/VariableTable.h"
#include "core/units/NamedConstants.h"

namespace qel {


namespace {

// Character codes with a role of their own in the conversion.
constexpr int32_t kSpliceCode = 194;
constexpr int32_t kEndMarkCode = 0xC1;

// The code of every character in the conversion: its operator position below 194,
// the character code itself from 194 on.
int32_t CharCode(char c) {
    const int32_t code = static_cast<unsigned char>(c);
    return code >= kSpliceCode ? code : OperatorPosition(c);
}

// Ten digits and the decimal separator start a number, the letters (and at times
// "@") a name; the digits and letters are always in these sets.
bool StartsNumber(char c) {
    if (c >= '0' && c <= '9') return true;
    return !IsAsciiLetterOrDigit(c) && CharacterSets().DigitChars.find(c) != std::string::npos;
}

bool StartsName(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if (c == '@') return CurrentCompile().InstanceNames != 0;
    return CharacterSets().NameLetters.find(AsciiUpper(c)) != std::string::npos;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Where a name stands in the Equations window, for writing it back in its case;
// the window search starts a little before it, so an estimate serves.
int32_t WindowPosition(int32_t start) {
    const int32_t offset = start - 2 - CurrentCompile().TextPosShift;
    return CurrentCompile().EquationTextStart + (offset > 0 ? offset : 0);
}

TRoutineRecord* OpenRoutine() {
    if (CurrentRoutine < 1 || CurrentRoutine > RoutineTableSize) return nullptr;
    return RoutineTable[CurrentRoutine];
}

bool ComplexModeOn() { return CurrentModule && CurrentModule->ComplexMode; }

// Checks the subscript whose "[" is at bracket (1-based) and leaves bracket on its
// "]". False with ErrorCode set when the name cannot be compiled.
bool CheckNameSubscript(std::string& text, int32_t& bracket, TNameOperand& name) {
    uint8_t nameSeen = 0;
    const int32_t result = CheckSubscript(text, bracket, nameSeen);
    const bool inRoutine = CurrentRoutine > 0;
    if (nameSeen && !CurrentCompile().CompileWithoutReuse &&
        (result == ErrSubscriptNotSet || (inRoutine && result == ErrBadSubscript))) {
        // A routine's parameter in the subscript: evaluated when the routine runs.
        name.RuntimeSubscript = true;
        ClearErrorState();
    } else if (result != 0) {
        SetError(result);
        return false;
    }
    // A run-time subscript of two dimensions inside a routine ends at its own "]";
    // a separator after that "]" belongs to the enclosing call and must stay.
    if (inRoutine && name.RuntimeSubscript && bracket >= 1 &&
        static_cast<std::size_t>(bracket) <= text.size() &&
        text[static_cast<std::size_t>(bracket) - 1] == ListSeparator) {
        const std::size_t close = text.find(']', static_cast<std::size_t>(bracket));
        bracket = close == std::string::npos ? static_cast<int32_t>(text.size()) : static_cast<int32_t>(close) + 1;
    }
    if (nameSeen) PrefixEquationTilde(CurrentCompile().CurrentEquation);
    return true;
}

int32_t EmitVariableIndex(const std::string& name, int32_t start) {
    const int32_t index = FindOrAddVariable(name, WindowPosition(start));
    if (ErrorCode > 0 || index == 0) return 0;
    TTokenCode token = tkVariable;
    if (ComplexModeOn()) {
        const std::string upper = NameToUpper(name);
        const bool realPart = EndsWith(upper, "_R");
        const bool imagPart = EndsWith(upper, "_I");
        if (realPart || imagPart) {
            TVariableRecord* v = VariableAt(CurrentModule, index);
            if (v) {
                v->ComplexPart = imagPart ? 1 : 0;
                if (v->Partner == 0) {
                    const std::string partner = name.substr(0, name.size() - 1) + (imagPart ? "R" : "I");
                    const int32_t other = FindVariable(partner);
                    if (TVariableRecord* w = VariableAt(CurrentModule, other)) {
                        v->Partner = static_cast<int16_t>(other);
                        w->Partner = static_cast<int16_t>(index);
                    }
                }
            }
            if (imagPart) token = tkImaginaryPart;
        }
    }
    if (ErrorCode > 0) return 0;
    AppendToken(token);
    AppendToken(index);
    return index;
}

}  // namespace

void EmitVariable(const std::string& name) { EmitVariableIndex(name, 0); }

void EmitLocal(const std::string& name) {
    const int32_t local = FindOrAddLocal(name, CurrentCompile().EquationTextStart);
    if (ErrorCode > 0) return;
    AppendToken(tkLocalVariable);
    AppendToken(local);
}

namespace {

// One operand per element of a range, as emit compiles it; a range that cannot be
// expanded sets its error.
void EmitElements(const std::vector<std::string>& elements, int32_t error, void (*emit)(const std::string&)) {
    if (error) {
        SetError(error);
        return;
    }
    for (const std::string& element : elements) {
        emit(element);
        if (ErrorCode > 0) return;
    }
}

}  // namespace

void RewriteArrayElement(std::string& text, TNameOperand& name) {
    const std::size_t bracket = name.Name.find('[');
    const std::size_t start = static_cast<std::size_t>(std::max(name.Start, 1)) - 1;
    if (bracket == std::string::npos || name.Name.back() != ']' || start + name.Name.size() > text.size()) {
        SetError(ErrBadSubscript);
        return;
    }
    const std::string call = "ARRAYELMT('" + name.Name.substr(0, bracket) + "'" + ListSeparator +
                             name.Name.substr(bracket + 1, name.Name.size() - bracket - 2) + ")";
    text.replace(start, name.Name.size(), call);
}

void ParseNumber(const std::string& text, int32_t& position) {
    const std::size_t first = static_cast<std::size_t>(position) - 1;
    std::size_t last = first;
    while (last + 1 < text.size()) {
        const char next = text[last + 1];
        const bool exponentSign = (next == '+' || next == '-') && AsciiUpper(text[last]) == 'E';
        if (OperatorPosition(next) != 0 && !exponentSign) break;
        ++last;
    }
    position = static_cast<int32_t>(last) + 1;
    // A whole number of up to 18 digits, the usual constant, is exact as it stands.
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (last - first < 18 && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(first),
                                         text.begin() + static_cast<std::ptrdiff_t>(last) + 1, isDigit)) {
        uint64_t whole = 0;
        for (std::size_t k = first; k <= last; ++k) whole = whole * 10 + static_cast<uint64_t>(text[k] - '0');
        AddConstant(static_cast<Extended>(whole));
        return;
    }
    // So are most other constants (0.5, 1.5E-3): no copy, no checks of suffixes.
    Extended plain = 0;
    if (ParsePlainNumber(std::string_view(text).substr(first, last - first + 1), plain)) {
        AddConstant(plain);
        return;
    }
    std::string number = NameToUpper(text.substr(first, last - first + 1));

    TTokenCode suffix = 0;
    if (ComplexModeOn() && number.size() > 3 && EndsWith(number, "DEG")) {
        number.resize(number.size() - 3);
        suffix = tkDegrees;
    } else if (EndsWith(number, "RAD")) {
        number.resize(number.size() - 3);
        suffix = tkRadians;
    }

    std::size_t separators = 0;
    for (char c : number) separators += c == DecimalSeparator;
    if (separators > 1) {
        SetError(ErrMissingOperator);
        return;
    }
    for (char c : number) {
        if (c >= '0' && c <= '9') continue;  // the digits are always number characters
        if (CharacterSets().NumberChars.find(c) == std::string::npos) {
            SetMessageParam(1, std::string(1, c));
            SetMessageParam(2, number);
            SetError(ErrIllegalCharacter);
            return;
        }
    }
    bool ok = false;
    const Extended value = ParseValueText(number, ok);
    // A constant below the number range would be read as 0 or with a few bits of
    // its digits: the equation would hold another number than the one written.
    if (!ok || ReadBelowExtendedRange(number, value)) {
        SetError(ErrBadConstant);
        return;
    }
    AddConstant(value);
    if (suffix != 0) AppendToken(suffix);
}

void ParseStringConstant(const std::string& text, int32_t& position) {
    const std::size_t quote = static_cast<std::size_t>(position) - 1;
    auto isSeparatorOr = [](char c, std::string_view others) {
        return c == ListSeparator || others.find(c) != std::string_view::npos;
    };
    if (quote > 0 && !isSeparatorOr(text[quote - 1], "(=<>")) {
        SetError(ErrStringOperation);
        return;
    }
    const std::size_t close = text.find('\'', quote + 1);
    if (close == std::string::npos) {
        SetError(ErrStringOperation);
        return;
    }
    if (close + 1 < text.size() && !isSeparatorOr(text[close + 1], ")=<>")) {
        SetError(ErrStringOperation);
        return;
    }
    AddStringConstant(PoolString(text.substr(quote + 1, close - quote - 1)));
    position = static_cast<int32_t>(close) + 1;
}

bool CompileNamedConstant(const TNameOperand& name) {
    if (name.UpperName.empty() || name.UpperName.back() != '#') return false;
    const int32_t k = FindNamedConstant(name.UpperName);
    if (k < 0) return false;
    AppendToken(tkNamedConstant);
    AppendToken(static_cast<TTokenCode>(k));
    return true;
}

bool CompileTableRun(const TNameOperand& name) {
    if (name.UpperName.size() != 9 || name.UpperName != "TABLERUN#") return false;
    AppendToken(tkTableRun);
    if (TRoutineRecord* r = OpenRoutine()) r->CompileFlags[RoutineTableRunFlag] = 1;
    return true;
}

void CompileVariableOperand(const TNameOperand& name) {
    TCompileContext& compile = CurrentCompile();
    if (ComplexModeOn()) {
        if (name.UpperName.size() == 1 && name.UpperName[0] == AsciiUpper(ImaginaryUnitChar)) {
            AppendToken(tkImaginaryUnit);
            return;
        }
        const bool realSuffix = name.UpperName.size() >= 3 && EndsWith(name.UpperName, "_R");
        const bool imagSuffix = name.UpperName.size() >= 3 && EndsWith(name.UpperName, "_I");
        const bool explicitPart = realSuffix || imagSuffix;
        const std::size_t codeBefore = compile.CurrentEquation ? compile.CurrentEquation->Tokens.size() : 0;
        const int32_t index = EmitVariableIndex(explicitPart ? name.Name : name.Name + "_r", name.Start);
        if (index == 0) return;
        if (!name.Name.empty() && name.Name.back() == '$') {
            if (TVariableRecord* v = VariableAt(CurrentModule, index)) v->IsString = 1;
        }
        if (explicitPart) {
            // The statement's first operand decides which part its equation sets.
            if (compile.CurrentEquation && codeBefore == 0 && compile.CurrentEquation->Tokens.size() == 2) {
                if (realSuffix) compile.CurrentEquation->RealPartTarget = 1;
                if (imagSuffix) compile.CurrentEquation->ImagPartTarget = 1;
            }
        } else if (!compile.RangeStatement) {
            EmitVariableIndex(name.Name + "_i", name.Start);
        }
        return;
    }
    const std::size_t dots = name.Name.find("..");
    if ((compile.RangeStatement || compile.RangeArguments) && dots != std::string::npos) {
        int32_t error = 0;
        const std::vector<std::string> elements = ListRangeElements(name.Name, error);
        EmitElements(elements, error, EmitVariable);
        return;
    }
    EmitVariableIndex(name.Name, name.Start);
}

void CompileLocalOperand(std::string& text, int32_t& position, TNameOperand& name) {
    if (name.RuntimeSubscript) {
        RewriteArrayElement(text, name);
        name.RuntimeSubscript = false;
        // The call written in the name's place is read again from its start.
        position = name.Start - 1;
        return;
    }
    if ((CurrentCompile().RangeStatement || CurrentCompile().RangeArguments) && name.Name.find("..") != std::string::npos) {
        int32_t error = 0;
        const std::vector<std::string> elements = ListRangeElements(name.Name, error);
        EmitElements(elements, error, EmitLocal);
        return;
    }
    EmitLocal(name.Name);
}

void CompileName(std::string& text, int32_t& position) {
    TNameOperand name;
    name.Start = position;
    const std::size_t first = static_cast<std::size_t>(position) - 1;
    std::size_t end = first;  // one past the name
    while (end < text.size() && !IsDelimiter(text[end])) ++end;
    if (end < text.size() && text[end] == '[') {
        int32_t bracket = static_cast<int32_t>(end) + 1;
        if (!CheckNameSubscript(text, bracket, name)) return;
        end = static_cast<std::size_t>(bracket);
        if (end < text.size() && !IsDelimiter(text[end])) {
            SetError(ErrBadSubscript);
            return;
        }
    }
    name.End = static_cast<int32_t>(end);
    name.Name.assign(text, first, end - first);
    name.UpperName = name.Name;
    // Upper-cased in place: NameToUpper's copy costs more, and every name comes here.
    for (char& c : name.UpperName) c = AsciiUpper(c);
    name.Next = end < text.size() ? text[end] : '\0';

    const TCallCompiler calls[] = {CompileBuiltinCall, CompileExternalFunctionCall, CompilePropertyCall,
                                   CompileModuleCall, CompileUserFunctionCall};
    for (TCallCompiler call : calls) {
        int32_t next = name.End;
        const bool taken = call(text, next, name);
        if (taken || ErrorCode > 0) {
            position = next;
            return;
        }
    }
    position = name.End;
    if (CompileNamedConstant(name) || CompileTableRun(name)) return;
    if (name.Next == '(') {
        SetMessageParam(1, "Function " + name.Name);
        SetError(ErrNotDefined);
        return;
    }
    if (CurrentRoutine > 0) {
        CompileLocalOperand(text, position, name);
    } else {
        CompileVariableOperand(name);
    }
}

void ConvertToPostfix(std::string& text) {
    ErrorCode = 0;
    int32_t position = 0;
    // The bottom blank has code 0, so no operator pops it. A string keeps a stack of
    // a usual statement's depth without allocating.
    std::string stack(1, ' ');
    // Besides the checks of the classic conversion, every operand must stand where
    // an operand is expected and every operator between two operands; otherwise the
    // code would leave the interpreter's stack short or long, and the equation would
    // compute something other than what was written.
    bool expectOperand = true;
    bool spliced = false;
    auto fail = [](int32_t id) { SetError(id); };

    while (static_cast<std::size_t>(position) < text.size() &&
           static_cast<unsigned char>(stack.back()) != kEndMarkCode && ErrorCode <= 0) {
        ++position;
        const char ch = text[static_cast<std::size_t>(position) - 1];
        const int32_t c = CharCode(ch);
        if (c == 0) {
            const bool number = StartsNumber(ch);
            const bool name = !number && StartsName(ch);
            if (!number && !name && ch != '\'') {
                fail(ErrIllegalName);
                break;
            }
            if (!expectOperand) {
                fail(ErrSyntax);
                break;
            }
            const int32_t start = position;
            if (number) {
                ParseNumber(text, position);
            } else if (name) {
                CompileName(text, position);
            } else {
                ParseStringConstant(text, position);
            }
            // A call compiler that put an opcode in the name's place has the
            // conversion read it next: the operand is still to come.
            if (position >= start) expectOperand = false;
        } else if (c == tkLeftParen) {
            if (!expectOperand) {
                fail(ErrSyntax);
                break;
            }
            stack.push_back(ch);
        } else if (c == tkRightParen) {
            if (expectOperand) {
                fail(ErrSyntax);
                break;
            }
            while (stack.size() > 2 && CharCode(stack.back()) != tkLeftParen) {
                AppendToken(CharCode(stack.back()));
                stack.pop_back();
            }
            if (CharCode(stack.back()) != tkLeftParen) {
                fail(1);
                break;
            }
            stack.pop_back();
        } else if (c == tkColon) {
            fail(ErrReservedColon);
            break;
        } else if (c == kSpliceCode) {
            std::string term;
            if (!TakeExpansionText(term)) {
                fail(ErrSyntax);
                break;
            }
            text = term;
            position = 0;
            spliced = true;
        } else if (c == tkSumBegin || c == tkProductBegin) {
            if (!expectOperand) {
                fail(ErrSyntax);
                break;
            }
            AppendToken(c);
        } else if (c == tkExpansionEnd) {
            // Only the last term of an expansion ends with these marks.
            if (!spliced) {
                fail(ErrSyntax);
                break;
            }
            AppendToken(c);
            expectOperand = false;
        } else if (c == tkUserFunction) {
            EmitUserFunctionCall();
        } else {
            // End, separator, operators and function opcodes.
            const int32_t d = position > 1 ? OperatorPosition(text[static_cast<std::size_t>(position) - 2]) : 0;
            if (d > tkArgSeparator && (c <= tkPower || d > tkPower)) {
                fail(ErrSyntax);
                break;
            }
            const bool prefix = c == tkNegate || c > tkColon;
            if (prefix != expectOperand) {
                fail(ErrSyntax);
                break;
            }
            int32_t t = CharCode(stack.back());
            // An open parenthesis is closed only by its ")".
            while ((t >= c || t > tkColon) && t != tkLeftParen && stack.size() > 1) {
                AppendToken(t);
                stack.pop_back();
                t = CharCode(stack.back());
            }
            stack.push_back(ch);
            expectOperand = c != tkEnd;
        }
    }
    if (ErrorCode > 0) {
        // Terms of an expansion the failed statement did not reach would otherwise
        // be spliced into the next statement (or make its SUM look nested).
        ClearExpansionQueue();
        return;
    }
    if (static_cast<unsigned char>(stack.back()) != kEndMarkCode) {
        SetError(ErrSyntax);
    } else if (stack.size() > 2) {
        // Something was left open when the end was reached.
        SetError(CharCode(stack[stack.size() - 2]) == tkLeftParen ? ErrUnmatchedParentheses : ErrSyntax);
    }
    if (ErrorCode > 0) ClearExpansionQueue();
}

}  // namespace qel
