#include "core/base/ProgramHooks.h"

namespace qel {
namespace {

// Never destroyed: hooks register while globals are being made, in any order, and
// the list must outlive every one of them.
std::vector<THookSlot>& Slots() {
    static auto* slots = new std::vector<THookSlot>();
    return *slots;
}

}  // namespace

void RegisterHookSlot(std::string name, std::function<bool()> filled, std::function<void()> reset,
                      bool desktopOnly) {
    Slots().push_back(THookSlot{std::move(name), std::move(filled), std::move(reset), desktopOnly});
}

const std::vector<THookSlot>& HookSlots() { return Slots(); }

namespace {

std::vector<std::string> EmptyOf(bool withDesktop) {
    std::vector<std::string> empty;
    for (const THookSlot& slot : Slots())
        if ((withDesktop || !slot.DesktopOnly) && !slot.Filled()) empty.push_back(slot.Name);
    return empty;
}

}  // namespace

std::vector<std::string> EmptyHookSlots() { return EmptyOf(true); }

std::vector<std::string> EmptyHookSlotsWithoutDisplay() { return EmptyOf(false); }

void ClearHookSlots() {
    for (const THookSlot& slot : Slots()) slot.Reset();
}

}  // namespace qel
