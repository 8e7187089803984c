// Routine calls of the walk: FUNCTION, PROCEDURE and MODULE calls with their
// outputs, external functions and procedures.
#include "windows/formatted/EquationWalk.h"

#include "core/libraries/ExternalRoutines.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/text/StringPool.h"

namespace qel::formatwalk {

namespace {

// The sign of ModuleCall plays no part: -4 and 4 both give ModuleList[4]. The result is null for
// index 0, an index past the list, an empty slot and the main module itself, so callers must test
// it before use.
const TModuleRecord* CalledModuleOf(const TEquationRecord& e) {
    const std::size_t index = static_cast<std::size_t>(std::abs(e.ModuleCall));
    return index >= 1 && index < ModuleList.size() && ModuleList[index] != MainModule ? ModuleList[index] : nullptr;
}

// The separator before a MODULE's outputs: " : " when its header has the colon.
std::string ModuleOutputSeparator(const TModuleRecord& m, const std::string& listSeparator) {
    return m.HeaderHasColon ? std::string(" : ") : listSeparator + " ";
}

}  // namespace

// The routine's number lies on top of the stack. A routine without outputs goes to PlainCall with
// its inputs still on the stack; one with outputs has the output's number next and its inputs
// below that.
bool Walk::RoutineCall() {
    TEntry routineEntry;
    if (!Pop(routineEntry)) return false;
    // An entry that is not a number becomes 0, which the range test on the 1-based RoutineTable
    // rejects.
    const int32_t number = routineEntry.IsNumber ? static_cast<int32_t>(routineEntry.Value) : 0;
    const TRoutineRecord* r = number >= 1 && number <= RoutineCount ? RoutineTable[number] : nullptr;
    if (!r) return Fail(ErrMissingOperator);
    if (r->NumOutputs <= 0) return PlainCall(MakeNameBox(s_, r->Name, platform::tsBold), r->NumInputs);
    // A PROCEDURE call: one record per output; the last one draws the whole call.
    TEntry outputEntry;
    if (!Pop(outputEntry)) return false;
    const int32_t output = outputEntry.IsNumber ? static_cast<int32_t>(outputEntry.Value) : 0;
    // The depth is tested before PopLists takes the inputs, and they are taken before
    // CollectOutput, which empties the stack.
    if (static_cast<int32_t>(stack_.size()) < r->NumInputs) return Fail(ErrSyntax);
    std::vector<TBoxList> inputs = PopLists(r->NumInputs);
    if (output < 1) return Fail(ErrMissingOperator);
    // For an earlier output only the name is kept and the popped inputs are dropped. The last
    // output's record carries the inputs that are drawn.
    if (!CollectOutput(output, r->NumOutputs)) return true;
    Push(CallWithOutputs(MakeNameBox(s_, r->Name, platform::tsBold), std::move(inputs), r->NumOutputs, " : "));
    return true;
}

// Stores the name of this record's output in pass_.OutputNames, which outlives the walk of one
// record, and returns true once the last output is reached. The caller must have popped its inputs
// and checked that output is at least 1, because output - 1 is the index written.
bool Walk::CollectOutput(int32_t output, int32_t outputs) {
    // The name is the text before the first equals sign, without leading "~" and trailing colons
    // or blanks: "~T2 := ..." gives "T2". Without an equals sign the whole text is taken.
    std::string outputName = e_.Text.substr(0, e_.Text.find('='));
    outputName.erase(0, outputName.find_first_not_of('~'));
    while (!outputName.empty() && (outputName.back() == ':' || outputName.back() == ' ')) outputName.pop_back();
    // The list only grows here, so names stored by earlier records survive.
    if (pass_.OutputNames.size() < static_cast<std::size_t>(output)) pass_.OutputNames.resize(output);
    pass_.OutputNames[static_cast<std::size_t>(output) - 1] = outputName;
    // With the stack emptied, the call box pushed by the caller after the last output is the only
    // entry left.
    stack_.clear();
    done_ = true;
    return output >= outputs;
}

// Builds "Call name(inputs separator outputs)" from left to right. An empty shownOutputs means
// that the names gathered by CollectOutput are used; a filled one is drawn as given and leaves the
// gathered names untouched.
TBoxList Walk::CallWithOutputs(const TFormatBox& name, std::vector<TBoxList> inputs, int32_t outputs,
                               const std::string& separator, std::vector<TBoxList> shownOutputs) {
    if (shownOutputs.empty()) {
        for (int32_t i = 0; i < outputs; ++i)
            shownOutputs.push_back({MakeNameBox(s_, static_cast<std::size_t>(i) < pass_.OutputNames.size()
                                                        ? pass_.OutputNames[static_cast<std::size_t>(i)]
                                                        : std::string("..."))});
        // Cleared once used, so that the next call of the pass does not inherit these names.
        pass_.OutputNames.clear();
    }
    TBoxList in = JoinArguments(s_, std::move(inputs));
    TBoxList out = JoinArguments(s_, std::move(shownOutputs));
    TBoxList colon = SingleBox(s_, separator, s_.BaseFontSize, 0);
    // Each part is moved so that its left edge meets the right edge of the one before. The
    // separator has to move first, since the outputs are placed from its new position: inputs
    // ending at 120 and a separator 10 wide put the outputs at 130.
    ShiftH(colon, ExtentOf(in).Right - ExtentOf(colon).Left);
    ShiftH(out, ExtentOf(colon).Right - ExtentOf(out).Left);
    // Both parts are aligned while the inputs still stand alone, so the inputs' axis is the
    // reference for the whole list.
    AlignAxis(in, colon, s_);
    AlignAxis(in, out, s_);
    AppendBoxes(in, colon);
    AppendBoxes(in, out);
    WrapGroup(in);
    TBoxList call = LayoutNamedArguments(s_, name, std::move(in), 3, false);
    TBoxList head = SingleBox(s_, "Call  ", s_.BaseFontSize, 0);
    ShiftH(call, ExtentOf(head).Right - ExtentOf(call).Left);
    AlignAxis(call, head, s_);
    AppendBoxes(head, call);
    WrapGroup(head);
    return head;
}

// Works as RoutineCall does for a PROCEDURE, except that the module comes from the record's
// ModuleCall and not from the stack, where the output's number is on top of the inputs.
bool Walk::ModuleCall() {
    // The inputs, the output's number: one record per output, as a PROCEDURE's.
    const TModuleRecord* m = CalledModuleOf(e_);
    if (!m) return Fail(ErrMissingOperator);
    TEntry outputEntry;
    if (!Pop(outputEntry)) return false;
    const int32_t output = NumberOf(outputEntry);
    if (output < 1 || static_cast<int32_t>(stack_.size()) < m->NumInputs) return Fail(ErrSyntax);
    std::vector<TBoxList> inputs = PopLists(m->NumInputs);
    if (!CollectOutput(output, m->NumOutputs)) return true;
    Push(CallWithOutputs(MakeTextBox(s_, m->Name, s_.BaseFontSize, platform::tsBold), std::move(inputs),
                         m->NumOutputs, ModuleOutputSeparator(*m, s_.ListSeparator)));
    return true;
}

// Returns the finished boxes instead of pushing them. An empty list means that the call could not
// be shown, either because the links do not fit the module or because an argument failed, in which
// case ErrorCode is set.
TBoxList Walk::ModuleInstanceCall() {
    // The links "instance parameter = argument", inputs first, end with this record;
    // the others are not shown.
    const TModuleRecord* m = CalledModuleOf(e_);
    const TModuleRecord* owner = module_ ? module_ : MainModule;
    if (!m || !owner) return {};
    const std::size_t count = static_cast<std::size_t>(m->NumInputs + m->NumOutputs);
    std::vector<const TEquationRecord*> links;
    // Keeps a sliding window of the last count records up to this one. With two inputs and one
    // output the window holds three, so a fourth record pushes out the oldest.
    for (const TEquationRecord* e = pass_.CallLinks ? pass_.CallLinks : owner->FirstEquation; e; e = e->Next) {
        links.push_back(e);
        if (links.size() > count) links.erase(links.begin());
        if (e == &e_) break;
    }
    // Fails when the chain ends before reaching this record or holds too few records ahead of it.
    if (links.size() != count || links.back() != &e_) return {};
    std::vector<TBoxList> arguments;
    for (const TEquationRecord* link : links) {
        // The argument's code stands between the parameter and the equals sign.
        if (link->Tokens.size() < 3 || link->Tokens[0] != tkVariable || link->Tokens.back() != tkEquals) return {};
        // A separate walk over the link's own tokens keeps this walk's stack and position as they
        // are, while the pass is shared.
        Walk argument(s_, pass_, *link, routine_, module_);
        // Skips the variable token and its index word. The end given below leaves out the equals
        // sign, so of five tokens those at positions 2 and 3 are walked.
        argument.p_ = 2;
        argument.property_ = link->PropertyObjects;
        argument.Tokens(link->Tokens.size() - 1);
        // An argument has to leave exactly one entry. An error already set is kept, and a general
        // one is set only if there is none.
        if (ErrorCode != 0 || argument.stack_.size() != 1) {
            if (ErrorCode == 0) SetError(ErrMissingOperator);
            return {};
        }
        arguments.push_back(std::move(argument.stack_.back().Boxes));
    }
    // Inputs come first in the links, so everything from NumInputs on is an output. These are
    // moved out before the resize cuts them off.
    std::vector<TBoxList> outputs(std::make_move_iterator(arguments.begin() + m->NumInputs),
                                  std::make_move_iterator(arguments.end()));
    arguments.resize(static_cast<std::size_t>(m->NumInputs));
    return CallWithOutputs(MakeTextBox(s_, m->Name, s_.BaseFontSize, platform::tsBold), std::move(arguments),
                           m->NumOutputs, ModuleOutputSeparator(*m, s_.ListSeparator), std::move(outputs));
}

// A number is the pool index of a text, shown in quotes. Otherwise the boxes are moved out of the
// entry, which must not be drawn again.
TBoxList Walk::TextArgument(TEntry& t) const {
    if (t.IsNumber) return SingleBox(s_, QuotedText(GetPooledString(static_cast<int32_t>(t.Value))), s_.BaseFontSize, 0);
    return std::move(t.Boxes);
}

bool Walk::ExternalFunction() {
    // The routine's number, its text, the inputs and their count (the text counted).
    TEntry countEntry;
    if (!Pop(countEntry)) return false;
    const int32_t count = NumberOf(countEntry);
    // One entry more than the count is needed because the routine's number lies below the
    // arguments: a count of 3 takes four entries. This also means the Pop of the number cannot
    // find the stack empty.
    if (count < 1 || static_cast<std::size_t>(count) + 1 > stack_.size()) return Fail(ErrSyntax);
    std::vector<TEntry> args = PopEntries(count);
    TEntry numberEntry;
    Pop(numberEntry);
    const TExternalFunction* f = FindExternalFunctionNumber(NumberOf(numberEntry));
    std::vector<TBoxList> shown;
    // The number 0 stands for a call without a text.
    if (!(args[0].IsNumber && args[0].Value <= 0)) shown.push_back(TextArgument(args[0]));
    for (std::size_t i = 1; i < args.size(); ++i) shown.push_back(std::move(args[i].Boxes));
    Push(LayoutNamedArguments(s_, f ? f->UpperName : std::string("????"), JoinArguments(s_, std::move(shown)), 2,
                              false));
    return true;
}

// Only the first 30 characters of the name are compared, and the first record of Kind -1 with that
// name decides.
bool Walk::SuppliedText(const std::string& name) const {
    for (const TCallRecord* r = e_.CallRecords; r; r = r->Next)
        if (r->Kind == -1 && r->Name == name.substr(0, 30)) return !r->Items.empty() && r->Items.front() == -2;
    return false;
}

bool Walk::ExternalProcedure() {
    // The text, the inputs, their count (the text counted), the count of outputs, the
    // routine's number and this record's output.
    if (stack_.size() < 5) return Fail(ErrSyntax);
    TEntry outputEntry, numberEntry, outputsEntry, countEntry;
    Pop(outputEntry);
    Pop(numberEntry);
    Pop(outputsEntry);
    Pop(countEntry);
    const int32_t output = NumberOf(outputEntry);
    const int32_t outputs = NumberOf(outputsEntry);
    const int32_t count = NumberOf(countEntry);
    // Once the four numbers are popped, the stack must still hold all the arguments. With count at
    // least 1, args[0] exists below.
    if (output < 1 || outputs < output || count < 1 || static_cast<std::size_t>(count) > stack_.size())
        return Fail(ErrSyntax);
    // Taken off before CollectOutput empties the stack, though they are drawn only with the last
    // output.
    std::vector<TEntry> args = PopEntries(count);
    const TExternalProcedure* p = FindExternalProcedureNumber(NumberOf(numberEntry));
    if (!CollectOutput(output, outputs)) return true;
    std::vector<TBoxList> inputs;
    // The blank text the compiler supplies when the CALL names none is not the user's:
    // the call's record marks it with -2.
    if (!SuppliedText(p ? p->UpperName : std::string())) inputs.push_back(TextArgument(args[0]));
    for (std::size_t i = 1; i < args.size(); ++i) inputs.push_back(std::move(args[i].Boxes));
    Push(CallWithOutputs(MakeTextBox(s_, p ? p->UpperName : std::string("????"), s_.BaseFontSize, platform::tsBold),
                         std::move(inputs), outputs, " : "));
    return true;
}

}  // namespace qel::formatwalk
