/*
 * Holds the numbers going into and coming out of a property calculation against the fluid's
 * limits, and puts what it finds into a TStateCheck as an error or a warning. The calls follow the
 * calculation: CheckInputs first, which also empties the fluid's OutsideFitNote, then the
 * computation, then CheckResult, which picks up a note written meanwhile. CheckState looks at
 * inputs and results together and asks the fluid for a note on the combined state. The kind
 * letters decide which tests a number meets.
 */
#include "coldmere/StateChecks.h"
#include <cmath>
#include <cstdio>

namespace coldmere {

namespace {

struct TQuantity {
    const char* name;
    const char* symbol;
    const char* unit;
};

constexpr TQuantity Temperature{"temperature", "T", "K"};
constexpr TQuantity Pressure{"pressure", "P", "Pa"};
constexpr TQuantity Volume{"specific volume", "v", "m3/kg"};

// Upper and lower case share one entry, so a caller that treats saturation differently must still
// look at the letter itself. Null means the number is not checked.
const TQuantity* QuantityOf(char kind) {
    switch (kind) {
        case 'T':
        case 't': return &Temperature;
        case 'P':
        case 'p': return &Pressure;
        case 'V':
        case 'v': return &Volume;
        default: return nullptr;
    }
}

std::string Given(const TQuantity& q, double value) {
    return std::string(q.symbol) + " = " + NumberText(value) + " " + q.unit;
}

// The first warning stands; an error replaces any warning.
void Warn(TStateCheck& check, const std::string& text) {
    if (check.Warning.empty()) check.Warning = text;
}

void WarnOutsideTemperatures(TRefrigerant& fluid, double T, TStateCheck& check) {
    // Both limits count as inside. A NaN fails both comparisons and so is reported.
    if (T >= fluid.TMin() && T <= fluid.TMax()) return;
    Warn(check, fluid.RNumber() + " extrapolated: " + Given(Temperature, T) + " lies outside " +
                    NumberText(fluid.TMin()) + " K to " + NumberText(fluid.TMax()) +
                    " K, the range of its equations.");
}

void WarnAbovePressures(TRefrigerant& fluid, double P, TStateCheck& check) {
    if (!(P > fluid.PMax())) return;
    Warn(check, fluid.RNumber() + " extrapolated: " + Given(Pressure, P) + " lies above " +
                    NumberText(fluid.PMax()) + " Pa, the range of its equations.");
}

// The highest saturation pressure: the critical pressure, or the curve's own value at
// the critical temperature where it lies higher (a blend's bubble curve may).
double HighestSaturationPressure(TRefrigerant& fluid) {
    // Starts from the critical pressure, so a curve value that is not finite or lies lower leaves
    // the limit where it was.
    double highest = fluid.Pck();
    for (double P : {fluid.PDewT(fluid.Tck()), fluid.PBubT(fluid.Tck())})
        if (std::isfinite(P) && P > highest) highest = P;
    return highest;
}

}  // namespace

std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

void CheckInputs(TRefrigerant& fluid, const char* kinds, const double* inputs, int count, TStateCheck& check) {
    // A note left by an earlier calculation would otherwise be reported by CheckResult as if it
    // belonged to this one.
    fluid.OutsideFitNote.clear();
    for (int i = 0; i < count && kinds[i] != '\0'; ++i) {
        const char kind = kinds[i];
        const TQuantity* q = QuantityOf(kind);
        if (!q) continue;
        const double value = inputs[i];
        // Written as a negation so that NaN is refused along with zero and negative values.
        if (!(value > 0)) {
            check.Error = std::string("the ") + q->name + " must be above 0 " + q->unit + " (" + NumberText(value) +
                          " " + q->unit + " given).";
            return;
        }
        if (kind == 't' && value > fluid.Tck()) {
            check.Error = fluid.RNumber() + " has no saturation state above its critical temperature " +
                          NumberText(fluid.Tck()) + " K (" + Given(Temperature, value) + ").";
            return;
        }
        // The saturation curve is evaluated only for a pressure already above Pck. With Pck at 4.0
        // MPa and the curve reaching 4.1 MPa, 4.05 MPa passes and 4.2 MPa is refused.
        if (kind == 'p' && value > fluid.Pck()) {
            double highest = fluid.Pck();
            try {
                highest = HighestSaturationPressure(fluid);
            } catch (...) {
                // The critical pressure alone then.
            }
            if (value > highest) {
                check.Error = fluid.RNumber() + " has no saturation state above its critical pressure " +
                              NumberText(fluid.Pck()) + " Pa (" + Given(Pressure, value) + ").";
                return;
            }
        }
        if (kind == 'T' || kind == 't') WarnOutsideTemperatures(fluid, value, check);
        if (kind == 'P' || kind == 'p') WarnAbovePressures(fluid, value, check);
    }
}

void CheckResult(TRefrigerant& fluid, char kind, double value, TStateCheck& check) {
    // Comes before the range warnings below, so the fit note is the one kept when both apply. A
    // failed result gets no warning.
    if (!fluid.OutsideFitNote.empty() && value != ErrorValue) Warn(check, fluid.OutsideFitNote);
    fluid.OutsideFitNote.clear();
    const TQuantity* q = QuantityOf(kind);
    if (!q || value == ErrorValue) return;
    if (!(value > 0)) {
        check.Error = fluid.RNumber() + " gives no positive " + q->name + " for these inputs (" +
                      NumberText(value) + " " + q->unit + "): the state lies outside its equations.";
        return;
    }
    if (kind == 'T' || kind == 't') WarnOutsideTemperatures(fluid, value, check);
    // A pressure found from a volume far below the liquid's lies beyond the equations.
    if (kind == 'P' || kind == 'p') WarnAbovePressures(fluid, value, check);
}

void CheckState(TRefrigerant& fluid, const char* kinds, const double* inputs, int count, const char* resultKinds,
                const double* results, int resultCount, TStateCheck& check) {
    double T = NAN, P = NAN, V = NAN;
    bool saturated = false;
    auto see = [&](char kind, double value) {
        double* slot = nullptr;
        switch (kind) {
            case 'T':
            case 't': slot = &T; break;
            case 'P':
            case 'p': slot = &P; break;
            case 'V':
            case 'v': slot = &V; break;
            default: return;
        }
        // The first usable value of each quantity stays. Inputs are seen before results, so an
        // input wins over a result of the same quantity.
        if (!std::isnan(*slot) || value == ErrorValue) return;
        *slot = value;
        // Reached only when the value filled its slot: a 't' that follows a 'T' does not mark the
        // state as saturated.
        saturated = saturated || kind == 't' || kind == 'p' || kind == 'v';
    };
    for (int i = 0; i < count && kinds[i] != '\0'; ++i) see(kinds[i], inputs[i]);
    for (int i = 0; i < resultCount && resultKinds[i] != '\0'; ++i) see(resultKinds[i], results[i]);
    try {
        // A quantity that was not among the inputs or results is passed as NaN.
        const std::string note = fluid.StateNote(T, P, V, saturated);
        if (!note.empty()) Warn(check, note);
    } catch (...) {
        // A state the note cannot place gets none.
    }
}

}  // namespace coldmere
