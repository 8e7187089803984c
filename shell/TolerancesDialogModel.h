// The stop criteria of the Newton solver and the step control of INTEGRAL (Options >
// Tolerances) apart from any widget: the entries shown from the settings, their
// reading back in the dialog's order, OK, Store and Cancel, and the recorded line.
#pragma once
#include <cstdint>
#include <string>
#include "core/settings/Settings.h"

namespace qel {

// The ranges of the step spins.
inline constexpr int32_t FixedStepsLow = 10, FixedStepsHigh = 1000;
inline constexpr int32_t IntervalLow = 1, IntervalHigh = 24;
inline constexpr int32_t MinStepsLow = 5, MinStepsHigh = 1000;
inline constexpr int32_t MaxStepsLow = 50, MaxStepsHigh = 10000;

// What the dialog's controls hold.
struct ToleranceEntries {
    std::string iterations, relResidual, varChange, elapsed;
    bool fixed = false;  // "Use fixed step size with", else "Vary step at intervals of "
    int32_t fixedSteps = 50, interval = 5, minSteps = 5, maxSteps = 1000;
    std::string halve = "1e-4", increase = "1e-6";
};

// The control a reading stopped at (None: everything read).
enum class ToleranceEntry { None, Iterations, RelResidual, VarChange, Elapsed, MaxSteps, Halve, Increase };

// The numbers of steps shown for the stored step fractions, within the spins' ranges.
int32_t FixedStepsShown(Extended fixedStep);
int32_t MinStepsShown(Extended largestStep);
// Twice the minimum when the stored maximum is below it.
int32_t MaxStepsShown(Extended smallestStep, int32_t minSteps);

// "StopCrit  It=100  Time=3600  Res= 1.0E-0006  Var= 1.0E-0009": the tolerances in
// scientific notation in a field of at least 9, with as many digits as it takes to
// read back the same value.
std::string StopCritMacroLine(const TStopCriteria& s);

// The page shown at the next opening while the program runs (0 Stop Criteria, 1 Integration).
extern int32_t TolerancesPage;

class TolerancesDialogModel {
public:
    // Keeps the document's stop criteria for Cancel.
    TolerancesDialogModel();
    // The entries of the current settings.
    ToleranceEntries Entries() const;

    // Reads the entries in order into StopCriteria and, when all read,
    // IntegrationSettings. The first that does not read, or holds a value the solver
    // cannot work with, stops it with the error beep; the stop criteria read before
    // it keep their new values until Cancel.
    ToleranceEntry Read(const ToleranceEntries& e);
    // OK: the next Solve compiles again and the document counts as changed, whether or
    // not everything read; the line is recorded when it did.
    ToleranceEntry Ok(const ToleranceEntries& e);
    // Store: as OK, then the stop criteria and integration steps become the defaults
    // and QEL.DFT is rewritten; nothing else in it changes. written is false when the
    // file could not be written (the message shown): the defaults stay as they were.
    ToleranceEntry Store(const ToleranceEntries& e, bool& written);
    // Cancel: the stop criteria taken at the start come back.
    void Cancel();

private:
    TStopCriteria saved_;
};

}  // namespace qel
