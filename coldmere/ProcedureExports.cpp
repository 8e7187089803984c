// The 18 procedures of the library: compositions, the reference state, the
// inversions with several outputs and the two literature references.
#include <algorithm>
#include <cmath>
#include <cstring>
#include "coldmere/ExportCalls.h"
#include "coldmere/IsobarState.h"
#include "coldmere/LibraryState.h"
#include "coldmere/StateChecks.h"
#include "coldmere/StatePhase.h"
#include "coldmere/fluids/CRefProp.h"

namespace coldmere {

namespace {

using TGetComponentsConst = void (TRefrigerantWrapper::*)(TComponentVector&) const;
using TSetComponents = void (TRefrigerantWrapper::*)(const TComponentVector&);

// Held to 1 to Size because the result bounds loops over fixed arrays: a fluid that reports 0
// components is treated as having 1.
int ComponentCount(TRefrigerant& fluid) { return std::clamp(fluid.NumComponents(), 1, TComponentVector::Size); }

// The getter fills a whole vector, and only the current fluid's components are copied out. The
// vector counts from 1 and the outputs from 0, so out[0] takes values[1].
template <class TGet>
void GetComponents(TRefrigerantWrapper& wrapper, TGet get, double* out) {
    TComponentVector values;
    (wrapper.*get)(values);
    const int count = ComponentCount(*wrapper.Current());
    for (int i = 0; i < count; ++i) out[i] = values[i + 1];
}

// Elements beyond the fluid's components keep their values.
void SetComponents(TRefrigerantWrapper& wrapper, TGetComponentsConst get, TSetComponents set, const TInputs& in,
                   double* out) {
    // The setter takes a whole vector, so the present composition is read first and the inputs are
    // laid over its first count elements.
    TComponentVector values;
    (wrapper.*get)(values);
    const int count = ComponentCount(*wrapper.Current());
    for (int i = 0; i < count; ++i) values[i + 1] = in[i];
    (wrapper.*set)(values);
    // The setters have one output, Dummy; 0 tells a completed call from the ErrorValue that
    // RunProcedure presets.
    out[0] = 0;
}

// A state found from h, s or P (T and V in out): held to where the fluid's equation
// was measured, like the state of a (T, P) routine (StatePhase.h).
void HoldFoundState(TRefrigerant& fluid, const double* out) {
    // A TRefProp fluid is not held to the measured ranges, and a pair with ErrorValue in either
    // place is no state to check.
    if (dynamic_cast<TRefProp*>(&fluid) || out[0] == ErrorValue || out[1] == ErrorValue) return;
    CheckVolumeState(fluid, out[0], out[1], TStateQuantity::Energy);
}

// TVHP's and TVSP's state: the Newton result where it is the state (T, P) gives,
// else the isobar's (IsobarState.h); held like any found state.
template <class TNewton>
void FindState(TRefrigerant& fluid, TIsobarValue kind, double value, double P, double* out, TNewton newton) {
    // For a TRefProp fluid the Newton result stands as it is: no isobar search, no range check,
    // and an exception from newton goes on to the caller.
    if (dynamic_cast<TRefProp*>(&fluid)) {
        newton();
        return;
    }
    try {
        newton();
    } catch (...) {
        // A Newton step the equations have no value for: the isobar is searched.
        out[0] = out[1] = ErrorValue;
    }
    // T and V go in as the Newton result and come back as the answer. After a throw T is
    // ErrorValue, so FindOnIsobar skips its test of the Newton state and goes straight to the grid
    // from TMin to TMax. Its TStateRefused is not caught here, so the range check below is then
    // not reached.
    FindOnIsobar(fluid, kind, value, P, out[0], out[1]);
    HoldFoundState(fluid, out);
}

// Turns the number the user gave for the phase into a selector; one that PhaseSelector rejects
// becomes an invalid-operation fault instead of a silent default.
uint8_t Phase(double value) {
    uint8_t selector = 1;
    if (!PhaseSelector(value, selector)) throw TArithmeticFault(TArithmeticFaultKind::InvalidOperation);
    return selector;
}

// Each row gives name, help, inputs required, most inputs, input rule, outputs, input kinds,
// result kinds and the operation. The kinds hold one letter per input or output, in order: TVHS
// takes 2 to 5 inputs and has the five letters HSxgg. An empty string means that nothing is
// checked by kind. A row with nullptr is run by a routine of its own, which RunProcedure picks by
// name.
const TProcedureSpec Procedures[] = {
    {"GetVapourComposition", "CALL GetVapourComposition('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[molar concentrations]}", 0, 0, TInputRule::Fixed, PerComponent, "", "",
     [](TRefrigerantWrapper& w, TRefrigerant&, const TInputs&, double* out) { GetComponents(w, &TRefrigerantWrapper::GetVapourComposition, out); }},
    {"SetVapourComposition", "CALL SetVapourComposition('RNumber$',Comp1,Comp2,...,NumComponents:Dummy) {[molar concentrations]}", PerComponent, PerComponent, TInputRule::Counted, 1, "", "",
     [](TRefrigerantWrapper& w, TRefrigerant&, const TInputs& in, double* out) { SetComponents(w, &TRefrigerantWrapper::GetVapourComposition, &TRefrigerantWrapper::SetVapourComposition, in, out); }},
    {"GetLiquidComposition", "CALL GetLiquidComposition('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[molar concentrations]}", 0, 0, TInputRule::Fixed, PerComponent, "", "",
     [](TRefrigerantWrapper& w, TRefrigerant&, const TInputs&, double* out) { GetComponents(w, &TRefrigerantWrapper::GetLiquidComposition, out); }},
    {"SetLiquidComposition", "CALL SetLiquidComposition('RNumber$',Comp1,Comp2,...,NumComponents:Dummy) {[molar concentrations]}", PerComponent, PerComponent, TInputRule::Counted, 1, "", "",
     [](TRefrigerantWrapper& w, TRefrigerant&, const TInputs& in, double* out) { SetComponents(w, &TRefrigerantWrapper::GetLiquidComposition, &TRefrigerantWrapper::SetLiquidComposition, in, out); }},
    {"GetConcentrations", "CALL GetConcentrations('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[molar concentrations]}", 0, 0, TInputRule::Fixed, PerComponent, "", "",
     [](TRefrigerantWrapper& w, TRefrigerant&, const TInputs&, double* out) { GetComponents(w, &TRefrigerantWrapper::GetConcentrations, out); }},
    {"SetConcentrations", "CALL SetConcentrations('RNumber$',Comp1,Comp2,...,NumComponents:Dummy) {[molar concentrations]}", PerComponent, PerComponent, TInputRule::Counted, 1, "", "",
     [](TRefrigerantWrapper& w, TRefrigerant&, const TInputs& in, double* out) { SetComponents(w, &TRefrigerantWrapper::GetConcentrations, &TRefrigerantWrapper::SetConcentrations, in, out); }},
    {"ConcentrationsWeight", "CALL ConcentrationsWeight('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[mass concentrations]}", 0, 0, TInputRule::Fixed, PerComponent, "", "",
     [](TRefrigerantWrapper& w, TRefrigerant&, const TInputs&, double* out) { GetComponents(w, &TRefrigerantWrapper::ConcentrationsWeight, out); }},
    {"SetH0S0", "CALL SetH0S0('RNumber$',Reference:Dummy) {Reference = 1,2 or 3. 1:Default; 2:ASHRAE; 3:IIR} [-]", 1, 1, TInputRule::Fixed, 1, "", "",
     nullptr},
    {"TPVDewS", "CALL TPVDewS('RNumber$',SSat[,TGuess]:TSat,PSat,VSat) {[K],[Pa],[m^3/kg]}", 1, 2, TInputRule::OneGuess, 3, "Sg", "tpv",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) { f.TPVDewS(in[0], out[0], out[1], out[2], in.Optional(1)); }},
    {"TVSP", "CALL TVSP('RNumber$',SGas,PGas:TGas,VGas) {[K],[m^3/kg]}", 2, 2, TInputRule::Fixed, 2, "SP", "TV",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) {
         // The entropy is in[0] and the pressure in[1], as in the help text. The lambda writes to
         // the same out that FindState then passes to the isobar search.
         FindState(f, TIsobarValue::Entropy, in[0], in[1], out, [&] { f.TVSP(in[0], in[1], out[0], out[1], 1, -1, -1); });
     }},
    {"TVHP", "CALL TVHP('RNumber$',HGas,PGas:TGas,VGas) {[K],[m^3/kg]}", 2, 2, TInputRule::Fixed, 2, "HP", "TV",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) {
         FindState(f, TIsobarValue::Enthalpy, in[0], in[1], out, [&] { f.TVHP(in[0], in[1], out[0], out[1], 1, -1, -1); });
     }},
    {"TXPH", "CALL TXPH('RNumber$',PTwoPhase,HTwoPhase:TTwoPhase,XTwoPhase) {[K],[-]}", 2, 2, TInputRule::Fixed, 2, "pH", "t-",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) { f.TXPH(in[0], in[1], out[0], out[1], -1); }},
    {"TXPS", "CALL TXPS('RNumber$',PTwoPhase,STwoPhase:TTwoPhase,XTwoPhase) {[K],[-]}", 2, 2, TInputRule::Fixed, 2, "pS", "t-",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) { f.TXPS(in[0], in[1], out[0], out[1], -1); }},
    {"PXTH", "CALL PXTH('RNumber$',TTwoPhase,HTwoPhase:PTwoPhase,XTwoPhase) {[Pa],[-]}", 2, 2, TInputRule::Fixed, 2, "tH", "p-",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) { f.PXTH(in[0], in[1], out[0], out[1]); }},
    {"RefTer", "CALL RefTer('RNumber$',Dummy:Dummy) {Generates error with reference for thermodynamic properties}", 0, 0, TInputRule::Fixed, 0, "", "",
     nullptr},
    {"RefFys", "CALL RefFys('RNumber$',Dummy:Dummy) {Generates error with reference for thermophysical properties}", 0, 0, TInputRule::Fixed, 0, "", "",
     nullptr},
    {"TVLiqSP", "CALL TVLiqSP('RNumber$',S,P[,TGuess,VGuess]:T,V) {[K],[m^3/kg]}", 2, 4, TInputRule::Counted, 2, "SPgg", "TV",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) {
         f.TVLiqSP(in[0], in[1], out[0], out[1], in.Optional(2), in.Optional(3));
         // No isobar search stands behind this inversion: what the solver found is checked
         // directly, and an exception from it is not caught here.
         HoldFoundState(f, out);
     }},
    {"TVHS", "CALL TVHS('RNumber$',H,S[,xLiqGas,TGuess,VGuess]:T,V) {[K],[m^3/kg]}", 2, 5, TInputRule::Counted, 2, "HSxgg", "TV",
     [](TRefrigerantWrapper&, TRefrigerant& f, const TInputs& in, double* out) {
         // The phase is 1 when left out. Phase runs before TVHS is entered, so a rejected selector
         // stops the call with T and V still unwritten.
         f.TVHS(in[0], in[1], out[0], out[1], Phase(in.Optional(2, 1)), in.Optional(3), in.Optional(4));
         HoldFoundState(f, out);
     }},
};

// The first count output nodes, or fewer where the list ends.
int OutputNodes(TExternalArgNode* outputs, int count, TExternalArgNode** nodes) {
    // nodes must have room for count pointers. The return value tells how many were filled;
    // entries beyond it are left unset and must not be read.
    int found = 0;
    for (TExternalArgNode* node = outputs; node && found < count; node = node->Next) nodes[found++] = node;
    return found;
}

void WriteOutputs(TExternalArgNode** nodes, int count, const double* values) {
    for (int i = 0; i < count; ++i) nodes[i]->Value = values[i];
}

// Every output node there is, up to count, gets ErrorValue.
void WriteErrorOutputs(TExternalArgNode* outputs, int count) {
    // This serves the early exits, where the list may be shorter than the procedure's outputs or
    // empty: only nodes that exist are written. The count is cut to the size of the local array.
    TExternalArgNode* nodes[TComponentVector::Size];
    const int found = OutputNodes(outputs, std::min(count, TComponentVector::Size), nodes);
    for (int i = 0; i < found; ++i) nodes[i]->Value = ErrorValue;
}

// PerComponent is a marker, not a number, and has to pass through here before it is used as a
// count: for a fluid of three components it becomes 3, while TVHP's 2 stays 2.
int Resolve(int size, TRefrigerant& fluid) { return size == PerComponent ? ComponentCount(fluid) : size; }

// Nodes are counted only this far, so a list that never ends is not followed for ever.
constexpr int MostCounted = TComponentVector::Size + 1;

// The nodes of a list, counted up to most.
int CountNodes(TExternalArgNode* list, int most) {
    int count = 0;
    for (TExternalArgNode* node = list; node && count < most; node = node->Next) ++count;
    return count;
}

std::string GivenText(int count) {
    // A count that reached MostCounted only says where the counting stopped, so it is given as a
    // lower bound.
    return count >= MostCounted ? "more than " + DecimalText(MostCounted - 1) : DecimalText(count);
}

// A composition procedure given another number of values than the fluid has
// components: "R406A has 1 component: give 1 value (3 given)."
std::string ComponentsText(TRefrigerant& fluid, int given, const char* what) {
    // For one component the last letter of the noun is dropped, so what must be a plural in s:
    // "values" becomes "value".
    const int n = ComponentCount(fluid);
    std::string noun = what;
    if (n == 1) noun.pop_back();
    return fluid.RNumber() + " has " + DecimalText(n) + (n == 1 ? " component" : " components") + ": give " +
           DecimalText(n) + " " + noun + " (" + GivenText(given) + " given).";
}

// Declared ahead because RunProcedure calls them; the definitions follow in the second unnamed
// namespace, which is the same one within this source file.
void RunSetH0S0(unsigned char* text, int32_t high, int32_t mode, TExternalArgNode* inputs, TExternalArgNode* outputs);
void RunReference(const char* name, bool thermodynamic, unsigned char* text, int32_t high, int32_t mode);

}  // namespace

// DLPNames builds its list from this table, so the order of the rows is the order of the names the
// host receives.
const TProcedureSpec* ProcedureSpecs(int& count) {
    count = static_cast<int>(std::size(Procedures));
    return Procedures;
}

// The name must be that of a row, letter case included: the search result is dereferenced without
// a test for the end of the table.
const TProcedureSpec& FindProcedure(const char* name) {
    return *std::find_if(std::begin(Procedures), std::end(Procedures),
                         [&](const TProcedureSpec& spec) { return std::strcmp(spec.Name, name) == 0; });
}

// Runs one call from the host in a fixed order: help, choice of fluid, count of outputs, inputs,
// evaluation, outputs, message. Each step that stops the call after the help writes ErrorValue to
// the outputs first, so the host does not take an old value for a result.
void RunProcedure(const TProcedureSpec& spec, unsigned char* text, int32_t high, int32_t mode,
                  TExternalArgNode* inputs, TExternalArgNode* outputs) {
    // The three whose work is not one operation of the fluid.
    if (!spec.Compute) {
        if (std::strcmp(spec.Name, "SetH0S0") == 0) return RunSetH0S0(text, high, mode, inputs, outputs);
        // Every row without an operation other than SetH0S0 ends here, and any name but RefTer
        // gives the thermophysical reference. A new row with nullptr needs its own branch above.
        return RunReference(spec.Name, std::strcmp(spec.Name, "RefTer") == 0, text, high, mode);
    }
    try {
        TExportCall call(spec.Name, text, high);
        // Help is answered before a fluid is selected, and the output nodes are left alone.
        if (mode == qel::QelModeHelp) {
            call.WriteText(spec.Help);
            return;
        }
        // Without a fluid the number of components is unknown, so the largest possible one is
        // used; WriteErrorOutputs stops at the end of the list anyway.
        const int most = spec.Outputs == PerComponent ? TComponentVector::Size : spec.Outputs;
        TRefrigerantWrapper* wrapper = call.Select();
        if (!wrapper) return WriteErrorOutputs(outputs, most);
        TRefrigerant& fluid = *wrapper->Current();
        const int count = Resolve(spec.Outputs, fluid);
        // An output it does not write would keep the host's preset as a result.
        TExternalArgNode* nodes[TComponentVector::Size];
        const int found = CountNodes(outputs, MostCounted);
        if (found != count) {
            // Too few and too many outputs are both refused. TVHP called with one output answers
            // "needs 2 outputs.", with three "gives 2 outputs (3 asked)."
            call.Fail(spec.Outputs == PerComponent ? ComponentsText(fluid, found, "outputs")
                      : found < count          ? "needs " + DecimalText(count) + (count == 1 ? " output." : " outputs.")
                                               : "gives " + DecimalText(count) + (count == 1 ? " output" : " outputs") +
                                                     " (" + GivenText(found) + " asked).");
            return WriteErrorOutputs(outputs, count);
        }
        OutputNodes(outputs, count, nodes);
        const int required = Resolve(spec.Required, fluid);
        // The composition setters need exactly one value per component. Testing this before
        // ReadInputs lets the message name the fluid and its number of components.
        if (spec.Required == PerComponent && CountNodes(inputs, MostCounted) != required) {
            call.Fail(ComponentsText(fluid, CountNodes(inputs, MostCounted), "values"));
            return WriteErrorOutputs(outputs, count);
        }
        TInputs in;
        if (!call.ReadInputs(inputs, required, Resolve(spec.Largest, fluid), spec.Rule, in))
            return WriteErrorOutputs(outputs, count);
        double values[TComponentVector::Size];
        std::fill(std::begin(values), std::end(values), ErrorValue);
        // Lives outside the lambda because its error and warning are read after the evaluation has
        // ended.
        TStateCheck check;
        wrapper->EvaluateOutputs(
            [&](TRefrigerant& current, double* out) {
                // Inputs are checked before the operation runs, so a refused input never reaches
                // the fluid's equations or changes a composition.
                CheckInputs(current, spec.Kinds, in.Values, in.Count, check);
                if (!check.Error.empty()) return;
                spec.Compute(*wrapper, current, in, out);
                // Ends at the end of Results or at count, whichever comes first: "TV" checks
                // out[0] as T and out[1] as V, and an empty string checks nothing.
                for (int i = 0; i < count && spec.Results[i] != '\0'; ++i)
                    CheckResult(current, spec.Results[i], out[i], check);
                // One bad result voids all the outputs, since the others come from the same
                // solution. Only results that pass go on to CheckState, which sees inputs and
                // outputs together.
                if (!check.Error.empty())
                    std::fill(out, out + count, ErrorValue);
                else
                    CheckState(current, spec.Kinds, in.Values, in.Count, spec.Results, out, count, check);
            },
            values, count);
        // The nodes are written before any message is chosen, so they are filled on each of the
        // paths below.
        WriteOutputs(nodes, count, values);
        // An error from the checks comes first and ends the call; then a failure the wrapper
        // recorded; a warning is given only when there was neither.
        if (!check.Error.empty()) return call.Fail(check.Error);
        call.ReportFailure(*wrapper);
        if (wrapper->LastFailure() == TFailure::None && !check.Warning.empty()) call.Warn(check.Warning);
    } catch (...) {
        // Nothing leaves the library.
    }
}

namespace {

// SetH0S0: Reference 1, 2 or 3 picks the fluid's own, the ASHRAE or the IIR scale.
void RunSetH0S0(unsigned char* text, int32_t high, int32_t mode, TExternalArgNode* inputs,
                TExternalArgNode* outputs) {
    try {
        const TProcedureSpec& spec = FindProcedure("SetH0S0");
        TExportCall call(spec.Name, text, high);
        if (mode == qel::QelModeHelp) return call.WriteText(spec.Help);
        TRefrigerantWrapper* wrapper = call.Select();
        TInputs in;
        // The order of the test matters: without a wrapper the inputs are not read.
        if (!wrapper || !call.ReadInputs(inputs, 1, 1, TInputRule::Fixed, in)) return WriteErrorOutputs(outputs, 1);
        // 1 the fluid's own scale, 2 ASHRAE, 3 IIR, 4 the normal boiling point.
        const double reference = std::nearbyint(in[0]);
        // The input is rounded first, so 2.4 counts as 2 and 0.4 is refused as 0. NaN differs from
        // all four numbers and is refused too.
        if (reference != 1 && reference != 2 && reference != 3 && reference != 4) {
            call.Fail("Reference must be 1, 2, 3 or 4.");
            return WriteErrorOutputs(outputs, 1);
        }
        TReferenceState rec;
        // Only 1 and 4 are translated, to 0 and ReferenceNBP; 2 and 3 are already the Kind they
        // stand for.
        rec.Kind = reference == 1 ? 0 : reference == 4 ? static_cast<uint8_t>(ReferenceNBP) : static_cast<uint8_t>(reference);
        wrapper->SetReferenceState(rec);
        TExternalArgNode* node = nullptr;
        // Unlike RunProcedure, this does not insist on the number of outputs: the scale has been
        // set by now, and Dummy gets its 0 only if there is a node for it.
        if (OutputNodes(outputs, 1, &node) == 1) node->Value = 0;
    } catch (...) {
        // Nothing leaves the library.
    }
}

// RefTer and RefFys take the fluid the last call selected, not the one S names.
void RunReference(const char* name, bool thermodynamic, unsigned char* text, int32_t high, int32_t mode) {
    try {
        TExportCall call(name, text, high);
        if (mode == qel::QelModeHelp) return call.WriteText(FindProcedure(name).Help);
        // Taken straight from the library's state, without call.Select. It is null when the
        // wrapper could not be created, and the user then gets the text for that.
        const TRefrigerantWrapper* wrapper = LibraryWrapper();
        if (!wrapper) return call.WriteText(NotAvailableText);
        call.WriteText(thermodynamic ? wrapper->RefTer() : wrapper->RefFys());
    } catch (...) {
        // Nothing leaves the library.
    }
}

}  // namespace

}  // namespace coldmere

using coldmere::TExternalArgNode;

// The exported name and the table row are tied together by #Name. The row is looked up at the
// first call of each export and kept in a static reference.
#define COLDMERE_PROCEDURE(Name)                                                                           \
    COLDMERE_EXPORT void Name(unsigned char* S, int32_t High, int32_t Mode, TExternalArgNode* Inputs,      \
                              TExternalArgNode* Outputs) {                                                 \
        static const coldmere::TProcedureSpec& spec = coldmere::FindProcedure(#Name);                      \
        coldmere::RunProcedure(spec, S, High, Mode, Inputs, Outputs);                                      \
    }

// Each row of Procedures needs a line here and each line a row: DLPNames lists the rows, and
// FindProcedure relies on finding the name. The order is free, as the lookup goes by name.
COLDMERE_PROCEDURE(GetVapourComposition)
COLDMERE_PROCEDURE(SetVapourComposition)
COLDMERE_PROCEDURE(GetLiquidComposition)
COLDMERE_PROCEDURE(SetLiquidComposition)
COLDMERE_PROCEDURE(GetConcentrations)
COLDMERE_PROCEDURE(SetConcentrations)
COLDMERE_PROCEDURE(ConcentrationsWeight)
COLDMERE_PROCEDURE(TPVDewS)
COLDMERE_PROCEDURE(TVSP)
COLDMERE_PROCEDURE(TVHP)
COLDMERE_PROCEDURE(TXPH)
COLDMERE_PROCEDURE(TXPS)
COLDMERE_PROCEDURE(PXTH)
COLDMERE_PROCEDURE(TVLiqSP)
COLDMERE_PROCEDURE(TVHS)
COLDMERE_PROCEDURE(SetH0S0)
COLDMERE_PROCEDURE(RefTer)
COLDMERE_PROCEDURE(RefFys)
