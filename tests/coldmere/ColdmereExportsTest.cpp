// The exported functions and procedures as a host calls them: the help texts,
// selection by the text argument, the input and output node lists, the error
// results with a text in S, and inputs or addresses a careless host might pass.
// The exports run here on a catalogue of closed-form gases under the built-in
// names, so every result has a known value.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>
#include "ExportArguments.h"
#include "FixtureCatalogue.h"
#include "coldmere/ExportCalls.h"
#include "coldmere/LibraryState.h"
#include "core/model/ExternalRoutineInterface.h"

using qel::TExternalArgNode;
using TFunction = long double (*)(unsigned char*, int32_t, int32_t, TExternalArgNode*);
using TProcedure = void (*)(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);

extern "C" {
// Redeclared by hand with C linkage, so the linker matches these by name alone and would not
// notice a changed parameter list. The arguments are the text buffer S, its High, a mode (-1 asks
// for the help text, the calls below pass 1) and the input nodes.
long double Tck(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double PDewT(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double TDewP(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double PTV(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double VLiqTP(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double VDewP(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double HDewP(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double SDewP(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double HBubP(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double SBubP(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double HBubT(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double PHT(unsigned char*, int32_t, int32_t, TExternalArgNode*);
long double NumComponents(unsigned char*, int32_t, int32_t, TExternalArgNode*);
// A procedure returns nothing and gets a second list for its outputs, so a failure can only show
// in those nodes and in S.
void TVHP(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);
void TVHS(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);
void SetH0S0(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);
void RefTer(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);
void RefFys(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);
void SetConcentrations(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);
void GetConcentrations(unsigned char*, int32_t, int32_t, TExternalArgNode*, TExternalArgNode*);
}

namespace coldmere::test {
namespace {

// Runs each test on a new wrapper over the closed-form catalogue, put in place of the library-wide
// one that the exports use. Selections, reference scales, compositions and fixture flags set by
// one test therefore end with it.
class ColdmereExportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The exchange hands back the wrapper that was in place; it is kept so that TearDown can
        // restore it.
        saved_ = ExchangeLibraryWrapper(std::make_unique<TRefrigerantWrapper>(fixtures_.Factory()));
        LibraryWrapper()->SetRNumber("R11");
    }
    // The fixture wrapper that this exchange returns is dropped at once, while fixtures_ still
    // exists.
    void TearDown() override { ExchangeLibraryWrapper(std::move(saved_)); }

    // Calls a function as the host does: name in S, inputs as a node list, mode 1. S is kept in
    // lastText_ afterwards, because it carries either the untouched name or the error text.
    long double Call(TFunction f, const std::string& name, const std::vector<long double>& inputs) {
        TText text(name);
        TNodes nodes(inputs);
        const long double result = f(text.bytes, 255, 1, nodes.First());
        lastText_ = text.Get();
        return result;
    }
    // The overload for procedures, picked by the type of the function pointer. It returns the
    // output nodes in list order; the caller says how many the host would supply.
    std::vector<long double> Call(TProcedure p, const std::string& name, const std::vector<long double>& inputs,
                                  std::size_t outputs) {
        TText text(name);
        TNodes in(inputs);
        TNodes out(std::vector<long double>(outputs, -999));  // the host presets outputs to -999
        p(text.bytes, 255, 1, in.First(), out.First());
        lastText_ = text.Get();
        std::vector<long double> values;
        // Every node is read back, so one that the procedure never wrote shows up as -999.
        for (const TExternalArgNode& node : out.nodes) values.push_back(node.Value);
        return values;
    }
    // The fluid selected at this moment. Take the reference again after a call that names another
    // fluid, since it does not follow the selection.
    TRefrigerant& Current() { return *LibraryWrapper()->Current(); }

    TFixtureCatalogue fixtures_;
    std::unique_ptr<TRefrigerantWrapper> saved_;
    // S as the latest Call left it; direct calls of an export do not update it.
    std::string lastText_;
};

// One row per exported routine. The flag decides whether it is looked up among the functions or
// the procedures, and which of the two name lists it counts towards.
struct THelpCase {
    const char* name;
    bool function;
    const char* text;
};

// The texts are compared character for character, spaces and braces included. A routine added or
// renamed here also changes the list lengths checked at the end of the help test.
const THelpCase HelpTexts[] = {
    {"Tck", true, "T_critical = Tck('RNumber$',Dummy) {[K]}"},
    {"TMin", true, "T_minimum = TMin('RNumber$',Dummy) {[K]}"},
    {"TMax", true, "T_maximum = TMax('RNumber$',Dummy) {[K]}"},
    {"Pck", true, "P_critical = Pck('RNumber$',Dummy) {[Pa]}"},
    {"PMin", true, "P_minimum = PMin('RNumber$',Dummy) {[Pa]}"},
    {"PMax", true, "P_maximum = PMax('RNumber$',Dummy) {[Pa]}"},
    {"Vck", true, "V_critical = Vck('RNumber$',Dummy) {[m^3/kg]}"},
    {"RMol", true, "MolarMass = RMol('RNumber$',0) {[kmol/kg]}"},
    {"NumComponents", true, "NumberOfComponents = NumComponents('RNumber$',0) {[-]}"},
    {"PDewT", true, "PSat_Dew = PDewT('RNumber$',T) {[Pa]}"},
    {"TDewP", true, "TSat_Dew = TDewP('RNumber$',P[,TGuess]) {[K]}"},
    {"RT", true, "HeatOfEvaporation = RT('RNumber$',T) {[J/kg]}"},
    {"DPDewDT", true, "DPDewDT = DPDewDT('RNumber$',T) {[Pa/K]}"},
    {"TVP", true, "T_gas = TVP('RNumber$',V,P) {[K]}"},
    {"TSV", true, "T_gas = TSV('RNumber$',S,V) {[K]}"},
    {"THV", true, "T_gas = THV('RNumber$',H,V) {[K]}"},
    {"PTV", true, "P_gas = PTV('RNumber$',T,V) {[Pa]}"},
    {"VTP", true, "V_gas = VTP('RNumber$',T,P) {[m^3/kg]}"},
    {"VTS", true, "V_gas = VTS('RNumber$',T,S) {[m^3/kg]}"},
    {"HGTV", true, "H_gas = HGTV('RNumber$',T,V) {[J/kg]}"},
    {"HGTP", true, "H_gas = HGTP('RNumber$',T,P) {[J/kg]}"},
    {"SGTV", true, "S_gas = SGTV('RNumber$',T,V) {[J/kg-K]}"},
    {"SGTP", true, "S_gas = SGTP('RNumber$',T,P) {[J/kg-K]}"},
    {"CPGas", true, "Cp_gas = CPGas('RNumber$',T,P) {[J/kg-K]}"},
    {"CVGas", true, "Cv_gas = CVGas('RNumber$',T,V) {[J/kg-K]}"},
    {"VISG", true, "Vicosity_gas = VisG('RNumber$',T,P) {[Pa s]}"},
    {"TCONG", true, "Conductivity_gas = TConG('RNumber$',T,P) {[W/m-K]}"},
    {"SoundVelocity", true, "SoundVelocity_gas = SoundVelocity('RNumber$',T,V,P) {[m/s]}"},
    {"IsentExp", true, "IsentropicExponent = IsentExp('RNumber$',T,V) {[-]}"},
    {"VBubT", true, "VSat_liq = VBubT('RNumber$',T) {[m^3/kg]}"},
    {"HBubT", true, "HSat_liq = HBubT('RNumber$',T[,VGuess]) {[J/kg]}"},
    {"SBubT", true, "SSat_liq = SBubT('RNumber$',T[,VGuess]) {[J/kg-K]}"},
    {"TBubV", true, "TSat_liq = TBubV('RNumber$',VLiq[,TGuess]) {[K]}"},
    {"TBubP", true, "TSat_liq = TBubP('RNumber$',P[,TGuess]) {[K]}"},
    {"PBubT", true, "PSat_liq = PBubT('RNumber$',T) {[Pa]}"},
    {"VLiqTP", true, "V_liq = VLiqTP('RNumber$',T,P[,VGuess]) {[m^3/kg]}"},
    {"CPBub", true, "Cp_sat_liq = CPBub('RNumber$',T[,VGuess]) {[J/kg-K]}"},
    {"VISBub", true, "Viscosity_sat_liq = VISBub('RNumber$',T) {[Pa s]}"},
    {"TCONBub", true, "Conductivity_sat_liq = TCONBub('RNumber$',T) {[W/m-K]}"},
    {"DSDT", true, "DSgasDT = DSDT('RNumber$',T,V) {[J/kg-K-K]}"},
    {"DSDV", true, "DSgasDV = DSDV('RNumber$',T,V) {[J/K-m^3]}"},
    {"DPDT", true, "DPgasDT = DPDT('RNumber$',T,V) {[Pa/K]}"},
    {"DPDV", true, "DPgasDV = DPDV('RNumber$',T,V) {[Pa*kg/m^3]}"},
    {"DHDT", true, "DHgasDT = DHDT('RNumber$',T,V) {[J/kg-K]}"},
    {"DHDV", true, "DHgasDV = DHDV('RNumber$',T,V) {[J/m^3]}"},
    {"XTP", true, "Quality_mixture = XTP('RNumber$',T,P) {[-]}"},
    {"VDewT", true, "VSat_Dew = VDewT('RNumber$',T[,VGuess]) {[m^3/kg]}"},
    {"VDewP", true, "VSat_Dew = VDewP('RNumber$',P[,TGuess,VGuess]) {[m^3/kg]}"},
    {"HDewT", true, "HSat_Dew = HDewT('RNumber$',T[,VGuess]) {[J/kg]}"},
    {"HDewP", true, "HSat_Dew = HDewP('RNumber$',P[,TGuess,VGuess]) {[J/kg]}"},
    {"SDewT", true, "SSat_Dew = SDewT('RNumber$',T[,VGuess]) {[J/kg-K]}"},
    {"SDewP", true, "SSat_Dew = SDewP('RNumber$',P[,TGuess,VGuess]) {[J/kg-K]}"},
    {"TDewV", true, "TSat_Dew = TDewV('RNumber$',V[,TGuess]) {[K]}"},
    {"HBubP", true, "HSat_Bub = HBubP('RNumber$',P[,TGuess,VGuess]) {[J/kg]}"},
    {"SBubP", true, "SSat_Bub = SBubP('RNumber$',P[,TGuess,VGuess]) {[J/kg-K]}"},
    {"VBubP", true, "VSat_Bub = VBubP('RNumber$',P[,TGuess]) {[m^3/kg]}"},
    {"TBubH", true, "TSat_Bub = TBubH('RNumber$',H[,TGuess]) {[K]}"},
    {"TBubS", true, "TSat_Bub = TBubS('RNumber$',S[,TGuess]) {[K]}"},
    {"PHT", true, "P_gas = PHT('RNumber$',H,T[,xLiqGas,PGuess]) {[Pa]}"},
    {"GetVapourComposition", false, "CALL GetVapourComposition('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[molar concentrations]}"},
    {"SetVapourComposition", false, "CALL SetVapourComposition('RNumber$',Comp1,Comp2,...,NumComponents:Dummy) {[molar concentrations]}"},
    {"GetLiquidComposition", false, "CALL GetLiquidComposition('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[molar concentrations]}"},
    {"SetLiquidComposition", false, "CALL SetLiquidComposition('RNumber$',Comp1,Comp2,...,NumComponents:Dummy) {[molar concentrations]}"},
    {"GetConcentrations", false, "CALL GetConcentrations('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[molar concentrations]}"},
    {"SetConcentrations", false, "CALL SetConcentrations('RNumber$',Comp1,Comp2,...,NumComponents:Dummy) {[molar concentrations]}"},
    {"ConcentrationsWeight", false, "CALL ConcentrationsWeight('RNumber$',Dummy:Comp1,Comp2,...,NumComponents) {[mass concentrations]}"},
    {"SetH0S0", false, "CALL SetH0S0('RNumber$',Reference:Dummy) {Reference = 1,2 or 3. 1:Default; 2:ASHRAE; 3:IIR} [-]"},
    {"TPVDewS", false, "CALL TPVDewS('RNumber$',SSat[,TGuess]:TSat,PSat,VSat) {[K],[Pa],[m^3/kg]}"},
    {"TVSP", false, "CALL TVSP('RNumber$',SGas,PGas:TGas,VGas) {[K],[m^3/kg]}"},
    {"TVHP", false, "CALL TVHP('RNumber$',HGas,PGas:TGas,VGas) {[K],[m^3/kg]}"},
    {"TXPH", false, "CALL TXPH('RNumber$',PTwoPhase,HTwoPhase:TTwoPhase,XTwoPhase) {[K],[-]}"},
    {"TXPS", false, "CALL TXPS('RNumber$',PTwoPhase,STwoPhase:TTwoPhase,XTwoPhase) {[K],[-]}"},
    {"PXTH", false, "CALL PXTH('RNumber$',TTwoPhase,HTwoPhase:PTwoPhase,XTwoPhase) {[Pa],[-]}"},
    {"RefTer", false, "CALL RefTer('RNumber$',Dummy:Dummy) {Generates error with reference for thermodynamic properties}"},
    {"RefFys", false, "CALL RefFys('RNumber$',Dummy:Dummy) {Generates error with reference for thermophysical properties}"},
    {"TVLiqSP", false, "CALL TVLiqSP('RNumber$',S,P[,TGuess,VGuess]:T,V) {[K],[m^3/kg]}"},
    {"TVHS", false, "CALL TVHS('RNumber$',H,S[,xLiqGas,TGuess,VGuess]:T,V) {[K],[m^3/kg]}"},
};

// A help call is mode -1 with null node lists, so this also shows that no routine touches its
// nodes in that mode.
TEST_F(ColdmereExportsTest, EveryRoutineAnswersAHelpCallWithItsTextAndLeavesTheFluid) {
    // Deliberately not the R134a that stands in S below: a help call that took S for a selection
    // would change the current fluid, and the check after the loop would see it.
    LibraryWrapper()->SetRNumber("R22");
    for (const THelpCase& c : HelpTexts) {
        // A new buffer for each row, because the help text overwrites the name in it.
        TText text("R134a");
        if (c.function)
            RunFunction(FindFunction(c.name), text.bytes, 255, -1, nullptr);
        else
            RunProcedure(FindProcedure(c.name), text.bytes, 255, -1, nullptr, nullptr);
        EXPECT_EQ(text.Get(), c.text) << c.name;
    }
    EXPECT_EQ(LibraryWrapper()->RNumber(), "R22");
    // The name lists hold exactly the routines that have help texts, in this order.
    std::string functions, procedures;
    for (const THelpCase& c : HelpTexts) {
        std::string& list = c.function ? functions : procedures;
        // A comma goes before every name but the first, so a list of n names holds n - 1 commas.
        list += (list.empty() ? "" : ",") + std::string(c.name);
    }
    EXPECT_EQ(functions.size(), 337u);
    // Lengths in characters, not numbers of routines: 18 procedure names with 191 characters and
    // 17 commas make 208. A new name of n characters adds n + 1.
    EXPECT_EQ(procedures.size(), 208u);
}

TEST_F(ColdmereExportsTest, AHelpTextIsCutToHighCharacters) {
    TText text("R12");
    // High is the number of characters that may be written: 8 leaves "PSat_Dew" of "PSat_Dew =
    // PDewT(...".
    PDewT(text.bytes, 8, -1, nullptr);
    EXPECT_EQ(text.Get(), "PSat_Dew");
    // A High below 0 writes nothing at all.
    TText untouched("R12");
    // The first -1 is the High, the second asks for the help text.
    PDewT(untouched.bytes, -1, -1, nullptr);
    EXPECT_EQ(untouched.Get(), "R12");
}

TEST_F(ColdmereExportsTest, AResultLeavesTheTextAsItWas) {
    // The lower-case name selects R22, yet S keeps the caller's spelling while the fluid reports
    // its own.
    const long double p = Call(PDewT, "r22", {250});
    // 4e6 exp(6 (1 - 300 / 250)) = 4e6 exp(-1.2), about 1.205e6 Pa. The formula uses the fixture's
    // constant Tc of 300 K, not the critical temperature the catalogue gives R22.
    EXPECT_DOUBLE_EQ(static_cast<double>(p), TClosedFormGas::DewPressure(250));
    EXPECT_EQ(lastText_, "r22");
    EXPECT_EQ(Current().RNumber(), "R22");
}

TEST_F(ColdmereExportsTest, AnUnknownRefrigerantIsAnErrorNotThePreviousFluid) {
    // Has to succeed first: it makes R22 the previous fluid, which a failed selection might
    // otherwise silently compute with.
    ASSERT_NE(Call(PDewT, "R22", {250}), ErrorValue);
    // The blank after R134a counts as part of the name; it is not trimmed away.
    for (const char* name : {"R999", "R134a ", ""}) {
        EXPECT_EQ(Call(PDewT, name, {250}), ErrorValue) << name;
        EXPECT_EQ(lastText_, "Unknown refrigerant '" + std::string(name) + "'.");
    }
    // With no return value to carry the error, a procedure puts ErrorValue into both of its
    // outputs.
    const auto outputs = Call(TVHP, "R999", {2e5, 1e5}, 2);
    EXPECT_EQ(outputs, (std::vector<long double>{ErrorValue, ErrorValue}));
    EXPECT_EQ(lastText_, "Unknown refrigerant 'R999'.");
    // None of the failed selections has moved the library off R22.
    EXPECT_EQ(Current().RNumber(), "R22");
}

TEST_F(ColdmereExportsTest, AFailureWritesWhichRoutineFailedForWhichFluid) {
    // R22 of this catalogue has its critical point at 302 K.
    EXPECT_EQ(Call(VLiqTP, "R22", {900, 1e5}), ErrorValue);
    EXPECT_EQ(lastText_, "VLiqTP: R22 has no saturation state above its critical temperature 302 K (T = 900 K).");
    // The gas pressure here is R T / V, so a volume of 0 has to be refused before the division.
    EXPECT_EQ(Call(PTV, "R22", {300, 0}), ErrorValue);
    EXPECT_EQ(lastText_, "PTV: the specific volume must be above 0 m3/kg (0 m3/kg given).");
    // An iteration that fails.
    auto& fluid = static_cast<TClosedFormGas&>(Current());
    // The dew pressure is now Pc / 2 = 2e6 Pa at every temperature. No temperature gives the 1e5
    // Pa asked for, so the iteration cannot succeed and the general text for a failed computation
    // is expected.
    fluid.flatDewCurve = true;
    EXPECT_EQ(Call(TDewP, "R22", {1e5}), ErrorValue);
    EXPECT_EQ(lastText_, "TDewP: R22 could not be computed for these inputs.");
}

// Inputs are judged by their number alone here; the values are chosen so that a call with an
// accepted number succeeds.
TEST_F(ColdmereExportsTest, TheNumberOfInputNodes) {
    // ps is about 1.59e6 Pa. Pressure inputs are taken from the dew curve so that the exact
    // saturation temperature, 260 K, is known.
    const double T = 260, ps = TClosedFormGas::DewPressure(T);
    struct Case {
        TFunction f;
        const char* name;
        std::vector<long double> inputs;
        bool error;
    };
    // Three behaviours are covered. Too few inputs are an error. Surplus inputs are ignored by
    // Tck, PDewT and TDewP. The routines with two optional guesses, and PHT with its optional
    // selector and guess, refuse more inputs than their help text lists.
    const std::vector<Case> cases = {
        {PDewT, "PDewT", {}, true},
        {PTV, "PTV", {300}, true},
        {Tck, "Tck", {}, false},
        {Tck, "Tck", {0, 1, 2}, false},    // inputs it does not read are ignored
        {PDewT, "PDewT", {T, 5}, false},
        {TDewP, "TDewP", {ps, 1, 2}, false},  // a guess only with exactly one more
        {VDewP, "VDewP", {ps}, false},
        {VDewP, "VDewP", {ps, 250}, false},
        {VDewP, "VDewP", {ps, 250, 0.05}, false},
        {VDewP, "VDewP", {ps, 250, 0.05, 1}, true},
        {HDewP, "HDewP", {ps, 250, 0.05, 1}, true},
        {SDewP, "SDewP", {ps, 250, 0.05, 1}, true},
        {HBubP, "HBubP", {ps, 250, 0.05, 1}, true},
        {SBubP, "SBubP", {ps, 250, 0.05, 1}, true},
        {PHT, "PHT", {1e5, 300, 1, 1e5, 7}, true},
    };
    for (const Case& c : cases) {
        const long double result = Call(c.f, "R22", c.inputs);
        EXPECT_EQ(result == ErrorValue, c.error) << c.name << " with " << c.inputs.size() << " inputs";
        if (c.error) {
            // rfind with position 0 can only match at the start, so this checks that the message
            // begins with the routine's name.
            EXPECT_EQ(lastText_.rfind(std::string(c.name) + ": ", 0), 0u) << lastText_;
        }
    }
    // Exact equality shows that the 1 was not used as a guess: with three inputs the iteration
    // takes the same path as with one.
    EXPECT_EQ(Call(TDewP, "R22", {ps, 1, 2}), Call(TDewP, "R22", {ps}));
    // Guesses that are used move the start of the iteration, so the two results agree only within
    // a tolerance, here 1 J/kg.
    EXPECT_NEAR(static_cast<double>(Call(HBubP, "R22", {ps, 250, 0.05})),
                static_cast<double>(Call(HBubP, "R22", {ps})), 1.0);
    // H, S, the selector and two guesses make five inputs at most; the sixth turns both outputs
    // into errors.
    const auto outputs = Call(TVHS, "R22", {1e5, 2000, 1, 300, 0.3, 9}, 2);
    EXPECT_EQ(outputs, (std::vector<long double>{ErrorValue, ErrorValue}));
}

TEST_F(ColdmereExportsTest, AGuessOfZeroOrBelowIsNoGuessAtTheExportToo) {
    const double ps = TClosedFormGas::DewPressure(260);
    const long double none = Call(TDewP, "R22", {ps});
    // Compared exactly, since a guess of 0 or below must leave the iteration's path unchanged, not
    // merely lead to a nearby answer.
    EXPECT_EQ(Call(TDewP, "R22", {ps, 0}), none);
    EXPECT_EQ(Call(TDewP, "R22", {ps, -1}), none);
    // Where the iteration starts: 0.7 Tck without a guess, else the guess.
    for (long double guess : {-1.0L, 0.0L, 258.0L}) {
        auto& fluid = static_cast<TClosedFormGas&>(Current());
        fluid.recordDew = true;
        // Temperatures recorded by the previous round must go, or front() would not be the
        // starting point of this call.
        fluid.dewTemperatures.clear();
        const long double t = guess == -1 ? Call(TDewP, "R22", {ps}) : Call(TDewP, "R22", {ps, guess});
        EXPECT_NEAR(static_cast<double>(t), 260, 0.01);
        ASSERT_FALSE(fluid.dewTemperatures.empty());
        // Without a usable guess the start is 0.7 x 302 K = 211.4 K for R22, far enough from 258 K
        // to tell the two cases apart.
        EXPECT_EQ(fluid.dewTemperatures.front(), guess > 0 ? 258.0 : 0.7 * fluid.Tck());
    }
}

TEST_F(ColdmereExportsTest, ThePhaseSelectorIsRoundedHalvesToEven) {
    struct Case {
        long double given;
        int passed;
    };
    // 0.5 and 2.5 tell this rounding from halves upwards, which would give 1 and 3; 1.5 and 1.6
    // tell it from truncation, which would give 1.
    for (const Case& c : {Case{0.4, 0}, Case{1.6, 2}, Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}}) {
        // Reset to a value no byte can hold, so that a call that never reaches VTP is not mistaken
        // for one that passed the previous selector.
        TClosedFormGas::lastPhase = -1;
        // Only the selector that arrives in VTP matters here; the pressure returned is not looked
        // at.
        Call(PHT, "R22", {1e5, 300, c.given});
        EXPECT_EQ(TClosedFormGas::lastPhase, c.passed) << static_cast<double>(c.given);
    }
    TClosedFormGas::lastPhase = -1;
    Call(PHT, "R22", {1e5, 300});
    // Without a third input the selector is 1.
    EXPECT_EQ(TClosedFormGas::lastPhase, 1);
    // 256 and -1 do not fit the byte that VTP takes. Plain conversion would wrap them to 0 and 255
    // and pass on a phase nobody asked for.
    EXPECT_EQ(Call(PHT, "R22", {1e5, 300, 256}), ErrorValue);
    EXPECT_EQ(Call(PHT, "R22", {1e5, 300, -1}), ErrorValue);
}

TEST_F(ColdmereExportsTest, InputsBeyondTheRangeOfADoubleAreErrors) {
    // Finite in an 80-bit long double but far beyond the largest double, about 1.8e308. The test
    // therefore needs a platform whose long double has that wider range.
    const long double blank = 9.99E3998L;
    for (long double value : {blank, -blank, std::numeric_limits<long double>::infinity(),
                              std::numeric_limits<long double>::quiet_NaN()}) {
        EXPECT_EQ(Call(PDewT, "R22", {value}), ErrorValue);
        // The text counts inputs from 1.
        EXPECT_EQ(lastText_, "PDewT: input 1 is not a finite number.");
    }
    // One bad input among good ones is enough to make both outputs errors.
    const auto outputs = Call(TVHP, "R22", {2e5, blank}, 2);
    EXPECT_EQ(outputs, (std::vector<long double>{ErrorValue, ErrorValue}));
}

TEST_F(ColdmereExportsTest, NullAddressesAndShortOutputListsCrashNothing) {
    // Without S there is neither a fluid name to read nor a place for a message, so ErrorValue is
    // the only sign of failure.
    EXPECT_EQ(PDewT(nullptr, 255, 1, nullptr), ErrorValue);
    TText text("R22");
    EXPECT_EQ(PDewT(text.bytes, 255, 1, nullptr), ErrorValue);
    EXPECT_EQ(text.Get(), "PDewT: needs 1 input.");
    TNodes in(std::vector<long double>{2e5, 1e5});
    // S and the output list are both null, so nothing can be reported; returning at all is what is
    // tested.
    TVHP(nullptr, 255, 1, in.First(), nullptr);
    TText proc("R22");
    TVHP(proc.bytes, 255, 1, in.First(), nullptr);
    EXPECT_EQ(proc.Get(), "TVHP: needs 2 outputs.");
    TNodes one(std::vector<long double>{-999});
    TText shortList("R22");
    // The list ends after one node where two are needed. The node that exists must get ErrorValue,
    // and the procedure must not follow the link past the end.
    TVHP(shortList.bytes, 255, 1, in.First(), one.First());
    EXPECT_EQ(one[0], ErrorValue);
    EXPECT_EQ(shortList.Get(), "TVHP: needs 2 outputs.");
    // A High below 0: the error result, and nothing written into S.
    TText quiet("R999");
    EXPECT_EQ(PDewT(quiet.bytes, -1, 1, nullptr), ErrorValue);
    EXPECT_EQ(quiet.Get(), "R999");
}

// The enthalpy of the saturated liquid at a scale's reference temperature shows which scale is in
// force.
TEST_F(ColdmereExportsTest, TheReferenceScaleIsChosenPerFluidAndHolds) {
    // 3 is the IIR scale, on which saturated liquid at 273.15 K has 200 kJ/kg. A procedure with
    // only a dummy output reports success as 0 in it.
    EXPECT_EQ(Call(SetH0S0, "R22", {3}, 1), (std::vector<long double>{0}));
    EXPECT_NEAR(static_cast<double>(Call(HBubT, "R22", {273.15})), 200000, 1e-6);
    // Another fluid in between: R22 comes back on the scale it chose.
    Call(PDewT, "R134a", {250});
    EXPECT_NEAR(static_cast<double>(Call(HBubT, "R22", {273.15})), 200000, 1e-6);
    // 2.4 rounds to the ASHRAE choice.
    Call(SetH0S0, "R22", {2.4}, 1);
    // On the ASHRAE scale the saturated liquid has zero enthalpy at 233.15 K (-40 degrees).
    EXPECT_NEAR(static_cast<double>(Call(HBubT, "R22", {233.15})), 0, 1e-6);
    for (long double reference : {0.0L, 5.0L, -1.0L}) {
        EXPECT_EQ(Call(SetH0S0, "R22", {reference}, 1), (std::vector<long double>{ErrorValue}));
        EXPECT_EQ(lastText_, "SetH0S0: Reference must be 1, 2, 3 or 4.");
        // A refused choice leaves the earlier one alone: the zero is still at 233.15 K.
        EXPECT_NEAR(static_cast<double>(Call(HBubT, "R22", {233.15})), 0, 1e-6);
    }
    Call(SetH0S0, "R22", {1}, 1);
    // Choice 1 takes the enthalpy offset back to exactly 0, so nothing of the earlier choices
    // remains.
    EXPECT_EQ(Current().GetHOffset(), 0);
}

TEST_F(ColdmereExportsTest, TheReferenceTextsComeFromTheFluidTheLastCallSelected) {
    Call(PDewT, "R22", {250});
    // Another fluid's name than the selected one, to show that RefTer does not select by S but
    // only writes into it.
    TText text("R134a");
    // Null node lists are accepted here, as the answer goes into S alone.
    RefTer(text.bytes, 255, 1, nullptr, nullptr);
    EXPECT_EQ(text.Get(), "Thermodynamics of R22");
    // S now holds the text of the call before, which is no refrigerant name, and the call still
    // answers for R22.
    RefFys(text.bytes, 255, 1, nullptr, nullptr);
    EXPECT_EQ(text.Get(), "Transport of R22");
    // The reference texts are cut to High characters just as the help texts are.
    RefFys(text.bytes, 5, 1, nullptr, nullptr);
    EXPECT_EQ(text.Get(), "Trans");
}

TEST_F(ColdmereExportsTest, CompositionsFollowTheFluidsComponents) {
    // R401A has three components in this catalogue, R22 one.
    EXPECT_EQ(Call(NumComponents, "R401A", {0}), 3);
    EXPECT_EQ(Call(SetConcentrations, "R401A", {0.5, 0.3, 0.2}, 1), (std::vector<long double>{0}));
    // Exact comparison works because the expected values are double literals widened to long
    // double: a pass through double storage does not change them.
    EXPECT_EQ(Call(GetConcentrations, "R401A", {0}, 3), (std::vector<long double>{0.5, 0.3, 0.2}));
    // Two values for three components are refused by their number, although they sum to 1.
    EXPECT_EQ(Call(SetConcentrations, "R401A", {0.5, 0.5}, 1), (std::vector<long double>{ErrorValue}));
    EXPECT_EQ(lastText_, "SetConcentrations: R401A has 3 components: give 3 values (2 given).");
    // A pure fluid answers with the single fraction 1.
    EXPECT_EQ(Call(GetConcentrations, "R22", {0}, 1), (std::vector<long double>{1}));
    // The blend's composition is still there after R22 was selected.
    EXPECT_EQ(Call(GetConcentrations, "R401A", {0}, 3), (std::vector<long double>{0.5, 0.3, 0.2}));
    // Fractions that do not sum to 1 are refused with the reason and change nothing.
    EXPECT_EQ(Call(SetConcentrations, "R401A", {0.5, 0.3, 0.3}, 1), (std::vector<long double>{ErrorValue}));
    EXPECT_EQ(lastText_, "SetConcentrations: the molar concentrations must not be negative and must sum to 1.");
    // The refused set, whose sum is 1.1, has not replaced any part of the stored composition.
    EXPECT_EQ(Call(GetConcentrations, "R401A", {0}, 3), (std::vector<long double>{0.5, 0.3, 0.2}));
}

// Calls the conversion directly and needs no library state, hence a plain test without the
// fixture.
TEST(ColdmerePhaseSelectorTest, OutsideAByteIsRefused) {
    // Starts at a value that no check below expects, so a selector that was never written would be
    // noticed.
    uint8_t selector = 7;
    // The range is judged after rounding: 255.4 becomes 255 and passes, 255.6 becomes 256 and is
    // refused. At the lower end -0.6 becomes -1 and is refused, while -0.4 becomes 0 and passes.
    EXPECT_TRUE(PhaseSelector(255.4, selector));
    EXPECT_EQ(selector, 255);
    EXPECT_FALSE(PhaseSelector(255.6, selector));
    EXPECT_FALSE(PhaseSelector(-0.6, selector));
    EXPECT_TRUE(PhaseSelector(-0.4, selector));
    EXPECT_EQ(selector, 0);
}

}  // namespace
}  // namespace coldmere::test
