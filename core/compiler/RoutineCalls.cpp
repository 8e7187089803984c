/*
 * Rewrites calls in the working text while the postfix conversion runs over it, so that a call's
 * name gives way to an opcode character and its arguments take the form the evaluator reads. Each
 * call compiler returns false with the text untouched when the name is not its own; once it has
 * taken the name it returns true even after an error, and the caller must look at ErrorCode.
 * Property calls hang a fluid object on the current equation, user and external calls fill a call
 * record through ScanArguments, and a MODULE call leaves its index in the equation. The working
 * text, the position and TextPosShift are shared with the conversion, so inserts and erasures have
 * to keep to the order used here.
 */
#include "core/compiler/RoutineCalls.h"

#include <cstdlib>
#include <string>

#include "core/base/RunState.h"
#include "core/compiler/ArgumentScan.h"
#include "core/compiler/BuiltinCalls.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/Normaliser.h"
#include "core/compiler/StringVariables.h"
#include "core/errors/ErrorState.h"
#include "core/functions/BuiltinFunctions.h"
#include "core/functions/CodeLayout.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/PropertyOperations.h"
#include "core/functions/Substances.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"

namespace qel {


namespace {

// Slots count from 1, so a CurrentRoutine of 0, outside any routine, gives null; a slot without a
// record gives null as well.
TRoutineRecord* OpenRoutine() {
    if (CurrentRoutine < 1 || CurrentRoutine > RoutineTableSize) return nullptr;
    return RoutineTable[static_cast<std::size_t>(CurrentRoutine)];
}

// Replaces the name by one opcode character; position goes just before it.
void PutOpcode(std::string& text, int32_t& position, const TNameOperand& name, int32_t opcode) {
    // Opcodes such as 211 do not fit a signed char, so code that reads the character back has to
    // go through unsigned char.
    text.replace(CharIndex(name.Start), name.Name.size(), std::string(1, static_cast<char>(opcode)));
    // The shift counts the characters the working text has lost: ENTHALPY has eight letters and
    // leaves one character, which adds 7.
    CurrentCompile().TextPosShift += static_cast<int32_t>(name.Name.size()) - 1;
    position = name.Start - 1;
}

// Quotes come off only as a pair: 'Water' gives Water, while a single quote character on its own
// is returned as it is.
std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') return s.substr(1, s.size() - 2);
    return s;
}

// What the substance argument of a property call names.
struct TSubstanceArgument {
    int32_t Index = 0;        // in Substances; 0 = DEFER (named at run time)
    int32_t PoolIndex = 0;    // of the display name; 0 for a string variable
    std::string Text;         // the text that becomes the call's last argument
};

// Takes the first argument (the substance) out of the call whose "(" follows the
// opcode character at opcodeAt (0-based).
bool ResolveSubstanceArgument(std::string& text, std::size_t opcodeAt, bool substanceOnly, TSubstanceArgument& out) {
    const std::size_t open = opcodeAt + 1;
    // The substance ends at the first separator, or at the first ")" when it is the only argument.
    const std::size_t end = text.find(substanceOnly ? ')' : ListSeparator, open + 1);
    if (end == std::string::npos) {
        SetError(ErrPropertyCallSyntax);
        return false;
    }
    std::string written = Unquote(text.substr(open + 1, end - open - 1));
    // Either a plain string variable such as F$ or an element of a string array such as F$[2].
    const bool stringVariable = (!written.empty() && written.back() == '$') ||
                                (!written.empty() && written.back() == ']' && written.find("$[") != std::string::npos);
    std::string lookup = written;
    // This value survives only when a name that is no string variable resolves to index 0; the
    // other cases overwrite it below.
    out.Text = "0";
    if (stringVariable) {
        // The substance is not known yet: the call is compiled for DEFER, and the variable itself
        // becomes the last argument, to be evaluated at run time.
        lookup = "DEFER";
        out.Text = written;
    } else {
        int32_t index = 0;
        GetStringVariableText(written, index, lookup);
    }
    // Below 0 the name is unknown. 0 stands for DEFER and leaves PoolIndex at 0; only a number
    // above 0 is used as an index into Substances.
    const int32_t found = FindSubstance(lookup);
    if (found < 0) {
        SetMessageParam(1, lookup);
        SetError(ErrUnknownSubstance);
        return false;
    }
    out.Index = found;
    if (found > 0) {
        const std::string& display = Substances[static_cast<std::size_t>(found)].Name;
        // open is 0-based and the argument starts one character after it, hence 2 more for its
        // 1-based position.
        AdjustNameCase(written, display, WindowPosition(static_cast<int32_t>(open) + 2), NameKindKeyword);
        out.Text = "'" + display + "'";
        out.PoolIndex = PoolString(display);
    }
    // The argument with its separator (or ")"); a substance-only call loses its "(" too.
    if (substanceOnly) text.erase(open, end - open + 1);
    else text.erase(open + 1, end - open);
    return true;
}

// The indicator inputs (T=300;P=100) become plain arguments; the substance text is
// appended as the last one.
bool ParsePropertyInputs(std::string& text, std::size_t open, TFluidObject& object, int32_t substance,
                         const std::string& substanceText) {
    // The "(" at open is already counted, so depth falls to 0 on its own ")". With the substance
    // text 'Water', (T=300;P=100) becomes (300;100;'Water'), and InputKinds receives the kinds of
    // T and P in the order written.
    int32_t depth = 1;
    int32_t count = 0;
    bool inQuote = false;
    std::size_t i = open + 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\'') inQuote = !inQuote;
        // Signs inside a quoted text are no structure: an equals sign or parenthesis there must
        // not be counted.
        if (inQuote) continue;
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (--depth == 0) break;
        } else if (c == '=' && depth == 1) {
            // i is at least open + 1 here, so letterAt cannot lie before open; when it equals open
            // there is no letter and the placement test below fails.
            const std::size_t letterAt = i - 1;
            const char before = letterAt > open ? text[letterAt - 1] : '\0';
            const char letter = AsciiUpper(text[letterAt]);
            const char* hit = letter ? std::char_traits<char>::find(PropertyIndicatorLetters, 14, letter) : nullptr;
            // k is the 1-based place of the letter among the 14 indicator letters, 0 when it is
            // none of them.
            const int32_t k = hit ? static_cast<int32_t>(hit - PropertyIndicatorLetters) + 1 : 0;
            // An indicator is a single letter right after the "(" or, from the second one on,
            // right after a separator; TT=300 is refused because a T stands before the letter.
            const bool placed = letterAt > open && (count == 0 ? before == '(' : before == ListSeparator);
            const bool moistOnly = k > 10 && substance != fluid::AirH2O && substance != fluid::Defer;
            // Places 8 and 9 are refused for every substance, those above 10 for all but AirH2O
            // and DEFER, and so is a fourth indicator.
            if (!placed || k < 1 || k == 8 || k == 9 || moistOnly || count >= 3) {
                SetError(ErrPropertyIndicator);
                return false;
            }
            object.InputKinds[static_cast<std::size_t>(count)] = k;
            ++count;
            object.NumInputs = count;
            text.erase(letterAt, 2);
            // The letter and its equals sign are gone, so letterAt now holds the first character
            // of the value; the loop's ++i lands on it and skips nothing.
            i = letterAt - 1;
        }
    }
    // The loop ends without a break when the closing ")" is missing. On success i is on that ")",
    // which is why the insertion below puts the substance last.
    if (i >= text.size() || count == 0) {
        SetError(ErrPropertyCallSyntax);
        return false;
    }
    text.insert(i, std::string(1, ListSeparator) + substanceText);
    return true;
}

// Picks the calls that are tried once while compiling. The ranges lean on the numbering of the
// constants: an opcode or sub-opcode numbered between two limits is tried too.
bool TrialCallWanted(int32_t opcode, int32_t sub) {
    if (opcode >= OpcodeTemperature && opcode <= OpcodeQuality) return true;
    if (opcode == OpcodeDensity) return true;
    return (opcode == OpcodeTransport && sub >= SubSpecHeat && sub <= SubPrandtl) ||
           (opcode == OpcodeSubstanceOnly && sub >= SubMolarMass && sub <= SubVCrit);
}

}  // namespace

// The steps depend on each other's text: the substance is taken out first, then the indicators are
// read, and the sub-opcode goes in last. The fluid object is linked before the inputs are parsed,
// because the parser writes the input kinds into it.
bool CompilePropertyCall(std::string& text, int32_t& position, TNameOperand& name) {
    if (name.Next != '(') return false;
    const int32_t entry = FindPropertyFunction(name.UpperName);
    if (entry == 0) return false;
    TCompileContext& compile = CurrentCompile();
    const TBuiltinFunction& f = *PropertyFunctions[static_cast<std::size_t>(entry)];
    AdjustNameCase(name.Name, f.Name, WindowPosition(name.Start), NameKindFunction);
    const int32_t opcode = f.Opcode;
    PutOpcode(text, position, name, opcode);
    const std::size_t opcodeAt = CharIndex(name.Start);
    // atoi gives 0 for a template that does not begin with a number, so such a function also
    // counts as one that takes the substance alone.
    const bool substanceOnly = std::atoi(f.Template.c_str()) <= 0;

    TSubstanceArgument substance;
    if (!ResolveSubstanceArgument(text, opcodeAt, substanceOnly, substance)) return true;

    TFluidObject* object = nullptr;
    CreateFluidObject(substance.Index, object);
    // A negative code is a warning: it is shown if the user wants warnings and then cleared, and
    // the call is compiled on. Only a positive code ends it.
    if (ErrorCode < 0) {
        if (Preferences.ShowWarnings) ShowMessageDialog(MessageText, mkWarning, false);
        ErrorCode = 0;
    }
    if (ErrorCode > 0 || !object) {
        // Nothing links the object yet, so it has to be freed here; delete accepts null.
        delete object;
        if (ErrorCode <= 0) SetError(ErrPropertyAllocation);
        return true;
    }
    object->FluidNameIndex = substance.PoolIndex;
    object->PropertyCode = opcode;
    // The new object goes right behind the current one, or to the end of the equation's list when
    // there is none, so the chain follows the order in which the calls are compiled. Once linked,
    // it is no longer deleted here when a later step fails.
    if (compile.CurrentPropertyObject) {
        object->Next = compile.CurrentPropertyObject->Next;
        compile.CurrentPropertyObject->Next = object;
    } else if (compile.CurrentEquation) {
        TFluidObject** link = &compile.CurrentEquation->PropertyObjects;
        while (*link) link = &(*link)->Next;
        *link = object;
    } else {
        delete object;
        SetError(ErrFunctionStack);
        return true;
    }
    compile.CurrentPropertyObject = object;

    if (substanceOnly) {
        // The parentheses were removed together with the substance and come back around the
        // resolved text: # becomes #('Water').
        text.insert(opcodeAt + 1, "(" + substance.Text + ")");
    } else if (!ParsePropertyInputs(text, opcodeAt + 1, *object, substance.Index, substance.Text)) {
        return true;
    }
    if (TrialCallWanted(opcode, f.SubOpcode)) {
        // The model refuses a pair of inputs it cannot take, here rather than at run time.
        object->Checking = 1;
        bool called = false;
        // The three inputs are placeholders and the result is ignored; only an error counts. A
        // warning from the trial is dropped by the reset below.
        CallPropertyOperation(*object, opcode, f.SubOpcode, TPropertyInputs{1, 1, 1}, called);
        if (ErrorCode > 0) return true;
        ErrorCode = 0;
    }
    // Constructors may leave the trial mode on; a call without a trial must not find
    // it on when it is evaluated, or it answers with its placeholder.
    object->Checking = 0;
    // Index opcodeAt + 2 is just behind the "(". This must follow the parsing of the inputs, which
    // accepts the first indicator only directly after the "(".
    if (f.SubOpcode > 0) text.insert(opcodeAt + 2, std::to_string(f.SubOpcode) + ListSeparator);
    if (compile.CurrentEquation) compile.CurrentEquation->SingleUnknown = 0;
    return true;
}

// Only the name is replaced and the arguments stay as written. The opcode does not tell which
// module is meant, so the equation keeps the index; entry 0 of the list is not searched.
bool CompileModuleCall(std::string& text, int32_t& position, TNameOperand& name) {
    if (name.Next != '(') return false;
    for (std::size_t i = 1; i < ModuleList.size(); ++i) {
        TModuleRecord* m = ModuleList[i];
        if (!m || !(m->IsDefined || m->IsLibrary) || m->UpperName != name.UpperName) continue;
        PutOpcode(text, position, name, tkModuleCall);
        if (CurrentCompile().CurrentEquation) CurrentCompile().CurrentEquation->ModuleCall = static_cast<int32_t>(i);
        return true;
    }
    return false;
}

bool CompileUserFunctionCall(std::string& text, int32_t& position, TNameOperand& name) {
    TCompileContext& compile = CurrentCompile();
    // Noted before the test for "(", because a use of the name without parentheses, as in an
    // assignment to it, counts too.
    if (TRoutineRecord* own = OpenRoutine(); own && own->UpperName == name.UpperName)
        own->CompileFlags[1] = 1;  // the routine refers to its own name
    if (name.Next != '(') return false;
    int32_t k = 0;
    for (int32_t i = 1; i <= RoutineCount && i <= RoutineTableSize; ++i) {
        TRoutineRecord* r = RoutineTable[static_cast<std::size_t>(i)];
        if (r && r->UpperName == name.UpperName) {
            k = i;
            break;
        }
    }
    if (k == 0) return false;
    if (k == CurrentRoutine) {
        SetError(ErrRecursion);
        return true;
    }
    TRoutineRecord& routine = *RoutineTable[static_cast<std::size_t>(k)];
    compile.RangeArguments = 1;
    AdjustNameCase(name.Name, routine.Name, WindowPosition(name.Start), NameKindFunction);
    // The name goes entirely, without an opcode in its place, so the shift grows by its full
    // length and name.Start now is the position of the "(".
    text.erase(CharIndex(name.Start), name.Name.size());
    CurrentCompile().TextPosShift += static_cast<int32_t>(name.Name.size());
    position = name.Start - 1;
    TCallRecord* record = NewCallRecord(k, routine.Name, compile.PendingCallRecords);
    if (!record) return true;
    const TArgumentScan scan = ScanArguments(text, name.Start, false, record);
    if (ErrorCode > 0) {
        // The scan's complaint about parentheses is reported as a wrong argument count of the
        // function.
        if (ErrorCode == ErrUnmatchedParentheses) SetError(ErrFunctionArgumentCount);
        return true;
    }
    record->Counts[2] = static_cast<int32_t>(record->Items.size());
    if (routine.NumOutputs == 0 && scan.Count != routine.NumInputs) {
        SetError(ErrFunctionArgumentCount);
        return true;
    }
    // A PROCEDURE's output is called with its inputs and the output's number; any
    // other count would take values of the enclosing expression as inputs.
    if (routine.NumOutputs > 0 && scan.Count != routine.NumInputs + 1) {
        SetError(ErrProcedureArgumentCount);
        return true;
    }
    const std::size_t close = CharIndex(scan.Close);
    // The opcode goes in behind the ")" first, so that close still is the index of the ")" for the
    // second insertion. For routine 4, (a;b) becomes (a;b;4) followed by the opcode.
    text.insert(close + 1, 1, static_cast<char>(tkUserFunction));
    text.insert(close, std::string(1, ListSeparator) + std::to_string(k));
    if (compile.CurrentEquation) compile.CurrentEquation->SingleUnknown = 0;
    return true;
}

// With # for the opcode, EXT('abc';x) ends as #(number;index;x;2). The 2 counts the quoted text
// and x, but not the number in front.
bool CompileExternalFunctionCall(std::string& text, int32_t& position, TNameOperand& name) {
    if (name.Next != '(') return false;
    TExternalFunction* function = FindExternalFunction(name.UpperName);
    if (!function || function->Number <= 0) return false;
    // A library whose routines were registered from its kept names loads now.
    if (!BindExternalRoutine(*function)) return true;
    // Written back as its library lists it ("PDewT"), not in the capitals it is
    // found by.
    const std::string declared = function->ExportName.empty() ? function->UpperName : function->ExportName;
    const int32_t number = function->Number;
    TCompileContext& compile = CurrentCompile();
    compile.RangeArguments = 1;
    AdjustNameCase(name.Name, declared.empty() ? name.Name : declared, WindowPosition(name.Start), 3);
    // Unlike a user call, the record is not made on the compile's pending chain: it gets an empty
    // one of its own, is cut loose and then handed to ChainCallRecord.
    TCallRecord* pending = nullptr;
    TCallRecord* record = NewCallRecord(-3, declared.empty() ? name.Name : declared, pending);
    if (!record) return true;
    record->Next = nullptr;
    ChainCallRecord(record);
    if (ErrorCode > 0) return true;
    PutOpcode(text, position, name, tkExternalFunction);
    // The opcode character took the place of the name at name.Start, so the "(" follows at the
    // next position.
    const int32_t open = name.Start + 1;
    TArgumentScan scan = ScanArguments(text, open, true, record);
    if (ErrorCode > 0) return true;
    int32_t count = scan.Count;
    // The scan reports a leading quoted text through LiteralIndex and not in Count, so it is added
    // here.
    if (scan.LiteralIndex >= 0) ++count;
    // The tail goes in before the front: the other way round, the longer text would make
    // scan.Close point to the wrong place.
    text.insert(CharIndex(scan.Close), std::string(1, ListSeparator) + std::to_string(count));
    std::string front = std::to_string(number) + ListSeparator;
    if (scan.LiteralIndex >= 0) front += std::to_string(scan.LiteralIndex) + ListSeparator;
    text.insert(CharIndex(open) + 1, front);
    return true;
}

}  // namespace qel
