// An error returned by value, and a value or the error that took its place. Code below
// a command returns a TFault instead of setting the global error code; the routine
// whose callers read the global (the property function the interpreter runs, the
// table command the shell runs) raises it there, once.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace qel {

struct TEquationRecord;

// The message that describes an error, the texts of its %%1..%%4 and the equation it
// belongs to (nullptr when the error belongs to none, or the caller knows it).
struct TFault {
    int32_t Id = 0;
    std::vector<std::string> Params;
    TEquationRecord* Equation = nullptr;

    explicit TFault(int32_t id, std::initializer_list<std::string> params = {}, TEquationRecord* equation = nullptr)
        : Id(id), Params(params), Equation(equation) {}
};

// Puts the fault in the global error state: its parameters in MessageParams (from %%1;
// the others stay as they were), its id as the error code with the message filled in
// in MessageText, and its equation, when it names one, in ErrorEquation.
void RaiseFault(const TFault& fault);

// The fault's message filled in from its own parameters (each cut to 120 characters,
// as in the global): what a box shows of it, without the global error state.
std::string FaultText(const TFault& fault);

// A value, or the fault that took its place.
template <class T>
class TOutcome {
public:
    TOutcome(T value) : state_(std::move(value)) {}
    TOutcome(TFault fault) : state_(std::move(fault)) {}

    bool Ok() const { return state_.index() == 0; }
    // The value; only when Ok().
    const T& Value() const { return std::get<0>(state_); }
    // The fault; only when not Ok().
    const TFault& Fault() const { return std::get<1>(state_); }

    // At the routine whose callers read the global: the value, or failure with the
    // fault raised. It takes the outcome, so one fault is raised once.
    T ValueOrRaise(T failure) && {
        if (Ok()) return std::get<0>(std::move(state_));
        RaiseFault(Fault());
        return failure;
    }

private:
    std::variant<T, TFault> state_;
};

// Raises the fault, when there is one, and says whether there was none: for a routine
// whose callers read the global and that returns only whether it succeeded.
inline bool RaiseIfFault(const std::optional<TFault>& fault) {
    if (!fault) return true;
    RaiseFault(*fault);
    return false;
}

}  // namespace qel
