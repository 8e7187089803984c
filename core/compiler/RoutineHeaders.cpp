/*
 * Opens and closes the FUNCTION and PROCEDURE blocks of an equation text, checks them once the
 * text has been compiled, and compiles library texts. A header sets CurrentRoutine to the
 * routine's slot and END sets it back to 0; the statements between them are compiled elsewhere
 * with that slot open. A PROCEDURE header is turned into a FUNCTION header whose outputs are extra
 * parameters, and its counts are corrected afterwards. When a header comes back unchanged, the
 * record stays and its old statements are offered for re-use; END frees those left over and brings
 * back the main program's own list. Labels are bound only after the whole compile, when the
 * statement lists are complete.
 */
#include "core/compiler/RoutineHeaders.h"

#include <optional>

#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/CompileDriver.h"
#include "core/compiler/LineReader.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/PostfixCompiler.h"
#include "core/compiler/Directives.h"
#include "core/compiler/DuplicateBlocks.h"
#include "core/compiler/IfBlocks.h"
#include "core/compiler/ProcedureCalls.h"
#include "core/compiler/RoutineCalls.h"
#include "core/compiler/StatementCompiler.h"
#include "core/compiler/Subscripts.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"

namespace qel {


namespace {

// The cast matters: where char is signed, characters above 127 would be negative and count as
// blanks. Control characters such as tabs do count.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

TRoutineRecord* OpenRoutineRecord() {
    if (CurrentRoutine < 1 || CurrentRoutine > RoutineTableSize) return nullptr;
    return RoutineTable[static_cast<std::size_t>(CurrentRoutine)];
}

int32_t StatementStart() { return CurrentCompile().EquationTextStart; }

// Element names of an array-range parameter; ErrArrayRange when it cannot be read.
std::vector<std::string> RangeElements(const std::string& item) {
    // The names are returned even when an error was set, so callers look at ErrorCode before using
    // them.
    int32_t error = 0;
    std::vector<std::string> elements = ListRangeElements(item, error);
    if (error != 0) SetError(error);
    return elements;
}

// Number of outputs after a PROCEDURE header's colon, ranges counted element by
// element. ErrMissingDelimiter without the closing ")".
int32_t CountOutputs(const std::string& outputs) {
    // The last ")" ends the list. For x;y[1..3]) the result is 4: one for x and three for the
    // range.
    const std::size_t close = outputs.rfind(')');
    if (close == std::string::npos) {
        SetError(ErrMissingDelimiter);
        return 0;
    }
    int32_t count = 0;
    std::string item;
    int32_t depth = 0;
    auto finish = [&]() {
        const std::string name = WithoutBlanks(item);
        item.clear();
        // An empty item between two separators adds nothing to the count.
        if (name.empty()) return;
        if (name.find("..") != std::string::npos && name.find('[') != std::string::npos) {
            count += static_cast<int32_t>(RangeElements(name).size());
        } else {
            ++count;
        }
    };
    for (std::size_t i = 0; i < close && ErrorCode <= 0; ++i) {
        const char c = outputs[i];
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        // Inside brackets a separator belongs to the subscript and does not end the item.
        if (c == ListSeparator && depth <= 0) finish();
        else item += c;
    }
    if (ErrorCode <= 0) finish();
    return count;
}

// A statement label "12:" at the front is taken off (label text with its colon).
bool ExtractStatementLabel(std::string& statement, std::string& label) {
    // Only digits and blanks may stand before the first colon, with at least one digit: "12: END"
    // splits into "12:" and "END", while "X:=1" is left alone because of the X.
    const std::size_t colon = statement.find(':');
    if (colon == std::string::npos) return false;
    bool digit = false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = statement[i];
        if (c >= '0' && c <= '9') digit = true;
        else if (!IsBlank(c)) return false;
    }
    if (!digit) return false;
    label = statement.substr(0, colon + 1);
    statement = Trimmed(statement.substr(colon + 1));
    return true;
}


// What is still in the list was not taken up by the routine's new statements. The list set aside
// by the header then returns, and clearing the saved pointer leaves it with one holder.
void FreeLeftoverStatements() {
    TCompileContext& compile = CurrentCompile();
    DisposeEquationChain(compile.ReusableEquations);
    compile.ReusableEquations = compile.SavedReusableEquations;
    compile.SavedReusableEquations = nullptr;
}

// A statement that sets the FUNCTION's own name: its code begins with local 0.
bool AssignsOwnName(const TEquationRecord& e) {
    // ParseFunctionHeader gives the function's own name the number 0, ahead of the parameters.
    return e.Tokens.size() >= 2 && e.Tokens[0] == tkLocalVariable && e.Tokens[1] == 0;
}

// One assignment anywhere is enough; whether each path through the function reaches it is not
// examined. The ELSE part of an IF is not in the statement chain and is looked at separately.
bool FunctionAssignsItsName(const TRoutineRecord& routine) {
    for (const TEquationRecord* e = routine.FirstEquation; e; e = e->Next) {
        if (AssignsOwnName(*e)) return true;
        if (e->IfTargets && e->IfTargets->OwnedElse && AssignsOwnName(*e->IfTargets->OwnedElse)) return true;
    }
    return false;
}

// A routine whose results depend on more than its inputs: $COMMON variables, the
// table run, or a routine that does. Its last results are never reused.
bool RoutineReadsOutsideInputs(const TRoutineRecord& routine) {
    if (routine.UsesCommon || routine.CompileFlags[RoutineTableRunFlag]) return true;
    auto callsSuch = [&routine](const TEquationRecord* e) {
        for (const TCallRecord* c = e ? e->CallRecords : nullptr; c; c = c->Next) {
            // Only a Kind from 1 up is a slot in the routine table; other calls, such as those of
            // external functions, are passed over.
            const TRoutineRecord* callee =
                c->Kind >= 1 && c->Kind <= RoutineTableSize ? RoutineTable[static_cast<std::size_t>(c->Kind)] : nullptr;
            // NoReuse of a callee is set at its END, so the property passes on from routine to
            // routine. The routine itself is left out, since its own flag is only being worked
            // out.
            if (callee && callee != &routine && callee->NoReuse) return true;
        }
        return false;
    };
    for (const TEquationRecord* e = routine.FirstEquation; e; e = e->Next) {
        if (callsSuch(e)) return true;
        if (e->IfTargets && callsSuch(e->IfTargets->OwnedElse)) return true;
    }
    return false;
}

// The routine's END: closes its statement list.
void EndRoutine(std::string& label) {
    // The closing label statement is compiled while the routine is still open, so that it lands in
    // its statement list. If that fails, the routine stays open.
    TCompileContext& compile = CurrentCompile();
    TRoutineRecord* routine = OpenRoutineRecord();
    // A GOTO to the END's label (or to 99999) leaves the routine.
    std::string labelStatement = label.empty() ? std::to_string(AnyTimeLabel) + ":" : label;
    CompileStatement(labelStatement, MaxStatementLength, compile.EquationTextStart, compile.LineNumber,
                     compile.EquationTextEnd);
    if (ErrorCode > 0) return;
    FreeLeftoverStatements();
    AdjustNameCase("END", "END", StatementStart(), NameKindKeyword);
    if (routine) {
        // The test is for a FUNCTION, which has no outputs; a PROCEDURE returns its values through
        // its outputs.
        if (routine->NumOutputs == 0 && !FunctionAssignsItsName(*routine)) SetError(ErrFunctionValueNotAssigned);
        // The index is built at END, when no further statement of the routine can lengthen the
        // chain it is made from.
        BuildParamIndex(*routine);
        routine->NoReuse = RoutineReadsOutsideInputs(*routine) ? 1 : 0;
    }
    // The routine is closed before the check for open IF blocks, so a missing ENDIF does not leave
    // the following text inside it.
    CurrentRoutine = 0;
    compile.CurrentEquation = nullptr;
    if (CloseOpenIfBlocks() || compile.Statement.PendingIfRecord) {
        compile.Statement.PendingIfRecord = nullptr;
        SetError(ErrEndIfMissing);
    }
}

// The slot of the routine named upperName: its own when it exists (rebuild tells
// whether its record must be made anew), else the next free one.
int32_t FindOrAllotRoutine(const std::string& upperName, const std::string& header, bool& rebuild) {
    for (int32_t i = 1; i <= RoutineCount && i <= RoutineTableSize; ++i) {
        TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        if (!r || r->UpperName != upperName) continue;
        // A record that came from a library is made anew even under the same header, so the user's
        // definition replaces it.
        rebuild = r->HeaderText != header || r->IsLibrary;
        return i;
    }
    if (RoutineCount >= RoutineTableSize) {
        SetError(ErrTooManyRoutines);
        return 0;
    }
    rebuild = true;
    // RoutineCount is not raised here: the caller does it once the new record is in the table.
    return RoutineCount + 1;
}

// item is what the header's call record keeps for this parameter: 0 for a plain one, the pooled
// range text for the first element of a range, -1 for its other elements.
void AppendParam(TRoutineRecord& routine, const std::string& name, int32_t item) {
    std::string checked = name;
    CheckVariableName(checked);
    if (ErrorCode > 0) {
        // Whatever the name check found is reported as an error in the parameter list.
        SetError(ErrRoutineParameterSyntax);
        return;
    }
    TParamRecord* last = routine.Params;
    while (last && last->Next) last = last->Next;
    auto* p = new TParamRecord;
    p->Name = name;
    p->UpperName = NameToUpper(name);
    // The subscript is cut off before looking for the $, so N$[2] counts as a string through N$.
    const std::string base = name.substr(0, name.find('['));
    p->IsString = !base.empty() && base.back() == '$' ? 1 : 0;
    // Raised before it is used, so parameters are numbered from 1 and 0 stays with the function's
    // own name.
    routine.NumInputs += 1;
    p->Number = routine.NumInputs;
    if (last) last->Next = p;
    else routine.Params = p;
    AppendCallItem(routine.CallRecord, item);
}

// The parameter list (text after "(", its closing ")" already a separator).
void ParseParameters(TRoutineRecord& routine, const std::string& list) {
    // For a;X[1..3]; the parameters are a, X[1], X[2] and X[3]. The separator at the end finishes
    // the last item, and the final call to finish then meets an empty one and does nothing.
    std::string item;
    int32_t depth = 0;
    auto finish = [&]() {
        if (item.empty()) return;
        if (item.find("..") != std::string::npos && item.find('[') != std::string::npos) {
            const std::vector<std::string> elements = RangeElements(item);
            const int32_t pooled = PoolString(item);
            for (std::size_t k = 0; k < elements.size() && ErrorCode <= 0; ++k)
                AppendParam(routine, elements[k], k == 0 ? pooled : -1);
        } else {
            AppendParam(routine, item, 0);
        }
        item.clear();
    };
    for (char c : list) {
        if (ErrorCode > 0) return;
        if (c == '[') ++depth;
        else if (c == ']') --depth;
        if (c == ListSeparator && depth <= 0) finish();
        else item += c;
    }
    if (ErrorCode <= 0) finish();
}

// Builds or keeps the routine of a FUNCTION header ("FUNCTION name(params)").
bool ParseFunctionHeader(const std::string& header) {
    // Works for PROCEDURE headers as well, which arrive already rewritten. It leaves
    // CurrentRoutine on the routine's slot, also when the parameter list turns out wrong.
    TCompileContext& compile = CurrentCompile();
    std::string text = header.substr(8);
    // The blanks after the keyword are no blanks before the statement: its range stays.
    const int32_t statementStart = compile.EquationTextStart;
    StripBlanks(text);
    compile.EquationTextStart = statementStart;
    if (ErrorCode > 0) return false;
    const std::size_t open = text.find('(');
    // For empty text the search fails first, so back() is not called on an empty string.
    if (open == std::string::npos || open == 0 || text.back() != ')') {
        SetError(ErrRoutineHeaderSyntax);
        return false;
    }
    std::string name = text.substr(0, open);
    CheckVariableName(name);
    if (ErrorCode > 0) {
        SetError(ErrRoutineHeaderSyntax);
        return false;
    }
    CheckRoutineName(name);
    // The detailed finding is replaced by one message that names the function.
    if (ErrorCode > 0) {
        SetMessageParam(1, name);
        SetError(ErrExistingFunctionName);
        return false;
    }
    const std::string upperName = NameToUpper(name);
    bool rebuild = false;
    const int32_t slot = FindOrAllotRoutine(upperName, header, rebuild);
    if (slot == 0) return false;
    CurrentRoutine = slot;
    // Set aside before either branch below puts another list in its place; FreeLeftoverStatements
    // brings it back at END.
    compile.SavedReusableEquations = compile.ReusableEquations;
    compile.CurrentEquation = nullptr;
    if (MainModule) MainModule->LastEquation = nullptr;
    TRoutineRecord*& entry = RoutineTable[static_cast<std::size_t>(slot)];
    // With an unchanged header the parameters and their numbers stay valid. The old statements
    // move to the re-use list, and FirstEquation is emptied so that they do not have two owners.
    if (!rebuild) {
        AdjustNameCase(name, entry->Name, StatementStart(), NameKindFunction);
        compile.ReusableEquations = entry->FirstEquation;
        entry->FirstEquation = nullptr;
        entry->Recompiled = 0;
        return true;
    }
    DisposeRoutine(slot);
    auto* r = new TRoutineRecord;
    // entry refers to the table slot itself, so this puts the new record into the table.
    entry = r;
    if (slot > RoutineCount) RoutineCount = slot;
    r->Name = name;
    r->UpperName = upperName;
    r->HeaderText = header;
    r->HeaderStart = compile.EquationTextStart;
    r->HeaderEnd = compile.EquationTextEnd;
    r->IsLibrary = LoadingFile;
    r->CallRecord = new TCallRecord;
    r->CallRecord->Name = CutCopy(name, 30);
    // The negative Kind keeps this record, which describes the header, apart from calls, whose
    // Kind is the number of a routine slot.
    r->CallRecord->Kind = -1;
    AdjustNameCase(name, name, StatementStart(), NameKindFunction);
    compile.ReusableEquations = nullptr;
    // The own name heads the chain as local 0, so an assignment to it compiles like one to any
    // local, and AssignsOwnName can tell it by the 0.
    auto* own = new TParamRecord;
    own->Name = name;
    own->UpperName = upperName;
    own->Number = 0;
    r->Params = own;
    r->NumInputs = 0;
    std::string list = text.substr(open + 1);
    // The last character is the ")" tested above; as a separator it ends the last parameter like
    // the others.
    list.back() = ListSeparator;
    ParseParameters(*r, list);
    return ErrorCode <= 0;
}

// FUNCTION and PROCEDURE blocks do not nest and stand before every MODULE and
// main-program equation.
bool RoutineHeaderPlaced() {
    if (CurrentRoutine > 0 || CurrentCompile().CompilingModule > 0) {
        SetError(ErrRoutinesNested);
        return false;
    }
    if (CurrentCompile().MainHasEquations) {
        SetError(ErrRoutineAfterEquations);
        return false;
    }
    return true;
}

}  // namespace

// Text made of blanks alone gives an empty string, because the second loop stops at first.
std::string Trimmed(const std::string& s) {
    std::size_t first = 0;
    while (first < s.size() && IsBlank(s[first])) ++first;
    std::size_t last = s.size();
    while (last > first && IsBlank(s[last - 1])) --last;
    return s.substr(first, last - first);
}

// A quick test without a copy. The word must be given in capitals, and its end is not checked:
// FUNCTIONAL passes for FUNCTION, which is why callers go on to BeginsWithKeyword.
bool StartsWithWord(const std::string& statement, std::string_view word) {
    std::size_t first = 0;
    while (first < statement.size() && IsBlank(statement[first])) ++first;
    if (statement.size() - first < word.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (AsciiUpper(statement[first + k]) != word[k]) return false;
    return true;
}

// The zero returned for blank text equals no letter, so callers can compare without a test for
// empty.
char FirstNonBlank(const std::string& statement) {
    for (char c : statement)
        if (!IsBlank(c)) return c;
    return '\0';
}

std::string WithoutBlanks(const std::string& s) {
    std::string t;
    for (char c : s)
        if (!IsBlank(c)) t += c;
    return t;
}

// Expects text without leading blanks. END alone, END{note} and END followed by a blank are
// accepted; ENDIF is not, because its fourth character is a letter.
bool IsEndStatement(const std::string& statement) {
    // Most statements are equations: tell them apart before copying the text.
    if (statement.size() < 3 || AsciiUpper(statement[0]) != 'E') return false;
    const std::string upper = UpperCaseAscii(statement);
    if (upper.rfind("END", 0) != 0) return false;
    if (upper.size() == 3 || upper[3] == '{') return true;
    if (!IsBlank(upper[3])) return false;
    // END ELSE is the ELSE of a multi-line IF.
    const std::string next = Trimmed(upper.substr(3));
    return !(next.rfind("ELSE", 0) == 0 && (next.size() == 4 || IsBlank(next[4])));
}

// Both texts must be in capitals. FUNCTION F(x) passes, FUNCTIONAL=2 does not, as the character
// after the keyword has to be a blank or "(".
bool BeginsWithKeyword(const std::string& upper, const std::string& keyword) {
    if (upper.compare(0, keyword.size(), keyword) != 0) return false;
    if (upper.size() == keyword.size()) return true;
    const char next = upper[keyword.size()];
    return IsBlank(next) || next == '(';
}

// The result is an error code, not a return value. Module names count only when they come from a
// library, and not at all while a library is being loaded.
void CheckRoutineName(const std::string& name) {
    const std::string upper = NameToUpper(name);
    bool taken = IsReservedFunctionName(upper) || FindExternalFunction(upper) != nullptr ||
                 FindExternalProcedure(upper) != nullptr;
    for (std::size_t i = 1; !taken && !LoadingFile && i < ModuleList.size(); ++i) {
        const TModuleRecord* m = ModuleList[i];
        taken = m && m->IsLibrary && m->UpperName == upper;
    }
    if (!taken) return;
    SetMessageParam(1, CutCopy(name, 120));
    SetError(ErrNameTaken);
}

// True means the statement was dealt with, possibly with an error; false hands it on to the other
// statement handlers.
bool HandleFunctionStatement(std::string& statement) {
    TCompileContext& compile = CurrentCompile();
    // Neither a header nor an END, with or without a label before it.
    if (!StartsWithWord(statement, "FUNCTION") && AsciiUpper(FirstNonBlank(statement)) != 'E' &&
        statement.find(':') == std::string::npos)
        return false;
    std::string text = Trimmed(statement);
    const std::string upper = UpperCaseAscii(text);
    if (BeginsWithKeyword(upper, "FUNCTION")) {
        if (!RoutineHeaderPlaced()) return true;
        ResetStatementState();
        AdjustNameCase(text.substr(0, 8), "FUNCTION", StatementStart(), NameKindKeyword);
        if (ParseFunctionHeader(text)) {
            // PROCEDURE headers come through here too, so they are marked the same way and enter
            // the library's list as well.
            if (TRoutineRecord* r = OpenRoutineRecord()) {
                r->IsFunction = 1;
                if (compile.LibraryDefinitions) compile.LibraryDefinitions->Routines.push_back(CurrentRoutine);
            }
        }
        return true;
    }
    std::string label;
    // The return value is not needed: without a label the text is unchanged and label stays empty,
    // which EndRoutine answers with its default label.
    ExtractStatementLabel(text, label);
    // While a DUPLICATE block is being recorded, an END is not taken as the routine's.
    if (!IsEndStatement(text) || DuplicateRecording()) return false;
    if (CurrentRoutine > 0) {
        EndRoutine(label);
        return true;
    }
    // Inside a MODULE the END is not handled here and false passes it on; with no block open it is
    // an error.
    if (compile.CompilingModule == 0) {
        SetError(ErrMisplacedEnd);
        return true;
    }
    return false;
}

// PROCEDURE P(a;b:x;y) becomes FUNCTION P(a;b;x;y) with four inputs; taking off the two outputs
// leaves NumInputs 2 and NumOutputs 2.
bool HandleProcedureStatement(std::string& statement) {
    if (!StartsWithWord(statement, "PROCEDURE")) return false;
    const std::string text = Trimmed(statement);
    if (!BeginsWithKeyword(UpperCaseAscii(text), "PROCEDURE")) return false;
    if (!RoutineHeaderPlaced()) return true;
    AdjustNameCase(text.substr(0, 9), "PROCEDURE", StatementStart(), NameKindKeyword);
    std::string converted = "FUNCTION" + text.substr(9);
    const std::size_t colon = converted.find(':');
    if (colon == std::string::npos) {
        SetError(ErrProcedureColonMissing);
        return true;
    }
    // Counted before the colon is replaced and before any record exists, so an error here leaves
    // the routine table alone.
    const int32_t outputs = CountOutputs(converted.substr(colon + 1));
    if (ErrorCode > 0) return true;
    converted[colon] = ListSeparator;
    HandleFunctionStatement(converted);
    TRoutineRecord* r = OpenRoutineRecord();
    // NumOutputs is 0 only in a record just built. One kept from an earlier compile already has
    // its counts split, and subtracting again would spoil NumInputs.
    if (ErrorCode <= 0 && r && r->NumOutputs == 0) {
        r->NumOutputs = outputs;
        r->NumInputs -= outputs;
        // Counted from the ninth character on: in FUNCTION P(a;b:x;y) the colon is at index 14,
        // which gives 5, the length of P(a;b.
        r->ColonOffset = static_cast<int32_t>(colon) - 9;
        // The outputs keep their numbers after the inputs; the own name is no value.
        if (r->NumInputs < 0 || outputs < 1) SetError(ErrRoutineHeaderSyntax);
    }
    return true;
}

// Places each parameter or local at its own number, so that code can reach it by index instead of
// walking the chain. The count includes the own name at 0; a number outside the range is not
// entered.
void BuildParamIndex(TRoutineRecord& routine) {
    int32_t count = 0;
    for (TParamRecord* p = routine.Params; p; p = p->Next) ++count;
    routine.NumLocals = count;
    routine.Locals.assign(static_cast<std::size_t>(count), nullptr);
    for (TParamRecord* p = routine.Params; p; p = p->Next)
        if (p->Number >= 0 && p->Number < count) routine.Locals[static_cast<std::size_t>(p->Number)] = p;
}

// start and end are set only for errors tied to one routine, to the range of its header; otherwise
// the caller's values stay.
void CheckRoutinesAfterCompile(int32_t& start, int32_t& end) {
    if (CurrentRoutine > 0 || CurrentCompile().CompilingModule > 0) {
        SetError(ErrRoutineEndMissing);
        return;
    }
    for (int32_t i = 1; i <= RoutineCount && i <= RoutineTableSize; ++i) {
        TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        if (!r) continue;
        int32_t seen = 0;
        // Starts behind the own name and stops after NumInputs records, so a PROCEDURE's outputs
        // are not compared.
        for (TParamRecord* p = r->Params ? r->Params->Next : nullptr; p && seen < r->NumInputs; p = p->Next, ++seen) {
            // Runs up to i itself, so a parameter named like its own routine is refused too.
            for (int32_t k = 1; k <= i; ++k) {
                TRoutineRecord* other = RoutineTable[static_cast<std::size_t>(k)];
                if (!other || other->UpperName != p->UpperName) continue;
                SetMessageParam(1, other->Name);
                SetError(ErrParameterIsFunctionName);
                start = r->HeaderStart;
                end = r->HeaderEnd;
                for (TEquationRecord* e = r->FirstEquation; e; e = e->Next) e->Text.clear();
                return;
            }
        }
        ResolveRoutineLabels(*r);
        if (ErrorCode > 0) {
            start = r->HeaderStart;
            end = r->HeaderEnd;
            return;
        }
    }
}

void ResolveRoutineLabels(TRoutineRecord& routine) {
    auto bind = [&](TEquationRecord& statement) {
        // An open jump is code of exactly two tokens, tkLabel and the label number; other
        // statements are left as they are.
        if (statement.Tokens.size() != 2 || statement.Tokens[0] != tkLabel) return;
        const int32_t number = statement.Tokens[1];
        int32_t count = 0;
        TEquationRecord* target = nullptr;
        // The search does not stop at the first hit, because a second statement with the same
        // label has to be noticed.
        for (TEquationRecord* e = routine.FirstEquation; e; e = e->Next) {
            if (e->Label == number) {
                ++count;
                target = e;
            }
        }
        if (count == 1) {
            statement.JumpTarget = target;
            return;
        }
        SetMessageParam(1, std::to_string(number));
        // Above 29999 the failure is reported as one of IF blocks: a missing label 100 gives
        // ErrLabelNotFound, a missing 30000 gives ErrEndIfMissing.
        if (count > 1) SetError(number > 29999 ? ErrIfNesting : ErrDuplicateLabel);
        else SetError(number > 29999 ? ErrEndIfMissing : ErrLabelNotFound);
    };
    for (TEquationRecord* e = routine.FirstEquation; e && ErrorCode <= 0; e = e->Next) {
        bind(*e);
        // The ELSE statement held by an IF is not met by the walk along Next, so its jump is bound
        // here.
        if (e->IfTargets && e->IfTargets->OwnedElse && ErrorCode <= 0) bind(*e->IfTargets->OwnedElse);
    }
}

// Does nothing unless a library compile is collecting. The list only points to the modules.
void NoteLibraryModule(TModuleRecord* module) {
    TLibraryDefinitions* defined = CurrentCompile().LibraryDefinitions;
    if (defined && module) defined->Modules.push_back(module);
}

TLibraryDefinitions CompileEquationLibrary(const std::string& text, const std::string& libraryFile,
                                           const std::string& helpFile) {
    TLibraryDefinitions defined;
    // A compile of its own, nested in the one under way (if any): the model's own
    // equations are neither re-used nor freed by it.
    const std::string key = UpperCaseAscii(libraryFile);
    // Read before the nested compile starts, since CurrentCompile() is asked again for the
    // collecting below.
    TLibraryDefinitions* const outer = CurrentCompile().LibraryDefinitions;
    std::optional<TNestedCompile> nested;
    // If this library is already being compiled, no second compile of its own is opened and the
    // text runs in the current one.
    if (!LibraryBeingCompiled(key)) nested.emplace(key);
    CurrentCompile().LibraryFile = libraryFile;
    {
        // The block ends before nested.reset(), so both scopes are undone while the compile whose
        // field they changed still exists.
        TRunStateScope<TLibraryDefinitions*> collecting(CurrentCompile().LibraryDefinitions, &defined);
        TRunFlagScope loading(LoadingFile, 1);
        CompileEquations(text, TCompileOptions{.Intent = TCompileIntent::Library});
    }
    nested.reset();
    // Only what this compile defined becomes a library item: the user's own
    // routines and modules stay theirs.
    const std::string help = helpFile.empty() ? std::string("$") : helpFile;
    for (int32_t slot : defined.Routines) {
        // The slot is looked up again after the compile, and one that is out of range or empty is
        // skipped.
        TRoutineRecord* r = slot >= 1 && slot <= RoutineTableSize ? RoutineTable[static_cast<std::size_t>(slot)] : nullptr;
        if (!r) continue;
        r->IsLibrary = 1;
        // The record owns these strings through plain pointers, so the old ones are freed before
        // new ones are set.
        delete r->LibraryFile;
        r->LibraryFile = new std::string(libraryFile);
        delete r->HelpFile;
        r->HelpFile = new std::string(help);
        // The header does not stand in the user's text, so it gets no range there.
        r->HeaderStart = r->HeaderEnd = -1;
    }
    for (TModuleRecord* m : defined.Modules) {
        m->IsLibrary = 1;
        m->FirstLine = m->LastLine = -1;
        m->LibraryFile = libraryFile;
        m->HelpFile = helpFile;
    }
    // When another library compile was collecting, it receives these definitions too, and its own
    // marking loop will then run over them.
    if (outer) {
        outer->Routines.insert(outer->Routines.end(), defined.Routines.begin(), defined.Routines.end());
        outer->Modules.insert(outer->Modules.end(), defined.Modules.begin(), defined.Modules.end());
    }
    return defined;
}

// Goes through the whole table and not just up to RoutineCount; empty slots are skipped.
void FreeRoutineRuntimeParams() {
    for (int32_t i = 1; i <= RoutineTableSize; ++i)
        if (TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)]) DisposeParamChain(r->SavedParams);
}

}  // namespace qel
