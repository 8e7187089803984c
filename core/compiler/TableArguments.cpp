/*
 * Rewrites the arguments of table functions so that tables, columns and variables named in the
 * source become numbers or quoted column texts. The entry points split the call with Arguments,
 * resolve the pieces and put the joined list back through ReplaceArguments. CompileLookupCall and
 * CompileInterpolateCall must resolve the table first, because ResolveColumnArgument searches for
 * a column name in that table. Errors go to the shared ErrorCode, and returned values mean nothing
 * once it is set, so it is tested after each resolving step.
 */
#include "core/compiler/TableArguments.h"

#include <vector>
#include "core/compiler/CallArguments.h"
#include "core/compiler/CharacterSets.h"
#include "core/base/RunState.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Normaliser.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/functions/CodeLayout.h"
#include "core/lookup/LookupFileList.h"
#include "core/model/ModelStore.h"
#include "core/model/TableWindows.h"
#include "core/model/VariableTable.h"
#include "core/model/LookupFiles.h"
#include "core/text/TextCase.h"
#include "core/text/TextNumbers.h"

namespace qel {
namespace {

constexpr int32_t ArraysTableNumber = -3;

// A whole number as an argument; a negative one as 0-n, which converts as 0 minus n.
std::string NumberArgument(int64_t n) { return n < 0 ? "0-" + std::to_string(-n) : std::to_string(n); }

std::vector<std::string> Arguments(const std::string& text, const TBuiltinCall& call) {
    std::vector<std::string> args;
    for (const auto& [first, last] : ArgumentSpans(text, call)) args.push_back(text.substr(first, last - first));
    return args;
}

std::string Join(const std::vector<std::string>& args) { return JoinCallArguments(args); }

// The length test keeps a lone quote character from counting as both its own opening and closing
// quote.
bool IsQuoted(const std::string& a) {
    return a.size() >= 2 && (a.front() == '\'' || a.front() == '"') && a.back() == a.front();
}

std::string Unquoted(const std::string& a) { return IsQuoted(a) ? a.substr(1, a.size() - 2) : a; }

bool IsStringVariableName(const std::string& a) { return !a.empty() && !IsQuoted(a) && a.back() == '$'; }

// Tells a written number such as 3 from an expression that merely begins with a digit, such as
// 2*k.
bool IsPlainNumber(const std::string& a) {
    Extended v = 0;
    return !a.empty() && a[0] >= '0' && a[0] <= '9' && TryParseExtended(a, v);
}

// The index of a string variable naming a table or column at run time.
int32_t StringVariableNumber(const std::string& name) {
    // Inside a routine the name belongs to the routine's locals, otherwise to the variables of the
    // module.
    if (CurrentRoutine > 0) return FindOrAddLocal(name);
    return FindOrAddVariable(name);
}

// The table number of a table argument; StringVariableOffset + n for a string variable.
int32_t ResolveTableArgument(const std::string& argument, int32_t formError) {
    // The offset sets run-time names apart from table numbers: ResolveColumnArgument recognises
    // such a table by its value being at least StringVariableOffset.
    if (IsStringVariableName(argument)) {
        const int32_t index = StringVariableNumber(argument);
        return ErrorCode > 0 ? 0 : StringVariableOffset + index;
    }
    if (argument.empty() || (!IsQuoted(argument) && argument.back() == '$')) {
        SetError(formError);
        return 0;
    }
    const std::string name = Unquoted(argument);
    // 0 stands for the Lookup table window, here and when a call names no table. It is also
    // returned on failure, so callers test ErrorCode.
    if (UpperCaseAscii(name) == "LOOKUP") return 0;
    TLookupFile* file = nullptr;
    const int32_t number = FindLookupFile(name, file);
    if (ErrorCode > 0) return 0;
    // The file shown in the Lookup table window is read from the window.
    if (file && !LookupFileName.empty() && UpperCaseAscii(file->FileName) == UpperCaseAscii(LookupFileName)) return 0;
    return number;
}

// NameFlag is 1 when Text is a quoted column or a string variable, and 0 when it is a numeric
// expression giving the column.
struct TColumnArgument {
    std::string Text;
    int32_t NameFlag = 1;
};

std::string QuotedColumn(int32_t c) { return "'#" + std::to_string(c) + "'"; }

// A column argument (mode 1: a text is required).
TColumnArgument ResolveColumnArgument(const std::string& given, int32_t table, int32_t mode) {
    TColumnArgument result{given, 1};
    std::string argument = given;
    if (argument.empty()) {
        SetError(mode == 0 ? ErrLookupColumnForm : ErrLookupColumnText);
        return result;
    }
    // #Temp and 'Temp' are two spellings of one column name; from here on only the quoted one
    // occurs.
    if (argument[0] == '#') argument = "'" + argument.substr(1) + "'";
    if (IsStringVariableName(argument)) return result;
    if (argument[0] >= '0' && argument[0] <= '9') {
        if (mode == 1) {
            SetError(ErrLookupColumnText);
            return result;
        }
        // A column number written out; an expression that begins with a digit stays
        // a numeric expression.
        if (IsPlainNumber(argument)) return {"'#" + argument + "'", 1};
        return {given, 0};
    }
    // In mode 0 an unquoted text is an expression for the column number; in mode 1 it is taken as
    // a bare column name and looked up below.
    if (!IsQuoted(argument) && mode == 0) return {given, 0};
    const std::string name = Unquoted(argument);
    // The table is chosen only at run time, so there are no columns to search yet and the name
    // itself is passed on.
    if (table >= StringVariableOffset || table <= -StringVariableOffset) return {"'" + name + "'", 1};
    int32_t column = 0;
    if (table > 0) {
        if (TLookupFile* file = LookupFileAt(table)) {
            // Names are compared without regard to case, and the first match ends the search. A
            // table number without a file leaves column at 0 and ends in ErrColumnNameNotFound.
            for (TLookupColumn* c = file->Columns; c && column == 0; c = c->Next) {
                if (UpperCaseAscii(c->Name) == UpperCaseAscii(name)) column = c->Number;
            }
        }
    } else {
        // Numbers of 0 or below denote table windows; those not singled out here mean the Lookup
        // table window.
        const int32_t kind = table == ParametricTableNumber ? ParametricTableKind
                           : table == ArraysTableNumber   ? ArraysTableKind
                                                          : LookupTableKind;
        TTableWindow* window = TableWindowOf(kind);
        if (!window) {
            SetError(kind == ParametricTableKind ? ErrNoParametricTable
                     : kind == ArraysTableKind   ? ErrNoArraysTable
                                                 : ErrNoLookupTableWindow);
            return result;
        }
        column = FindTableColumnByName(*window, name);
    }
    if (column == 0) {
        SetMessageParam(1, name);
        SetError(ErrColumnNameNotFound);
        return result;
    }
    return {QuotedColumn(column), 1};
}

}  // namespace

void CompileLookupCall(std::string& text, TBuiltinCall& call) {
    const uint8_t op = BuiltinFunctions[static_cast<std::size_t>(call.Function)]->Opcode;
    std::vector<std::string> args = Arguments(text, call);
    // The form errors run parallel to the opcodes, so the distance from OpcodeLookup selects the
    // message for this function.
    const int32_t formError = ErrLookupFormat + (op - OpcodeLookup);
    int32_t table = 0;
    if (args.size() == 3) {
        table = ResolveTableArgument(args[0], formError);
        if (ErrorCode > 0) return;
        args[0] = NumberArgument(table);
    } else if (args.size() == 2) {
        // Putting in the table number 0 gives both forms of the call the same argument positions
        // from here on.
        args.insert(args.begin(), "0");
    } else {
        SetError(formError);
        return;
    }
    if (op != OpcodeLookupCol) {
        // The column stands right behind the table for OpcodeLookupRow and last for the others.
        // OpcodeLookupCol has no column argument to resolve and gets no flag.
        const std::size_t at = op == OpcodeLookupRow ? 1 : 2;
        const TColumnArgument column = ResolveColumnArgument(args[at], table, 0);
        if (ErrorCode > 0) return;
        args[at] = column.Text;
        // With 'Temp' found as column 3 of table 1, the arguments 'T', 2, 'Temp' become 1, 2,
        // '#3', 1.
        args.insert(args.begin() + static_cast<std::ptrdiff_t>(at) + 1, std::to_string(column.NameFlag));
    }
    ReplaceArguments(text, call, Join(args));
}

void CompileInterpolateCall(std::string& text, TBuiltinCall& call) {
    std::vector<std::string> args = Arguments(text, call);
    auto formatError = [] {
        SetMessageParam(1, "Interpolate");
        SetError(ErrFunctionFormat);
    };
    int32_t table = 0;
    if (args.size() == 4) {
        table = ResolveTableArgument(args[0], ErrLookupFormat);
        if (ErrorCode > 0) return;
        args[0] = NumberArgument(table);
    } else if (args.size() == 3) {
        args.insert(args.begin(), "0");
    } else {
        formatError();
        return;
    }
    // The last argument must have the form name=value; the name picks one of the two columns and
    // the value is passed on as text.
    const std::size_t equals = args[3].find('=');
    if (equals == std::string::npos) {
        formatError();
        return;
    }
    const std::string given = UpperCaseAscii(Unquoted(args[3].substr(0, equals)));
    const std::string value = args[3].substr(equals + 1);
    auto plainName = [](const std::string& a) { return UpperCaseAscii(Unquoted(a[0] == '#' ? a.substr(1) : a)); };
    // Taken before the columns are resolved, since resolving replaces names by column numbers that
    // could not be compared with given.
    const std::string nameA = plainName(args[1]), nameB = plainName(args[2]);
    TColumnArgument a = ResolveColumnArgument(args[1], table, 1);
    if (ErrorCode > 0) return;
    TColumnArgument b = ResolveColumnArgument(args[2], table, 1);
    if (ErrorCode > 0) return;
    std::string direction = "1";
    // After the swap b is the column of the known variable in both cases, and direction records
    // whether the order was reversed. For 'P','H',P=5 the result is H, P, 0-1, 5, with the names
    // as columns.
    if (given == nameA) {
        std::swap(a, b);
        direction = "0-1";
    } else if (given != nameB) {
        SetMessageParam(1, Unquoted(args[2]));
        SetMessageParam(2, Unquoted(args[1]));
        SetError(ErrIndependentVariable);
        return;
    }
    ReplaceArguments(text, call, Join({args[0], a.Text, b.Text, direction, value}));
}

void CompileTableValueColumn(std::string& text, TBuiltinCall& call) {
    std::vector<std::string> args = Arguments(text, call);
    // A different number of arguments or a column that is neither quoted nor marked with # leaves
    // the call as it was, without an error.
    if (args.size() != 2) return;
    std::string column = args[1];
    if (IsQuoted(column)) column = "#" + Unquoted(column);
    if (column.empty() || column[0] != '#') return;
    const std::string name = column.substr(1);
    // Set ahead of the lookups because both places that raise ErrTableValueColumn use the name.
    SetMessageParam(1, name);
    int32_t index = FindVariable(name);
    // When the text is compiled again only for its code the variable may not exist yet, so it is
    // created instead of refused.
    if (index == 0 && CurrentCompile().CompileWithoutReuse) index = FindOrAddVariable(name);
    if (ErrorCode > 0) return;
    if (index == 0) {
        SetError(ErrTableValueColumn);
        return;
    }
    for (std::size_t c = 0; c < ParametricColumnVars.size(); ++c) {
        // The position in ParametricColumnVars gives the column: entry 0 is written as
        // TableColumnOffset + 1. Without a Parametric table window a match does not count.
        if (ParametricColumnVars[c] == index && TableWindowOf(ParametricTableKind)) {
            args[1] = std::to_string(TableColumnOffset + static_cast<int32_t>(c) + 1);
            ReplaceArguments(text, call, Join(args));
            return;
        }
    }
    if (!CurrentCompile().CompileWithoutReuse) {
        SetError(ErrTableValueColumn);
        return;
    }
    // Reached only with CompileWithoutReuse: the column is not known, so the variable's index is
    // passed in its place, marked by StringVariableOffset.
    args[1] = std::to_string(StringVariableOffset + index);
    ReplaceArguments(text, call, Join(args));
}

void CompileIntegralValueCall(std::string& text, TBuiltinCall& call) {
    std::vector<std::string> args = Arguments(text, call);
    if (args.size() != 2 || args[1].empty()) {
        SetMessageParam(1, "IntegralValue");
        SetError(ErrFunctionFormat);
        return;
    }
    // The variable is read, never solved for here: a name that no equation uses is no
    // unknown of the model (without a table the call then says that there is none).
    const std::string name = Unquoted(args[1]);
    // Tested before AddVariable, so that an overlong name does not enter the variable table.
    if (name.size() > MaxNameLength) {
        SetError(ErrNameTooLong);
        return;
    }
    int32_t index = FindVariable(name);
    if (index == 0) index = AddVariable(name);
    if (ErrorCode > 0 || index == 0) return;
    // The equation keeps the index, so the read can still be traced once the name has been
    // replaced by a number in the text.
    if (TEquationRecord* e = CurrentCompile().CurrentEquation) e->IntegralValueReads.push_back(index);
    args[1] = std::to_string(index);
    ReplaceArguments(text, call, Join(args));
}

}  // namespace qel
