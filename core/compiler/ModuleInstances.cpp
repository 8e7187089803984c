// CALL of a MODULE. From the main program each CALL makes an instance: the module's
// used variables and equations are copied into the main program under the prefix
// "@m\n." (m the module's index, n the number of the call), and link equations tie
// the instance's parameters to the call's arguments, so that the instance is solved
// together with the main program. A call from inside a module or routine, or of a
// module that has integrals, is instead one equation per output that evaluates the
// module as a function of its inputs.
#include <map>
#include <utility>
#include <string>
#include <vector>
#include "core/base/RunState.h"
#include "core/compiler/CallArguments.h"
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/compiler/ProcedureCalls.h"
#include "core/errors/ErrorState.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/FluidObject.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

TModuleRecord* FindCalledModule(const std::string& upperName) {
    for (std::size_t i = 1; i < ModuleList.size(); ++i) {
        TModuleRecord* m = ModuleList[i];
        if (m && m != MainModule && (m->IsDefined || m->IsLibrary) && m->UpperName == upperName) return m;
    }
    return nullptr;
}

// The call's arguments, inputs first; false with 183 or 184 when they do not match
// the module's header.
bool SplitModuleArguments(const TModuleRecord& module, const std::string& arguments, std::vector<std::string>& all) {
    const std::size_t colon = FindOutputColon(arguments);
    if (module.HeaderHasColon && colon == std::string::npos) {
        SetError(ErrModuleCallColon);
        return false;
    }
    std::vector<std::string> inputs = ExpandedCallArguments(arguments.substr(0, colon));
    std::vector<std::string> outputs;
    if (colon != std::string::npos) outputs = ExpandedCallArguments(arguments.substr(colon + 1));
    if (ErrorCode > 0) return false;
    // Without a colon in the header the first arguments are the inputs, whatever the
    // call writes.
    const bool countsDiffer =
        module.HeaderHasColon
            ? static_cast<int32_t>(inputs.size()) != module.NumInputs ||
                  static_cast<int32_t>(outputs.size()) != module.NumOutputs
            : static_cast<int32_t>(inputs.size() + outputs.size()) != module.NumInputs + module.NumOutputs;
    if (countsDiffer) {
        SetError(ErrModuleArgumentCount);
        return false;
    }
    all = std::move(inputs);
    all.insert(all.end(), outputs.begin(), outputs.end());
    return true;
}

// The module as a function of its inputs: output k = name(inputs, k) per output.
void CompileModuleFunctionCall(TModuleRecord& module, const std::vector<std::string>& arguments, int32_t maxLen,
                               const TStatementContext& context) {
    TCompileContext& compile = CurrentCompile();
    module.IsUsed = 1;
    module.IsInstanced = 0;
    module.CallerIndex = CurrentModule ? CurrentModule->Index : 0;
    // The solver analyses and solves the module on its own: it needs its structure.
    if (module.RowHeads.empty()) {
        module.RowHeads.assign(static_cast<std::size_t>(MaxVariablesPerModule) + 1, 0);
        module.ColumnHeads.assign(static_cast<std::size_t>(MaxVariablesPerModule) + 1, 0);
    }
    std::string inputs;
    for (int32_t k = 0; k < module.NumInputs; ++k) inputs += arguments[static_cast<std::size_t>(k)] + ListSeparator;
    const std::string assign = CurrentRoutine > 0 ? ":=" : "=";
    TEquationRecord* last = nullptr;
    for (int32_t k = 1; k <= module.NumOutputs; ++k) {
        const std::string& output = arguments[static_cast<std::size_t>(module.NumInputs + k - 1)];
        last = CompileGeneratedEquation(output + assign + module.Name + "(" + inputs + std::to_string(k) + ")", maxLen,
                                        context, k == 1);
        if (!last) return;
    }
    TCallRecord* pending = nullptr;
    TCallRecord* record = NewCallRecord(-20, module.Name, pending);
    if (!record) return;
    record->Counts = {module.NumInputs, module.NumOutputs, module.NumInputs + module.NumOutputs};
    for (int32_t k = 0; k < module.NumInputs + module.NumOutputs; ++k) AppendCallItem(record, 0);
    record->Next = nullptr;
    compile.CurrentEquation = last;
    ChainCallRecord(record);
}

// One instance: the module's variables and equations in the main program.
class ModuleInstance {
public:
    ModuleInstance(TModuleRecord& module, int32_t maxLen, const TStatementContext& context)
        : module_(module), maxLen_(maxLen), context_(context) {}

    void Build(const std::vector<std::string>& arguments) {
        module_.IsUsed = 1;
        module_.IsInstanced = 1;
        module_.CallerIndex = MainModule->Index;
        module_.NumCalls = static_cast<int16_t>(module_.NumCalls + 1);
        module_.StringList.push_back("CALL " + module_.Name);
        tag_ = "@" + std::to_string(module_.Index) + "\\" + std::to_string(module_.NumCalls);
        // Names that begin with "@" are the instances' own: allowed only here.
        const uint8_t instanceNames = CurrentCompile().InstanceNames;
        CurrentCompile().InstanceNames = 1;
        // No equation is being compiled while the variables are made.
        TEquationRecord* const current = CurrentCompile().CurrentEquation;
        CurrentCompile().CurrentEquation = nullptr;
        MakeVariables();
        CurrentCompile().CurrentEquation = current;
        for (std::size_t i = 0; i < commonLinks_.size() && ErrorCode <= 0; ++i)
            LinkToMain(commonLinks_[i].first, commonLinks_[i].second);
        if (ErrorCode <= 0) LinkArguments(arguments);
        CurrentCompile().InstanceNames = instanceNames;
        if (ErrorCode <= 0) CopyEquations();
    }

private:
    std::string InstanceName(const TVariableRecord& v) const { return tag_ + "." + v.Name; }

    int32_t InstanceOf(int32_t moduleIndex) const {
        const auto found = instances_.find(moduleIndex);
        return found == instances_.end() ? 0 : found->second;
    }

    // An instance variable for each module variable that an equation uses or that is
    // tied to a main-program variable, with the module variable's settings.
    void MakeVariables() {
        std::map<std::string, int32_t> madeBy;  // upper-case instance name -> module index
        for (int32_t i = 1; i <= module_.NumVariables && ErrorCode <= 0; ++i) {
            const TVariableRecord* v = VariableAt(module_, i);
            if (!v || (v->SolvePos == 0 && v->MainVar <= 0)) continue;
            const std::string name = InstanceName(*v);
            // A name too long for the table would be cut and could merge with another
            // instance variable: refused instead.
            if (name.size() > MaxNameLength) {
                SetMessageParam(1, v->Name);
                SetError(ErrNameTooLong);
                return;
            }
            const int32_t index = FindOrAddVariable(name, context_.TextStart);
            if (ErrorCode > 0 || index == 0) return;
            instances_[i] = index;
            madeBy[NameToUpper(name)] = i;
            TVariableRecord* w = VariableAt(MainModule, index);
            w->Value = v->Value;
            w->Guess = v->Guess;
            w->Lower = v->Lower;
            w->Upper = v->Upper;
            w->Units = v->Units;
            w->Format = v->Format;
            w->UnitsPending = 0;
            w->Listed = v->Listed;
            if (v->MainVar > 0 && v->MainVar <= MainModule->NumVariables) commonLinks_.emplace_back(name, v->MainVar);
        }
        // The variables a guess or bound is taken from become their instances.
        for (const auto& [moduleIndex, instanceIndex] : instances_) {
            const TVariableRecord* v = VariableAt(module_, moduleIndex);
            TVariableRecord* w = VariableAt(MainModule, instanceIndex);
            w->GuessVar = static_cast<int16_t>(InstanceOf(v->GuessVar));
            w->LowerVar = static_cast<int16_t>(InstanceOf(v->LowerVar));
            w->UpperVar = static_cast<int16_t>(InstanceOf(v->UpperVar));
        }
    }

    // A $COMMON variable: instance = the main program's variable.
    void LinkToMain(const std::string& instanceName, int32_t mainIndex) {
        const TVariableRecord* mainVariable = VariableAt(MainModule, mainIndex);
        if (!mainVariable) return;
        MarkLink(CompileGeneratedEquation(instanceName + "=" + mainVariable->Name, maxLen_, context_, false));
    }

    void MarkLink(TEquationRecord* e) {
        if (!e) return;
        e->FromInclude = 1;
        lastLink_ = e;
    }

    // instance(k) = argument k, inputs first; the last carries the call record.
    void LinkArguments(const std::vector<std::string>& arguments) {
        const int32_t count = module_.NumInputs + module_.NumOutputs;
        for (int32_t k = 1; k <= count && ErrorCode <= 0; ++k) {
            const int32_t parameter = module_.ParameterVars[static_cast<std::size_t>(k)];
            const TVariableRecord* v = VariableAt(module_, parameter);
            const int32_t instance = InstanceOf(parameter);
            if (!v || instance == 0) {
                SetError(ErrModuleArgumentCount);
                return;
            }
            TEquationRecord* e = CompileGeneratedEquation(
                InstanceName(*v) + "=" + arguments[static_cast<std::size_t>(k - 1)], maxLen_, context_, k == 1);
            if (!e) return;
            MarkLink(e);
        }
        if (!lastLink_ || ErrorCode > 0) return;
        lastLink_->FromInclude = 0;
        lastLink_->ModuleCall = -module_.Index;
        TCallRecord* pending = nullptr;
        TCallRecord* record = NewCallRecord(-20, module_.Name, pending);
        if (!record) return;
        record->Counts = {module_.NumInputs, module_.NumOutputs, count};
        for (int32_t k = 0; k < count; ++k) AppendCallItem(record, 0);
        record->Next = nullptr;
        CurrentCompile().CurrentEquation = lastLink_;
        ChainCallRecord(record);
    }

    static TCallRecord* CopyCallChain(const TCallRecord* from) {
        TCallRecord* head = nullptr;
        TCallRecord** tail = &head;
        for (; from; from = from->Next) {
            auto* copy = new TCallRecord(*from);
            copy->Next = nullptr;
            *tail = copy;
            tail = &copy->Next;
        }
        return head;
    }

    // Each property object anew for the same substance, with every field of the
    // call's object: a gas's constructor leaves Checking set for the compiler's trial
    // call, and a copy left so would answer every evaluation with its placeholder.
    static TFluidObject* CopyPropertyObjects(const TFluidObject* from) {
        TFluidObject* head = nullptr;
        TFluidObject** tail = &head;
        for (; from && ErrorCode <= 0; from = from->Next) {
            TFluidObject* copy = nullptr;
            CreateFluidObject(from->FluidIndex, copy);
            if (ErrorCode < 0) ErrorCode = 0;  // the warning was given with the module
            if (!copy) break;
            copy->PropertyCode = from->PropertyCode;
            copy->FluidNameIndex = from->FluidNameIndex;
            copy->Checking = from->Checking;
            copy->NumInputs = from->NumInputs;
            copy->InputKinds = from->InputKinds;
            copy->Next = nullptr;
            *tail = copy;
            tail = &copy->Next;
        }
        return head;
    }

    // The module's equations, their code copied with every variable operand naming
    // the instance variable.
    void CopyEquations() {
        TCompileContext& compile = CurrentCompile();
        for (const TEquationRecord* source = module_.FirstEquation; source && ErrorCode <= 0; source = source->Next) {
            // Never the code of an earlier compile: the instance's variables are
            // those of this one.
            TEquationRecord* reusable = compile.ReusableEquations;
            compile.ReusableEquations = nullptr;
            NewEquation(tag_ + ": " + source->Text, context_.Line);
            compile.ReusableEquations = reusable;
            TEquationRecord* e = compile.CurrentEquation;
            if (ErrorCode > 0 || !e) return;
            e->Text = tag_ + ": " + source->Text;
            e->Constants = source->Constants;
            e->ConstantCapacity = source->ConstantCapacity;
            e->StringConstants = source->StringConstants;
            e->StringConstantCapacity = source->StringConstantCapacity;
            e->Tokens = source->Tokens;
            e->TokenCapacity = source->TokenCapacity;
            for (std::size_t p = 0; p < e->Tokens.size(); p += OperandHasWord(e->Tokens[p]) ? 2 : 1) {
                const TTokenCode c = e->Tokens[p];
                if ((c == tkVariable || c == tkImaginaryPart) && p + 1 < e->Tokens.size())
                    e->Tokens[p + 1] = InstanceOf(e->Tokens[p + 1]);
            }
            e->CallRecords = CopyCallChain(source->CallRecords);
            e->ListRecords = CopyCallChain(source->ListRecords);
            e->PropertyObjects = CopyPropertyObjects(source->PropertyObjects);
            e->SingleUnknown = 0;
            e->PartKind = 2;
            e->FromInclude = 1;
            e->ModuleCall = source->ModuleCall;
            e->RealPartTarget = source->RealPartTarget;
            e->ImagPartTarget = source->ImagPartTarget;
            if (!compile.CompileWithoutReuse) ++MainModule->NumEquations;
        }
    }

    TModuleRecord& module_;
    int32_t maxLen_;
    const TStatementContext& context_;
    std::string tag_;
    std::map<int32_t, int32_t> instances_;  // module variable -> instance variable
    std::vector<std::pair<std::string, int32_t>> commonLinks_;  // instance name, main variable
    TEquationRecord* lastLink_ = nullptr;
};

}  // namespace

bool CompileModuleCallStatement(const std::string& name, const std::string& arguments, int32_t maxLen,
                                const TStatementContext& context) {
    TModuleRecord* module = FindCalledModule(NameToUpper(name));
    if (!module) return false;
    if (module == CurrentModule) {
        SetError(ErrRecursion);
        return true;
    }
    std::vector<std::string> all;
    if (!SplitModuleArguments(*module, arguments, all)) return true;
    AdjustNameCase(name, module->Name, context.TextStart, NameKindFunction);
    const bool fromMain = CurrentModule == MainModule && CurrentRoutine == 0;
    if (!fromMain || module->NumIntegrals > 0) {
        CompileModuleFunctionCall(*module, all, maxLen, context);
        return true;
    }
    if (MainModule->ComplexMode) {
        SetError(ErrModuleComplexMode);
        return true;
    }
    ModuleInstance(*module, maxLen, context).Build(all);
    return true;
}

}  // namespace qel
