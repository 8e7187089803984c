/*
 * Makes property objects by substance index, and swaps one object in an equation's chain for
 * another when a substance name is given. Both paths go through the builder held in
 * InstalledBuilder, so it must be installed before an index above 0 can succeed. Failures are
 * reported through the shared ErrorCode, which is also read to tell a finished object from one
 * whose constructor failed.
 */
#include "core/functions/FluidFactory.h"

#include "core/base/ProgramHooks.h"
#include "core/errors/ErrorState.h"
#include "core/functions/Substances.h"
#include "core/text/StringPool.h"
#include "core/text/TextCase.h"

namespace qel {

namespace {

TFluidObjectBuilder InstalledBuilder = nullptr;

// The comma expression yields true after the call, so the slot is registered during static
// initialisation.
const bool builderSlotRegistered = (RegisterPlainHookSlot("FluidObjectBuilder", InstalledBuilder), true);

void FailUnknownSubstance(const std::string& name) {
    SetMessageParam(1, name);
    SetError(ErrUnknownSubstance);
}

}  // namespace

void InstallFluidObjectBuilder(TFluidObjectBuilder builder) { InstalledBuilder = builder; }

std::unique_ptr<TFluidObject> MakeFluidObject(int32_t index) {
    std::unique_ptr<TFluidObject> object;
    if (index >= 0 && index <= MaxSubstanceIndex) {
        if (InstalledBuilder) {
            object = InstalledBuilder(index);
        } else if (index == 0) {
            object.reset(TFluidObject::InitFluidObject());
        }
    }
    if (!object) {
        // A user fluid whose file cannot be read keeps the reader's message.
        if (ErrorCode > 0) return nullptr;
        // The range test comes first because it guards the table access: index 141 is reported as
        // the text "141".
        bool named = index >= 0 && index <= MaxSubstanceIndex && !Substances[index].Name.empty();
        FailUnknownSubstance(named ? Substances[index].Name : std::to_string(index));
        return nullptr;
    }
    object->FluidIndex = index;
    object->Next = nullptr;
    return object;
}

// The caller owns the result; the pointer held before is overwritten, not freed.
void CreateFluidObject(int32_t index, TFluidObject*& object) { object = MakeFluidObject(index).release(); }

void ChangeFluidObject(int32_t nameIndex, TFluidObject*& chain, TFluidObject*& object) {
    const std::string name = UpperCaseAscii(GetPooledString(nameIndex));
    // DEFER (0) names no substance.
    const int32_t index = FindSubstance(name);
    if (index <= 0) {
        FailUnknownSubstance(name);
        return;
    }
    std::unique_ptr<TFluidObject> replacement = MakeFluidObject(index);
    if (!replacement) {
        FailUnknownSubstance(name);
        return;
    }
    // A half-built object (its file could not be read) must not stand in the chain
    // under the new name: the next evaluation would take it for a good one.
    if (ErrorCode > 0) return;
    TFluidObject* old = object;
    replacement->PropertyCode = old->PropertyCode;
    replacement->NumInputs = old->NumInputs;
    replacement->InputKinds = old->InputKinds;
    replacement->Checking = old->Checking;
    replacement->Next = old->Next;
    replacement->FluidNameIndex = nameIndex;
    replacement->FluidIndex = index;

    // link addresses the pointer that leads to old, either chain or a predecessor's Next, so the
    // head needs no special case and link outlives old.
    TFluidObject** link = &chain;
    while (*link && *link != old) link = &(*link)->Next;
    if (!*link) {
        SetError(ErrPropertyAllocation);
        return;
    }
    *link = replacement.release();
    old->Done();
    delete old;
    object = *link;
}

}  // namespace qel
