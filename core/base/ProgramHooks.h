// The places where code of a lower layer calls up into a higher one: the compiler
// into the solver or a window, the solver into a window or a table. Code within one
// library calls its own functions directly; only such an upward call goes through a
// hook. Each hook is a named slot that registers itself, so that the program's
// start-up can be checked to have filled every one, and a test can put every one
// back to its start value in one call.
#pragma once
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace qel {

// One registered slot: its name, whether something is installed in it, and how it
// goes back to its start value.
struct THookSlot {
    std::string Name;
    std::function<bool()> Filled;
    std::function<void()> Reset;
    // Only the desktop fills it (its windows, menus and buttons have no counterpart
    // in a session without a display); the callers do without it there.
    bool DesktopOnly = false;
};

// Adds a slot. A THook registers itself; a slot of another form (a service
// interface, a record of function pointers) is registered by the code that owns it.
void RegisterHookSlot(std::string name, std::function<bool()> filled, std::function<void()> reset,
                      bool desktopOnly = false);
// Registers a slot of another form that holds one function or one object (a function
// pointer, a std::function member of a record, a pointer): filled when set, emptied by
// the reset. The slot must outlive the program (a global).
template <class Slot>
void RegisterPlainHookSlot(const char* name, Slot& slot, bool desktopOnly = false) {
    RegisterHookSlot(name, [&slot] { return static_cast<bool>(slot); }, [&slot] { slot = nullptr; }, desktopOnly);
}
// The same for a slot that only the desktop fills.
template <class Slot>
void RegisterDesktopHookSlot(const char* name, Slot& slot) {
    RegisterPlainHookSlot(name, slot, true);
}
// Every slot registered so far, in registration order.
const std::vector<THookSlot>& HookSlots();
// The names of the slots with nothing installed.
std::vector<std::string> EmptyHookSlots();
// The same, leaving out the slots that only the desktop fills.
std::vector<std::string> EmptyHookSlotsWithoutDisplay();
// Every slot back to its start value: the state before any start-up installed
// anything.
void ClearHookSlots();

template <class Signature>
class THook;

// A hook: a global slot holding one function. Assigning replaces what was there
// (an installer never keeps and calls the previous function). Only globals are hooks:
// the slot registers its own address.
template <class R, class... A>
class THook<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    // start: the value the slot has before start-up and after ClearHookSlots (empty:
    // nothing installed).
    explicit THook(const char* name, Function start = {}) : start_(std::move(start)), current_(start_) {
        RegisterHookSlot(name, [this] { return static_cast<bool>(current_); }, [this] { Reset(); });
    }
    THook(const THook&) = delete;
    THook& operator=(const THook&) = delete;

    template <class F>
        requires(!std::same_as<std::remove_cvref_t<F>, THook> && std::constructible_from<Function, F>)
    THook& operator=(F&& function) {
        current_ = Function(std::forward<F>(function));
        return *this;
    }

    // Back to the start value.
    void Reset() { current_ = start_; }

    explicit operator bool() const { return static_cast<bool>(current_); }
    R operator()(A... arguments) const { return current_(std::forward<A>(arguments)...); }

private:
    Function start_;
    Function current_;
};

}  // namespace qel
