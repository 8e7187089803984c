// The 59 property functions of the library: each selects the fluid S names, reads
// its inputs and returns one operation of the fluid, in SI units.
#include <algorithm>
#include <cstring>
#include "coldmere/ExportCalls.h"
#include "coldmere/StateChecks.h"
#include "coldmere/StatePhase.h"
#include "coldmere/fluids/CRefProp.h"
#include "coldmere/mixture/Mixture.h"

namespace coldmere {

namespace {

// A phase selector out of a byte's range cannot be passed on.
uint8_t Phase(double value) {
    // PhaseSelector leaves this value alone when it fails, but the throw below keeps it from being
    // used then.
    uint8_t selector = 1;
    // Throws because the fluid operations take the phase as a byte, and a plain cast of 256 could
    // pass for another phase. 1.6 is rounded to 2 and accepted.
    if (!PhaseSelector(value, selector)) throw TArithmeticFault(TArithmeticFaultKind::InvalidOperation);
    return selector;
}

// The outside reference library takes the phase of a state itself.
bool ReferenceAdapter(TRefrigerant& f) { return dynamic_cast<TRefProp*>(&f) != nullptr; }

// The volume of the state (T, P) in its own phase (StatePhase.h).
double StateVolume(TRefrigerant& f, double T, double P, TStateQuantity quantity) {
    // PhasedState settles which phase the state is in and gives the volume that belongs to it. The
    // quantity tells it what the volume will be used for, so callers pass the one that matches
    // their result.
    return PhasedState(f, T, P, quantity).V;
}

// h or s of the state (T, P) in its own phase.
double StateValue(TRefrigerant& f, double T, double P, bool entropy) {
    // The adapter is given T and P directly, with -1 standing for no guess, and skips the phase
    // search below.
    if (ReferenceAdapter(f)) return entropy ? f.SGTP(1, T, P, -1) : f.HGTP(1, T, P, -1);
    // The fluid's own equations take T and V, so the pressure is first turned into a volume and h
    // or s is then computed from (T, V).
    const double V = StateVolume(f, T, P, TStateQuantity::Energy);
    // ErrorValue is an ordinary finite double. Passed on as a volume, it would give a meaningless
    // number instead of an error.
    if (V == ErrorValue) return ErrorValue;
    return entropy ? f.SGTV(1, T, V) : f.HGTV(1, T, V);
}

// Takes the same route as StateValue, from (T, P) to a volume and then to the property, but asks
// for the volume as one for a derivative.
double StateCp(TRefrigerant& f, double T, double P) {
    if (ReferenceAdapter(f)) return f.CPGas(T, P, -1);
    const double V = StateVolume(f, T, P, TStateQuantity::Derivative);
    return V == ErrorValue ? ErrorValue : f.IsobaricHeatCapacity(T, V);
}

// A pure fluid's speed of sound is of the state (T, V); a blend's of (T, P).
double StateSoundSpeed(TRefrigerant& f, double T, double V, double P) {
    if (ReferenceAdapter(f)) return f.SoundVelocity(T, V, P);
    // For a blend the caller's V is left unused: the volume is worked out afresh from T and P, and
    // the speed of sound follows from that. SoundVelocity('R410A',T,V,P) thus gives the same
    // result whatever finite V is passed, as long as the state checks of the call accept it.
    if (dynamic_cast<TMixture*>(&f)) {
        const double v = StateVolume(f, T, P, TStateQuantity::Derivative);
        return v == ErrorValue ? ErrorValue : f.SoundSpeedAt(T, v);
    }
    // A pure fluid's V is used as given, so it is checked first. Nothing the check returns is used
    // here, which means it can stop the calculation only by throwing.
    CheckVolumeState(f, T, V, TStateQuantity::Derivative);
    return f.SoundVelocity(T, V, P);
}

double StateIsentropicExponent(TRefrigerant& f, double T, double V) {
    // The volume comes from the caller and not from PhasedState, so this check stands in for the
    // phase search the (T, P) functions make.
    if (!ReferenceAdapter(f)) CheckVolumeState(f, T, V, TStateQuantity::Derivative);
    return f.IsentExp(T, V);
}

// The gas transport of a gas or supercritical state.
double GasTransport(TRefrigerant& f, double T, double P, bool conductivity) {
    // The state found is thrown away. The call is made for its refusal, so that a state without
    // gas transport does not reach the fluid's TCONG or VISG.
    if (!ReferenceAdapter(f)) PhasedState(f, T, P, TStateQuantity::GasTransport);
    return conductivity ? f.TCONG(T, P) : f.VISG(T, P);
}

// Finds the phase of (T, P) before answering, so the volume of a gas is not given out as that of a
// liquid. VGuess is -1 when the call gave none, and is handed on to the solver unchanged.
double LiquidVolume(TRefrigerant& f, double T, double P, double VGuess) {
    if (ReferenceAdapter(f)) return f.VLiqTP(T, P, VGuess);
    const TPhasedState state = PhasedState(f, T, P, TStateQuantity::Volume, VGuess);
    // Lets through nothing but TStatePhase::Liquid; any other phase ends in this refusal, whose
    // text reaches S through the wrapper.
    if (state.Phase != TStatePhase::Liquid)
        throw TStateRefused(f.RNumber() + " at T = " + NumberText(T) + " K, P = " + NumberText(P) +
                            " Pa is a gas: below its dew pressure there is no liquid.");
    // May be ErrorValue, which RunFunction treats as a failed result.
    return state.V;
}

// One row per export, found by Name, which must match the name in the COLDMERE_FUNCTION list
// letter for letter; the Help text may spell it otherwise. Kinds holds one letter per possible
// input, in input order, so its length equals Largest. The rule follows from the optional inputs:
// Fixed for none, OneGuess for one, Counted for two. A missing guess reaches the fluid as -1. The
// lambdas must not capture, because Compute is a plain function pointer.
const TFunctionSpec Functions[] = {
    {"Tck", "T_critical = Tck('RNumber$',Dummy) {[K]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.Tck(); }},
    {"TMin", "T_minimum = TMin('RNumber$',Dummy) {[K]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.TMin(); }},
    {"TMax", "T_maximum = TMax('RNumber$',Dummy) {[K]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.TMax(); }},
    {"Pck", "P_critical = Pck('RNumber$',Dummy) {[Pa]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.Pck(); }},
    {"PMin", "P_minimum = PMin('RNumber$',Dummy) {[Pa]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.PMin(); }},
    {"PMax", "P_maximum = PMax('RNumber$',Dummy) {[Pa]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.PMax(); }},
    {"Vck", "V_critical = Vck('RNumber$',Dummy) {[m^3/kg]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.Vck(); }},
    {"RMol", "MolarMass = RMol('RNumber$',0) {[kmol/kg]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return f.RMol(); }},
    {"NumComponents", "NumberOfComponents = NumComponents('RNumber$',0) {[-]}", 0, 0, TInputRule::Fixed, "", ' ', [](TRefrigerant& f, const TInputs&) { return static_cast<double>(f.NumComponents()); }},
    {"PDewT", "PSat_Dew = PDewT('RNumber$',T) {[Pa]}", 1, 1, TInputRule::Fixed, "t", 'p',
     [](TRefrigerant& f, const TInputs& in) { return f.PDewT(in[0]); }},
    {"TDewP", "TSat_Dew = TDewP('RNumber$',P[,TGuess]) {[K]}", 1, 2, TInputRule::OneGuess, "pg", 't',
     [](TRefrigerant& f, const TInputs& in) { return f.TDewP(in[0], in.Optional(1)); }},
    {"RT", "HeatOfEvaporation = RT('RNumber$',T) {[J/kg]}", 1, 1, TInputRule::Fixed, "t", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.RT(in[0]); }},
    {"DPDewDT", "DPDewDT = DPDewDT('RNumber$',T) {[Pa/K]}", 1, 1, TInputRule::Fixed, "t", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.DPDewDT(in[0]); }},
    {"TVP", "T_gas = TVP('RNumber$',V,P) {[K]}", 2, 2, TInputRule::Fixed, "VP", 'T',
     [](TRefrigerant& f, const TInputs& in) { return f.TVP(1, in[0], in[1], -1); }},
    {"TSV", "T_gas = TSV('RNumber$',S,V) {[K]}", 2, 2, TInputRule::Fixed, "SV", 'T',
     [](TRefrigerant& f, const TInputs& in) { return f.TSV(1, in[0], in[1], -1); }},
    {"THV", "T_gas = THV('RNumber$',H,V) {[K]}", 2, 2, TInputRule::Fixed, "HV", 'T',
     [](TRefrigerant& f, const TInputs& in) { return f.THV(1, in[0], in[1], -1); }},
    {"PTV", "P_gas = PTV('RNumber$',T,V) {[Pa]}", 2, 2, TInputRule::Fixed, "TV", 'P',
     [](TRefrigerant& f, const TInputs& in) { return f.PTV(1, in[0], in[1]); }},
    {"VTP", "V_gas = VTP('RNumber$',T,P) {[m^3/kg]}", 2, 2, TInputRule::Fixed, "TP", 'V',
     [](TRefrigerant& f, const TInputs& in) {
         // The adapter finds the volume itself; other fluids go through the phase search, so
         // despite the name V_gas in the help text the volume of a liquid state can come back.
         return ReferenceAdapter(f) ? f.VTP(1, in[0], in[1], -1) : StateVolume(f, in[0], in[1], TStateQuantity::Volume);
     }},
    {"VTS", "V_gas = VTS('RNumber$',T,S) {[m^3/kg]}", 2, 2, TInputRule::Fixed, "TS", 'V',
     [](TRefrigerant& f, const TInputs& in) { return f.VTS(1, in[0], in[1], -1); }},
    {"HGTV", "H_gas = HGTV('RNumber$',T,V) {[J/kg]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.HGTV(1, in[0], in[1]); }},
    {"HGTP", "H_gas = HGTP('RNumber$',T,P) {[J/kg]}", 2, 2, TInputRule::Fixed, "TP", ' ',
     [](TRefrigerant& f, const TInputs& in) { return StateValue(f, in[0], in[1], false); }},
    {"SGTV", "S_gas = SGTV('RNumber$',T,V) {[J/kg-K]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.SGTV(1, in[0], in[1]); }},
    {"SGTP", "S_gas = SGTP('RNumber$',T,P) {[J/kg-K]}", 2, 2, TInputRule::Fixed, "TP", ' ',
     [](TRefrigerant& f, const TInputs& in) { return StateValue(f, in[0], in[1], true); }},
    {"CPGas", "Cp_gas = CPGas('RNumber$',T,P) {[J/kg-K]}", 2, 2, TInputRule::Fixed, "TP", ' ',
     [](TRefrigerant& f, const TInputs& in) { return StateCp(f, in[0], in[1]); }},
    {"CVGas", "Cv_gas = CVGas('RNumber$',T,V) {[J/kg-K]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.CVGas(in[0], in[1]); }},
    {"VISG", "Vicosity_gas = VisG('RNumber$',T,P) {[Pa s]}", 2, 2, TInputRule::Fixed, "TP", ' ',
     [](TRefrigerant& f, const TInputs& in) { return GasTransport(f, in[0], in[1], false); }},
    {"TCONG", "Conductivity_gas = TConG('RNumber$',T,P) {[W/m-K]}", 2, 2, TInputRule::Fixed, "TP", ' ',
     [](TRefrigerant& f, const TInputs& in) { return GasTransport(f, in[0], in[1], true); }},
    {"SoundVelocity", "SoundVelocity_gas = SoundVelocity('RNumber$',T,V,P) {[m/s]}", 3, 3, TInputRule::Fixed, "TVP", ' ',
     [](TRefrigerant& f, const TInputs& in) { return StateSoundSpeed(f, in[0], in[1], in[2]); }},
    {"IsentExp", "IsentropicExponent = IsentExp('RNumber$',T,V) {[-]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return StateIsentropicExponent(f, in[0], in[1]); }},
    {"VBubT", "VSat_liq = VBubT('RNumber$',T) {[m^3/kg]}", 1, 1, TInputRule::Fixed, "t", 'v',
     [](TRefrigerant& f, const TInputs& in) { return f.VBubT(in[0]); }},
    {"HBubT", "HSat_liq = HBubT('RNumber$',T[,VGuess]) {[J/kg]}", 1, 2, TInputRule::OneGuess, "tg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.HBubT(in[0], in.Optional(1)); }},
    {"SBubT", "SSat_liq = SBubT('RNumber$',T[,VGuess]) {[J/kg-K]}", 1, 2, TInputRule::OneGuess, "tg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.SBubT(in[0], in.Optional(1)); }},
    {"TBubV", "TSat_liq = TBubV('RNumber$',VLiq[,TGuess]) {[K]}", 1, 2, TInputRule::OneGuess, "vg", 't',
     [](TRefrigerant& f, const TInputs& in) { return f.TBubV(in[0], in.Optional(1)); }},
    {"TBubP", "TSat_liq = TBubP('RNumber$',P[,TGuess]) {[K]}", 1, 2, TInputRule::OneGuess, "pg", 't',
     [](TRefrigerant& f, const TInputs& in) { return f.TBubP(in[0], in.Optional(1)); }},
    {"PBubT", "PSat_liq = PBubT('RNumber$',T) {[Pa]}", 1, 1, TInputRule::Fixed, "t", 'p',
     [](TRefrigerant& f, const TInputs& in) { return f.PBubT(in[0]); }},
    {"VLiqTP", "V_liq = VLiqTP('RNumber$',T,P[,VGuess]) {[m^3/kg]}", 2, 3, TInputRule::OneGuess, "tPg", 'V',
     [](TRefrigerant& f, const TInputs& in) { return LiquidVolume(f, in[0], in[1], in.Optional(2)); }},
    {"CPBub", "Cp_sat_liq = CPBub('RNumber$',T[,VGuess]) {[J/kg-K]}", 1, 2, TInputRule::OneGuess, "tg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.CPBub(in[0], in.Optional(1)); }},
    {"VISBub", "Viscosity_sat_liq = VISBub('RNumber$',T) {[Pa s]}", 1, 1, TInputRule::Fixed, "t", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.VISBub(in[0]); }},
    {"TCONBub", "Conductivity_sat_liq = TCONBub('RNumber$',T) {[W/m-K]}", 1, 1, TInputRule::Fixed, "t", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.TCONBub(in[0]); }},
    {"DSDT", "DSgasDT = DSDT('RNumber$',T,V) {[J/kg-K-K]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.DSDT(in[0], in[1]); }},
    {"DSDV", "DSgasDV = DSDV('RNumber$',T,V) {[J/K-m^3]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.DSDV(in[0], in[1]); }},
    {"DPDT", "DPgasDT = DPDT('RNumber$',T,V) {[Pa/K]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.DPDT(in[0], in[1]); }},
    {"DPDV", "DPgasDV = DPDV('RNumber$',T,V) {[Pa*kg/m^3]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.DPDV(in[0], in[1]); }},
    {"DHDT", "DHgasDT = DHDT('RNumber$',T,V) {[J/kg-K]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.DHDT(in[0], in[1]); }},
    {"DHDV", "DHgasDV = DHDV('RNumber$',T,V) {[J/m^3]}", 2, 2, TInputRule::Fixed, "TV", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.DHDV(in[0], in[1]); }},
    {"XTP", "Quality_mixture = XTP('RNumber$',T,P) {[-]}", 2, 2, TInputRule::Fixed, "tP", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.XTP(in[0], in[1]); }},
    {"VDewT", "VSat_Dew = VDewT('RNumber$',T[,VGuess]) {[m^3/kg]}", 1, 2, TInputRule::OneGuess, "tg", 'v',
     [](TRefrigerant& f, const TInputs& in) { return f.VDewT(in[0], in.Optional(1)); }},
    {"VDewP", "VSat_Dew = VDewP('RNumber$',P[,TGuess,VGuess]) {[m^3/kg]}", 1, 3, TInputRule::Counted, "pgg", 'v',
     [](TRefrigerant& f, const TInputs& in) { return f.VDewP(in[0], in.Optional(1), in.Optional(2)); }},
    {"HDewT", "HSat_Dew = HDewT('RNumber$',T[,VGuess]) {[J/kg]}", 1, 2, TInputRule::OneGuess, "tg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.HDewT(in[0], in.Optional(1)); }},
    {"HDewP", "HSat_Dew = HDewP('RNumber$',P[,TGuess,VGuess]) {[J/kg]}", 1, 3, TInputRule::Counted, "pgg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.HDewP(in[0], in.Optional(1), in.Optional(2)); }},
    {"SDewT", "SSat_Dew = SDewT('RNumber$',T[,VGuess]) {[J/kg-K]}", 1, 2, TInputRule::OneGuess, "tg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.SDewT(in[0], in.Optional(1)); }},
    {"SDewP", "SSat_Dew = SDewP('RNumber$',P[,TGuess,VGuess]) {[J/kg-K]}", 1, 3, TInputRule::Counted, "pgg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.SDewP(in[0], in.Optional(1), in.Optional(2)); }},
    {"TDewV", "TSat_Dew = TDewV('RNumber$',V[,TGuess]) {[K]}", 1, 2, TInputRule::OneGuess, "vg", 't',
     [](TRefrigerant& f, const TInputs& in) { return f.TDewV(in[0], in.Optional(1)); }},
    {"HBubP", "HSat_Bub = HBubP('RNumber$',P[,TGuess,VGuess]) {[J/kg]}", 1, 3, TInputRule::Counted, "pgg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.HBubP(in[0], in.Optional(1), in.Optional(2)); }},
    {"SBubP", "SSat_Bub = SBubP('RNumber$',P[,TGuess,VGuess]) {[J/kg-K]}", 1, 3, TInputRule::Counted, "pgg", ' ',
     [](TRefrigerant& f, const TInputs& in) { return f.SBubP(in[0], in.Optional(1), in.Optional(2)); }},
    {"VBubP", "VSat_Bub = VBubP('RNumber$',P[,TGuess]) {[m^3/kg]}", 1, 2, TInputRule::OneGuess, "pg", 'v',
     [](TRefrigerant& f, const TInputs& in) { return f.VBubP(in[0], in.Optional(1)); }},
    {"TBubH", "TSat_Bub = TBubH('RNumber$',H[,TGuess]) {[K]}", 1, 2, TInputRule::OneGuess, "Hg", 't',
     [](TRefrigerant& f, const TInputs& in) { return f.TBubH(in[0], in.Optional(1)); }},
    {"TBubS", "TSat_Bub = TBubS('RNumber$',S[,TGuess]) {[K]}", 1, 2, TInputRule::OneGuess, "Sg", 't',
     [](TRefrigerant& f, const TInputs& in) { return f.TBubS(in[0], in.Optional(1)); }},
    {"PHT", "P_gas = PHT('RNumber$',H,T[,xLiqGas,PGuess]) {[Pa]}", 2, 4, TInputRule::Counted, "HTxg", 'P',
     [](TRefrigerant& f, const TInputs& in) { return f.PHT(Phase(in.Optional(2, 1)), in[0], in[1], in.Optional(3)); }},
};

}  // namespace

// Gives the table and its length together, since the array is visible only in this file. The
// pointer is to static data and must not be freed.
const TFunctionSpec* FunctionSpecs(int& count) {
    count = static_cast<int>(std::size(Functions));
    return Functions;
}

// Searches from the first row with a case-sensitive comparison. The result is dereferenced without
// a test for the end of the table, so the name must be one that has a row; the exports below pass
// names that do.
const TFunctionSpec& FindFunction(const char* name) {
    return *std::find_if(std::begin(Functions), std::end(Functions),
                         [&](const TFunctionSpec& spec) { return std::strcmp(spec.Name, name) == 0; });
}

// Takes a call from S to its result: select the fluid, read the inputs, check them, compute, check
// the result, then report. A failure is signalled by returning ErrorValue, with the reason in S if
// one could be written. On plain success S still holds the fluid's name, because nothing has been
// written over it.
long double RunFunction(const TFunctionSpec& spec, unsigned char* text, int32_t high, int32_t mode,
                        TExternalArgNode* inputs) {
    // The exports have C linkage and are called by a host program, so an exception must not pass
    // through them. The whole body is inside the try for that reason, including the building of
    // the message strings.
    try {
        TExportCall call(spec.Name, text, high);
        // Comes before Select because a help call need not name a fluid. The inputs are not looked
        // at, and S is overwritten with the help text.
        if (mode == qel::QelModeHelp) {
            call.WriteText(spec.Help);
            return 0;
        }
        TRefrigerantWrapper* wrapper = call.Select();
        // Select has already written the reason into S, as ReadInputs does below, so both simply
        // return.
        if (!wrapper) return ErrorValue;
        TInputs in;
        if (!call.ReadInputs(inputs, spec.Required, spec.Largest, spec.Rule, in)) return ErrorValue;
        // Declared outside the lambda because Evaluate hands back just a number; the error and
        // warning texts come out through this object.
        TStateCheck check;
        // The calculation runs inside Evaluate so that what the fluid code throws becomes a
        // failure recorded in the wrapper, which ReportFailure later puts into words.
        const double result = wrapper->Evaluate([&](TRefrigerant& fluid) {
            // Checks the inputs before the fluid's equations see them. An error found here skips
            // Compute altogether.
            CheckInputs(fluid, spec.Kinds, in.Values, in.Count, check);
            if (!check.Error.empty()) return ErrorValue;
            const double value = spec.Compute(fluid, in);
            // Tests the result on its own first, by its kind letter. An error here discards the
            // value, even though it has been computed.
            CheckResult(fluid, spec.Result, value, check);
            if (!check.Error.empty()) return ErrorValue;
            // Looks at inputs and result together as one state: for PTV that is T and V with the
            // pressure just found. It is skipped for ErrorValue, which describes no state. An
            // error set here does not change the value returned from the lambda; the test after
            // Evaluate turns it into ErrorValue.
            if (value != ErrorValue) CheckState(fluid, spec.Kinds, in.Values, in.Count, &spec.Result, &value, 1, check);
            return value;
        });
        // An error from the checks goes first and returns, so that its more exact text is not
        // replaced by the wrapper's general one.
        if (!check.Error.empty()) {
            call.Fail(check.Error);
            return ErrorValue;
        }
        // Writes nothing when the wrapper recorded no failure, so it can be called for good
        // results too.
        call.ReportFailure(*wrapper);
        // A warning is written only beside a value that stands. Without the first condition it
        // would overwrite the failure text that ReportFailure has just put into S.
        if (result != ErrorValue && !check.Warning.empty()) call.Warn(check.Warning);
        return result;
    } catch (...) {
        // Leaves S as it is: writing a message here could throw again, this time outside the try.
        return ErrorValue;
    }
}

}  // namespace coldmere

using coldmere::TExternalArgNode;

// Defines one exported function whose symbol and table key are the same word: #Name turns VTP into
// "VTP" for FindFunction. The static reference makes the search happen once, on the first call,
// and later calls go straight to RunFunction. C linkage keeps the symbol unmangled, so a host can
// find it by its plain name.
#define COLDMERE_FUNCTION(Name)                                                                             \
    COLDMERE_EXPORT long double Name(unsigned char* S, int32_t High, int32_t Mode, TExternalArgNode* Inputs) { \
        static const coldmere::TFunctionSpec& spec = coldmere::FindFunction(#Name);                          \
        return coldmere::RunFunction(spec, S, High, Mode, Inputs);                                            \
    }

// These lines create the library's entry points, in the order of the Functions table. A new
// function needs both a row there and a line here: a row alone is not exported, and a line alone
// compiles but has no row to find when it is first called.
COLDMERE_FUNCTION(Tck)
COLDMERE_FUNCTION(TMin)
COLDMERE_FUNCTION(TMax)
COLDMERE_FUNCTION(Pck)
COLDMERE_FUNCTION(PMin)
COLDMERE_FUNCTION(PMax)
COLDMERE_FUNCTION(Vck)
COLDMERE_FUNCTION(RMol)
COLDMERE_FUNCTION(NumComponents)
COLDMERE_FUNCTION(PDewT)
COLDMERE_FUNCTION(TDewP)
COLDMERE_FUNCTION(RT)
COLDMERE_FUNCTION(DPDewDT)
COLDMERE_FUNCTION(TVP)
COLDMERE_FUNCTION(TSV)
COLDMERE_FUNCTION(THV)
COLDMERE_FUNCTION(PTV)
COLDMERE_FUNCTION(VTP)
COLDMERE_FUNCTION(VTS)
COLDMERE_FUNCTION(HGTV)
COLDMERE_FUNCTION(HGTP)
COLDMERE_FUNCTION(SGTV)
COLDMERE_FUNCTION(SGTP)
COLDMERE_FUNCTION(CPGas)
COLDMERE_FUNCTION(CVGas)
COLDMERE_FUNCTION(VISG)
COLDMERE_FUNCTION(TCONG)
COLDMERE_FUNCTION(SoundVelocity)
COLDMERE_FUNCTION(IsentExp)
COLDMERE_FUNCTION(VBubT)
COLDMERE_FUNCTION(HBubT)
COLDMERE_FUNCTION(SBubT)
COLDMERE_FUNCTION(TBubV)
COLDMERE_FUNCTION(TBubP)
COLDMERE_FUNCTION(PBubT)
COLDMERE_FUNCTION(VLiqTP)
COLDMERE_FUNCTION(CPBub)
COLDMERE_FUNCTION(VISBub)
COLDMERE_FUNCTION(TCONBub)
COLDMERE_FUNCTION(DSDT)
COLDMERE_FUNCTION(DSDV)
COLDMERE_FUNCTION(DPDT)
COLDMERE_FUNCTION(DPDV)
COLDMERE_FUNCTION(DHDT)
COLDMERE_FUNCTION(DHDV)
COLDMERE_FUNCTION(XTP)
COLDMERE_FUNCTION(VDewT)
COLDMERE_FUNCTION(VDewP)
COLDMERE_FUNCTION(HDewT)
COLDMERE_FUNCTION(HDewP)
COLDMERE_FUNCTION(SDewT)
COLDMERE_FUNCTION(SDewP)
COLDMERE_FUNCTION(TDewV)
COLDMERE_FUNCTION(HBubP)
COLDMERE_FUNCTION(SBubP)
COLDMERE_FUNCTION(VBubP)
COLDMERE_FUNCTION(TBubH)
COLDMERE_FUNCTION(TBubS)
COLDMERE_FUNCTION(PHT)
