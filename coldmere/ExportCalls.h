// What every exported function and procedure does around its fluid operation: the
// help call, selecting the fluid named in S, reading and checking the input nodes
// and the state they describe (StateChecks.h), and, when a result is ErrorValue, a
// short text in S saying which routine failed for which fluid and why (the host then
// stops with that text instead of solving on with -1.1E38). A value computed outside
// the range of the fluid's equations stands, with a text in S that begins with
// QelWarningPrefix: the host shows it as a warning. Nothing thrown leaves through
// here.
#pragma once
#include <cstdint>
#include <string>
#include "coldmere/RefrigerantWrapper.h"
#include "core/model/ExternalRoutineInterface.h"

// Only what is marked so leaves the library; everything else is hidden.
#define COLDMERE_EXPORT extern "C" __attribute__((visibility("default")))

namespace coldmere {

using qel::TExternalArgNode;

// How a routine takes inputs beyond its required ones.
enum class TInputRule {
    Fixed,     // reads what it needs, ignores further nodes
    OneGuess,  // one optional guess, used only with exactly one node more
    Counted,   // Required to Largest inputs; more is an error
};

inline constexpr int MaxInputs = TComponentVector::Size;

struct TInputs {
    double Values[MaxInputs] = {};
    int Count = 0;  // nodes taken (Fixed: the required ones)
    double operator[](int i) const { return Values[i]; }
    // The i-th input (0-based) if the call gave it, else the value that means "none".
    double Optional(int i, double none = -1) const { return i < Count ? Values[i] : none; }
};

// A whole number as text.
std::string DecimalText(int value);

// A phase selector given as a number: rounded, halves to even; false outside a byte.
bool PhaseSelector(double value, uint8_t& selector);

// An exported function: its name, help text, inputs, what its inputs and result
// stand for (kind letters of StateChecks.h) and the fluid operation.
struct TFunctionSpec {
    const char* Name;
    const char* Help;
    int Required;
    int Largest;
    TInputRule Rule;
    const char* Kinds;
    char Result;
    double (*Compute)(TRefrigerant& fluid, const TInputs& in);
};

// Sizes that follow the current fluid.
inline constexpr int PerComponent = -1;

// An exported procedure. Required, Largest and Outputs may be PerComponent: such
// a procedure takes exactly as many values as the fluid has components. Results
// holds the kind of each output.
struct TProcedureSpec {
    const char* Name;
    const char* Help;
    int Required;
    int Largest;
    TInputRule Rule;
    int Outputs;
    const char* Kinds;
    const char* Results;
    void (*Compute)(TRefrigerantWrapper& wrapper, TRefrigerant& fluid, const TInputs& in, double* out);
};

class TExportCall {
public:
    TExportCall(const char* name, unsigned char* text, int32_t high) : name_(name), text_(text), high_(high) {}

    // Writes the text into S, cut to High characters and to 255; nothing for a
    // null S or High below 0.
    void WriteText(const std::string& message) const;
    // The text S holds (empty for a null S).
    std::string ReadText() const;

    // Selects the fluid S names; an unknown name writes its text and gives null.
    TRefrigerantWrapper* Select();
    // Reads the inputs by the rule; a missing, surplus or non-finite input writes
    // its text and gives false.
    bool ReadInputs(TExternalArgNode* inputs, int required, int largest, TInputRule rule, TInputs& out);
    // The text for the wrapper's last failure, if there was one.
    void ReportFailure(const TRefrigerantWrapper& wrapper);
    // "<routine>: <what>"
    void Fail(const std::string& what) const;
    // QelWarningPrefix, then "<routine>: <what>".
    void Warn(const std::string& what) const;

private:
    const char* name_;
    unsigned char* text_;
    int32_t high_;
};

// The tables of the exports, in the order of the name lists.
const TFunctionSpec* FunctionSpecs(int& count);
const TProcedureSpec* ProcedureSpecs(int& count);
const TFunctionSpec& FindFunction(const char* name);
const TProcedureSpec& FindProcedure(const char* name);

// The whole call of a function or procedure export; nothing thrown leaves it.
long double RunFunction(const TFunctionSpec& spec, unsigned char* text, int32_t high, int32_t mode,
                        TExternalArgNode* inputs);
void RunProcedure(const TProcedureSpec& spec, unsigned char* text, int32_t high, int32_t mode,
                  TExternalArgNode* inputs, TExternalArgNode* outputs);

}  // namespace coldmere
