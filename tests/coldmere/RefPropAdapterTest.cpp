// The reference-fluid adapter against a stand-in of the outside library that records
// every request and answers from a table: the request stream of a creation, the unit
// conversions both ways, the caching of flash and saturation states, the phase rule,
// the states the saturated-liquid and dew-slope operations use, and the creations that
// must fail instead of running on a wrong or refused fluid.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <cmath>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>
#include "coldmere/RefrigerantWrapper.h"
#include "coldmere/fluids/CRefProp.h"

namespace coldmere::test {
namespace {

struct TRequest {
    std::string Text;
    int32_t Code = 0, NIn = 0;
    double In[100] = {};
    // The request kind: the Code when negative, else In 1.
    int32_t Kind() const { return Code < 0 ? Code : static_cast<int32_t>(In[0]); }
};

// The stand-in's controls, from the same loaded copy the adapter calls.
class TStandIn {
public:
    TStandIn() : handle_(dlopen(QEL_COLDMERE_REF_STANDIN, RTLD_NOW | RTLD_LOCAL)) {
        reset_ = reinterpret_cast<void (*)()>(dlsym(handle_, "RefStandInReset"));
        count_ = reinterpret_cast<int32_t (*)()>(dlsym(handle_, "RefStandInCount"));
        record_ =
            reinterpret_cast<void (*)(int32_t, char*, int32_t*, int32_t*, double*)>(dlsym(handle_, "RefStandInRecord"));
        answer_ = reinterpret_cast<void (*)(int32_t, const double*, int32_t)>(dlsym(handle_, "RefStandInAnswer"));
        fail_ = reinterpret_cast<void (*)(int32_t, int32_t)>(dlsym(handle_, "RefStandInFail"));
        dewVolume_ = reinterpret_cast<void (*)(double)>(dlsym(handle_, "RefStandInDewVolume"));
        model_ = reinterpret_cast<void (*)()>(dlsym(handle_, "RefStandInModel"));
        reset_();
    }
    ~TStandIn() { dlclose(handle_); }

    int32_t Count() const { return count_(); }
    TRequest At(int32_t i) const {
        TRequest r;
        char text[256];
        record_(i, text, &r.Code, &r.NIn, r.In);
        r.Text = text;
        return r;
    }
    TRequest Last() const { return At(Count() - 1); }
    void Answer(int32_t kind, const std::vector<double>& out) {
        answer_(kind, out.data(), static_cast<int32_t>(out.size()));
    }
    void Fail(int32_t kind, int32_t code) { fail_(kind, code); }
    void Reset() { reset_(); }
    void DewVolume(double a) { dewVolume_(a); }
    // Answers flashes and saturations from the stand-in's model fluid (see ModelFluid).
    void Model() { model_(); }
    // The requests from number first on.
    std::vector<TRequest> Since(int32_t first) const {
        std::vector<TRequest> out;
        for (int32_t i = first; i < Count(); ++i) out.push_back(At(i));
        return out;
    }

private:
    void* handle_;
    void (*reset_)();
    int32_t (*count_)();
    void (*record_)(int32_t, char*, int32_t*, int32_t*, double*);
    void (*answer_)(int32_t, const double*, int32_t);
    void (*fail_)(int32_t, int32_t);
    void (*dewVolume_)(double);
    void (*model_)();
};

TRefPropSettings StandInSettings(const std::string& folder = "/data/fluids/") {
    return {QEL_COLDMERE_REF_STANDIN, folder, "HMX.BNC"};
}

// A state block of 15 values: T, P (kPa), -, V (L/mol), -, h (J/mol), s, cv, cp (J/(mol K)),
// w (m/s), q.
std::vector<double> Block(double T, double PkPa, double Vmolar, double h, double s, double cv, double cp, double w,
                          double q) {
    return {T, PkPa, 0, Vmolar, 0, h, s, cv, cp, w, q, 0, 0, 0, 0};
}

// Three blocks for a pure fluid (n = 1): overall, liquid and vapour, each followed by one
// composition value.
std::vector<double> Blocks(const std::vector<double>& overall, const std::vector<double>& liquid,
                           const std::vector<double>& vapour) {
    std::vector<double> out = overall;
    out.push_back(1);
    out.insert(out.end(), liquid.begin(), liquid.end());
    out.push_back(1);
    out.insert(out.end(), vapour.begin(), vapour.end());
    out.push_back(1);
    return out;
}

TEST(RefPropAdapter, CreatingABlendSendsTheSetUpAndConstructionRequestsInOrder) {
    TStandIn standIn;
    TRefProp fluid(StandInSettings("/data/fluids/"), "r401a");
    ASSERT_EQ(standIn.Count(), 5);
    const TRequest setUp = standIn.At(0);
    EXPECT_EQ(setUp.Text, "/data/fluids\\|HMX.BNC|R22.fld|R152a.fld|R124.fld|");
    EXPECT_EQ(setUp.Code, -1);
    EXPECT_EQ(setUp.NIn, 3);
    EXPECT_EQ(std::vector<double>(setUp.In, setUp.In + 3), (std::vector<double>{3, 3, 2}));
    const int32_t kinds[] = {-1, 20, -2, 8, 23};
    const int32_t nIn[] = {3, 4, 10, 4, 8};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(standIn.At(i).Kind(), kinds[i]) << i;
        EXPECT_EQ(standIn.At(i).NIn, nIn[i]) << i;
    }
    const TRequest composition = standIn.At(1);
    EXPECT_EQ(std::vector<double>(composition.In + 1, composition.In + 4), (std::vector<double>{0.53, 0.13, 0.34}));
    EXPECT_EQ(standIn.At(2).In[0], 3);  // the IIR reference state
    // The critical point (370 K, 4000 kPa, 4 mol/L) and the molar mass (100) in SI per kg.
    EXPECT_EQ(fluid.RMol(), 100);
    EXPECT_EQ(fluid.Tck(), 370);
    EXPECT_EQ(fluid.Pck(), 4e6);
    EXPECT_DOUBLE_EQ(fluid.Vck(), 1 / 400.0);
    const TRequest range = standIn.At(4);
    EXPECT_EQ(range.In[1], 1);
    EXPECT_EQ(range.In[2], 370);
    EXPECT_DOUBLE_EQ(range.In[3], 4);
    EXPECT_EQ(range.In[4], 4000);
    EXPECT_EQ(fluid.TMin(), 150);
    EXPECT_EQ(fluid.TMax(), 500);
    EXPECT_EQ(fluid.PMax(), 2e7);
    std::string name;
    fluid.FullName(name);
    EXPECT_EQ(name, "R401A, R22/152a/124 (53/13/34), R401A");
    EXPECT_EQ(fluid.InternalNumber(), 1035);
    EXPECT_EQ(fluid.NumComponents(), 3);
    EXPECT_EQ(fluid.RefTer(), "NIST RefProp");
}

TEST(RefPropAdapter, ConvertsUnitsBothWaysAndAsksOnceForTheSameState) {
    TStandIn standIn;
    TRefProp fluid(StandInSettings(), "R134a");
    // M = 100 g/mol: 2 L/mol is 0.02 m3/kg, 20000 J/mol 200000 J/kg.
    standIn.Answer(2, Blocks(Block(0, 500, 0, 20000, 100, 50, 70, 150, 0.5), Block(300, 500, 0.001, 0, 0, 0, 0, 0, 0),
                             Block(300, 500, 3, 0, 0, 0, 0, 0, 1)));
    const int32_t before = standIn.Count();
    EXPECT_DOUBLE_EQ(fluid.PTV(1, 300, 0.02), 500000);
    const TRequest flash = standIn.Last();
    EXPECT_EQ(flash.Kind(), 2);
    EXPECT_EQ(flash.In[1], 300);
    EXPECT_DOUBLE_EQ(flash.In[2], 0.5);  // mol/L
    EXPECT_EQ(flash.NIn, 4);
    EXPECT_DOUBLE_EQ(fluid.PTV(1, 300, 0.02), 500000);
    EXPECT_DOUBLE_EQ(fluid.HGTV(1, 300, 0.02), 200000);
    EXPECT_DOUBLE_EQ(fluid.SGTV(1, 300, 0.02), 1000);
    EXPECT_DOUBLE_EQ(fluid.CVGas(300, 0.02), 500);
    EXPECT_EQ(standIn.Count(), before + 1);
    // From T and P: the pressure goes out in kPa; a viscosity comes back in uPa s.
    standIn.Answer(25, Block(0, 0, 1.5, 0, 0, 0, 0, 0, 1));
    standIn.Answer(9, {12.5, 0.0175});
    EXPECT_DOUBLE_EQ(fluid.VISG(320, 2e5), 12.5e-6);
    const TRequest transport = standIn.Last();
    EXPECT_EQ(transport.Kind(), 9);
    EXPECT_EQ(transport.In[1], 320);
    EXPECT_DOUBLE_EQ(transport.In[2], 1.5);  // V M, L/mol
    const TRequest phaseFlash = standIn.At(standIn.Count() - 2);
    EXPECT_EQ(phaseFlash.Kind(), 25);
    EXPECT_EQ(phaseFlash.In[2], 200);  // kPa
    EXPECT_EQ(phaseFlash.In[4], 2);    // the vapour phase, plus 1
    EXPECT_DOUBLE_EQ(fluid.TCONG(320, 2e5), 0.0175);
    // Enthalpy and entropy inputs go out per mole.
    standIn.Answer(3, Blocks(Block(280, 0, 2, 0, 0, 0, 0, 0, 1), Block(0, 0, 0, 0, 0, 0, 0, 0, 0),
                             Block(0, 0, 0, 0, 0, 0, 0, 0, 0)));
    double T = 0, V = 0;
    fluid.TVHP(250000, 3e5, T, V, 0, -1, -1);
    EXPECT_EQ(T, 280);
    EXPECT_DOUBLE_EQ(V, 0.02);
    EXPECT_EQ(standIn.Last().In[1], 300);    // kPa
    EXPECT_EQ(standIn.Last().In[2], 25000);  // J/mol
}

TEST(RefPropAdapter, PhaseRuleGivesTheSaturatedVapourForALiquidFlashBelowTck) {
    TStandIn standIn;
    TRefProp fluid(StandInSettings(), "R134a");
    standIn.Answer(1, Blocks(Block(0, 0, 0.08, 0, 0, 0, 0, 0, 0), Block(0, 0, 0, 0, 0, 0, 0, 0, 0),
                             Block(0, 0, 0, 0, 0, 0, 0, 0, 0)));
    standIn.Answer(6, Blocks(Block(0, 700, 0.08, 0, 0, 0, 0, 0, 0), Block(0, 700, 0.08, 0, 0, 0, 0, 0, 0),
                             Block(0, 700, 3.1, 0, 0, 0, 0, 0, 1)));
    EXPECT_DOUBLE_EQ(fluid.VTP(0, 300, 7e5, -1), 0.0008);
    EXPECT_DOUBLE_EQ(fluid.VTP(1, 300, 7e5, -1), 0.031);
    EXPECT_EQ(standIn.Last().Kind(), 6);
    EXPECT_EQ(standIn.Last().In[1], 300);
}

// The slope of the dew curve and the saturated liquid's transport use the states of
// their own saturation request at T, not whatever was flashed last.
TEST(RefPropAdapter, SaturationOperationsUseTheirOwnSaturatedStates) {
    TStandIn standIn;
    TRefProp fluid(StandInSettings(), "R134a");
    standIn.Answer(2, Blocks(Block(0, 900, 0, 0, 0, 0, 0, 0, 1), Block(0, 0, 0, 0, 0, 0, 0, 0, 0),
                             Block(0, 0, 0, 0, 0, 0, 0, 0, 0)));
    fluid.PTV(1, 350, 0.05);
    standIn.Answer(6, Blocks(Block(0, 0, 0, 0, 0, 0, 0, 0, 0), Block(0, 500, 0.08, 0, 0, 0, 0, 0, 0),
                             Block(0, 500, 4.2, 0, 0, 0, 0, 0, 1)));
    standIn.Answer(33, {7.5});
    EXPECT_DOUBLE_EQ(fluid.DPDewDT(280), 7500);
    EXPECT_EQ(standIn.Last().In[1], 280);
    EXPECT_DOUBLE_EQ(standIn.Last().In[2], 4.2);
    standIn.Answer(9, {210, 0.09});
    EXPECT_DOUBLE_EQ(fluid.VISBub(280), 210e-6);
    EXPECT_EQ(standIn.Last().In[1], 280);
    EXPECT_DOUBLE_EQ(standIn.Last().In[2], 0.08);
    EXPECT_DOUBLE_EQ(fluid.TCONBub(280), 0.09);
    EXPECT_EQ(standIn.Last().Kind(), 9);
    EXPECT_DOUBLE_EQ(standIn.Last().In[2], 0.08);
    // The saturated liquid's cp: the liquid flash at the bubble state of T, its volume
    // as the guess (12.5 mol/L).
    standIn.Answer(25, Block(0, 0, 0.08, 0, 0, 90, 120, 0, 0));
    EXPECT_DOUBLE_EQ(fluid.CPBub(280, -1), 1200);
    const TRequest liquid = standIn.Last();
    EXPECT_EQ(liquid.Kind(), 25);
    EXPECT_EQ(liquid.In[1], 280);
    EXPECT_DOUBLE_EQ(liquid.In[2], 500);
    EXPECT_EQ(liquid.In[4], 1);  // the liquid phase, plus 1
    EXPECT_EQ(liquid.In[5], 1);
    EXPECT_DOUBLE_EQ(liquid.In[6], 12.5);
}

// A saturation at the same T is asked once; the dew temperature of a volume is found
// by bisecting on the dew volume at T less the volume (here V = 600 / T L/mol).
TEST(RefPropAdapter, SaturationCacheAndTheDewTemperatureOfAVolume) {
    TStandIn standIn;
    TRefProp fluid(StandInSettings(), "R134a");
    standIn.DewVolume(600);
    const int32_t before = standIn.Count();
    EXPECT_DOUBLE_EQ(fluid.VDewT(300, -1), 0.02);
    EXPECT_DOUBLE_EQ(fluid.VDewT(300, -1), 0.02);
    EXPECT_EQ(standIn.Count(), before + 1);
    EXPECT_NEAR(fluid.TDewV(0.025, -1), 240, 240 * 2e-6);
    EXPECT_EQ(standIn.Last().Kind(), 6);
}

TEST(RefPropAdapter, ARefusedRequestGivesErrorValueAndKeepsTheStates) {
    TStandIn standIn;
    TRefProp fluid(StandInSettings(), "R134a");
    standIn.Answer(2, Blocks(Block(0, 500, 0, 0, 0, 0, 0, 0, 1), Block(0, 0, 0, 0, 0, 0, 0, 0, 0),
                             Block(0, 0, 0, 0, 0, 0, 0, 0, 0)));
    ASSERT_DOUBLE_EQ(fluid.PTV(1, 300, 0.02), 500000);
    standIn.Fail(2, 1);
    EXPECT_EQ(fluid.PTV(1, 300, 0.03), ErrorValue);
    const int32_t count = standIn.Count();
    EXPECT_DOUBLE_EQ(fluid.PTV(1, 300, 0.02), 500000);
    EXPECT_EQ(standIn.Count(), count);  // still the kept state
    // Inputs that are not finite are not sent at all.
    for (const double bad : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        EXPECT_EQ(fluid.PTV(1, bad, 0.02), ErrorValue);
        EXPECT_EQ(fluid.VTP(0, 300, bad, -1), ErrorValue);
        EXPECT_EQ(fluid.PDewT(bad), ErrorValue);
    }
    EXPECT_EQ(standIn.Count(), count);
    EXPECT_DOUBLE_EQ(fluid.PTV(1, 300, 0.02), 500000);
}

TEST(RefPropAdapter, CreationsThatMustFail) {
    TStandIn standIn;
    EXPECT_THROW(TRefProp(StandInSettings(), "R999"), TRefPropError);  // not silently ammonia
    EXPECT_THROW(TRefProp(StandInSettings(std::string(240, 'f')), "R401A"), TRefPropError);
    for (const int32_t kind : {-1, 20, -2, 8, 23}) {
        standIn.Reset();
        standIn.Fail(kind, 101);
        EXPECT_THROW(TRefProp(StandInSettings(), "R717"), TRefPropError) << kind;
    }
    standIn.Reset();
    try {
        TRefProp({"/nonexistent/RefPropDLL.so", "", ""}, "R717");
        ADD_FAILURE() << "created without its library";
    } catch (const TRefPropError& e) {
        EXPECT_STREQ(e.what(), "Error loading Refprop DLL!");
    }
    try {
        TRefProp({"libm.so.6", "", ""}, "R717");
        ADD_FAILURE() << "created without the entry";
    } catch (const TRefPropError& e) {
        EXPECT_STREQ(e.what(), "Error loading Refprop function!");
    }
}

TEST(RefPropAdapter, AMixtureTakesItsNamesFromTheLibrary) {
    TStandIn standIn;
    TRefProp mixture(StandInSettings(), {"R22.FLD", "R22.FLD"}, {0.5, 0.5});
    EXPECT_EQ(standIn.At(0).Text, "/data/fluids\\|HMX.BNC|R22.FLD|R22.FLD|");
    EXPECT_EQ(mixture.RNumber(), "R22,R22");
    std::string name;
    mixture.FullName(name);
    EXPECT_EQ(name, "R22,R22, CHLORODIFLUOROMETHANE,CHLORODIFLUOROMETHANE");
    EXPECT_EQ(mixture.Category(), 0);
}

// The stand-in's model fluid in the adapter's units (M = 100 g/mol): PV = RT + BP,
// cp = 4R, and the vapour pressure Pc exp(6 (1 - Tc/T)) with Tc = 370 K, Pc = 4 MPa.
namespace ModelFluid {
constexpr double R = 83.14462618;  // J/(kg K)
constexpr double B = -5e-4;        // m3/kg
double Pressure(double T, double V) { return R * T / (V - B); }
double Volume(double T, double P) { return R * T / P + B; }
double Enthalpy(double T, double P) { return 4 * R * T + B * P; }
double Entropy(double T, double P) { return 4 * R * std::log(T / 300) - R * std::log(P / 1e5); }
double DewPressure(double T) { return 4e6 * std::exp(6 * (1 - 370 / T)); }
double Latent() { return R * 6 * 370; }
}  // namespace ModelFluid

// A fluid of the adapter whose requests the stand-in's model fluid answers.
class RefPropModel : public ::testing::Test {
protected:
    void SetUp() override { standIn.Model(); }
    TStandIn standIn;
    TRefProp fluid{StandInSettings(), "R134a"};
};

// Each search of the adapter finds the model fluid's own state again, in SI per kg.
TEST_F(RefPropModel, SearchesFindTheModelFluidsStates) {
    using namespace ModelFluid;
    const double T = 400, V = 0.01, P = Pressure(T, V);
    const double P2 = 2e6, V2 = Volume(T, P2);
    const double Pw = 0.5 * DewPressure(300);
    struct TCase {
        const char* name;
        std::function<double()> compute;
        double expected, tolerance;
    };
    double outT = 0, outV = 0, outP = 0, outX = 0;
    const TCase cases[] = {
        {"TVP", [&] { return fluid.TVP(0, V, P, -1); }, T, 1e-6},
        {"THV", [&] { return fluid.THV(0, Enthalpy(T, P), V, -1); }, T, 0.02},
        {"TSV", [&] { return fluid.TSV(0, Entropy(T, P), V, -1); }, T, 0.02},
        {"PHT", [&] { return fluid.PHT(1, Enthalpy(T, P2), T, -1); }, P2, 1},
        {"VTS", [&] { return fluid.VTS(0, 300, Entropy(300, Pw), -1); }, Volume(300, Pw), 3e-3 * Volume(300, Pw)},
        {"TVHS T",
         [&] {
             fluid.TVHS(Enthalpy(T, P2), Entropy(T, P2), outT, outV, 0, -1, -1);
             return outT;
         },
         T, 0.02},
        {"TVHS V", [&] { return outV; }, V2, 1e-4 * V2},
        {"TVLiqSP T",
         [&] {
             fluid.TVLiqSP(Entropy(280, 3e6), 3e6, outT, outV, -1, -1);
             return outT;
         },
         280, 1e-9},
        {"TVLiqSP V", [&] { return outV; }, Volume(280, 3e6), 1e-12},
        {"TPVDewS T",
         [&] {
             fluid.TPVDewS(Entropy(300, DewPressure(300)), outT, outP, outV, -1);
             return outT;
         },
         300, 0.1},
        {"TPVDewS P", [&] { return outP; }, DewPressure(300), 3e-3 * DewPressure(300)},
        {"TBubH", [&] { return fluid.TBubH(Enthalpy(300, DewPressure(300)) - Latent(), -1); }, 300, 0.05},
        {"TBubS", [&] { return fluid.TBubS(Entropy(300, DewPressure(300)) - Latent() / 300, -1); }, 300, 0.1},
        {"IsentExp", [&] { return fluid.IsentExp(T, V); }, 4.0 / 3 * V / (V - B), 2e-3},
        {"DPDT", [&] { return fluid.DPDT(T, V); }, R / (V - B), 1e-6},
        {"DPDV", [&] { return fluid.DPDV(T, V); }, -R * T / ((V - B) * (V - B)), 2e-3 * R * T / ((V - B) * (V - B))},
        {"DHDT", [&] { return fluid.DHDT(T, V); }, 4 * R + B * R / (V - B), 1e-4},
        {"DHDV", [&] { return fluid.DHDV(T, V); }, -B * R * T / ((V - B) * (V - B)), 2e-3 * std::fabs(B) * R * T / ((V - B) * (V - B))},
        {"DSDT", [&] { return fluid.DSDT(T, V); }, 3 * R / T, 3e-4 * R / T},
        {"DSDV", [&] { return fluid.DSDV(T, V); }, R / (V - B), 2e-3 * R / (V - B)},
        {"PXTH P",
         [&] {
             fluid.PXTH(T, Enthalpy(T, P2), outP, outX);
             return outP;
         },
         P2, 1},
        // The model's quality of a superheated state, as the quality request gives it back.
        {"PXTH X", [&] { return outX; }, 998, 0},
    };
    for (const TCase& c : cases) EXPECT_NEAR(c.compute(), c.expected, c.tolerance) << c.name;
    // PXTH's quality belongs to the flash at the pressure it found.
    const std::vector<TRequest> all = standIn.Since(0);
    ASSERT_EQ(all.back().Kind(), 29);
    ASSERT_EQ(all.back().In[1], 998);
    EXPECT_EQ(all[all.size() - 2].Kind(), 1);
    EXPECT_NEAR(all[all.size() - 2].In[2], P2 / 1000, 1e-3);
}

// The request streams that show how the searches start and what they hand on.
TEST_F(RefPropModel, SearchesStartAndHandOnThePhaseSelectorAsTheAdapterSays) {
    using namespace ModelFluid;
    auto kinds = [](const std::vector<TRequest>& requests) {
        std::vector<int32_t> out;
        for (const TRequest& r : requests) out.push_back(r.Kind());
        return out;
    };
    // Below 1.5 Vck (0.00375 m3/kg) TVP starts at Tck whatever the guess; above it at the guess.
    int32_t first = standIn.Count();
    EXPECT_NEAR(fluid.TVP(0, 0.003, Pressure(400, 0.003), 450), 400, 1e-6);
    EXPECT_EQ(standIn.At(first).In[1], 370);
    first = standIn.Count();
    EXPECT_NEAR(fluid.TVP(0, 0.01, Pressure(400, 0.01), 450), 400, 1e-6);
    EXPECT_EQ(standIn.At(first).In[1], 450);
    // A state on the liquid side below Tck: with 1 the entropy is the saturated vapour's
    // (saturation requests at T), with 0 the flash's own.
    const double Vl = 0.003, Sl = Entropy(300, Pressure(300, Vl));
    first = standIn.Count();
    EXPECT_NEAR(fluid.TSV(0, Sl, Vl, 300.5), 300, 0.02);
    std::vector<int32_t> k = kinds(standIn.Since(first));
    EXPECT_EQ(std::count(k.begin(), k.end(), 6), 0);
    first = standIn.Count();
    fluid.TSV(1, Sl, Vl, 300.5);
    k = kinds(standIn.Since(first));
    EXPECT_GT(std::count(k.begin(), k.end(), 6), 0);
    // VTS below 0.95 Tck starts at the saturated vapour: the dew pressure of T, then the
    // flash from T and that pressure.
    first = standIn.Count();
    fluid.VTS(0, 300, Entropy(300, 5e5), -1);
    const std::vector<TRequest> vts = standIn.Since(first);
    ASSERT_GE(vts.size(), 3u);
    EXPECT_EQ(vts[0].Kind(), 6);
    EXPECT_EQ(vts[0].In[1], 300);
    EXPECT_EQ(vts[1].Kind(), 1);
    EXPECT_NEAR(vts[1].In[2], DewPressure(300) / 1000, 1e-6);
    // TVHS: h and s of one flash, three flashes an iteration (T + 0.05, T, V + 0.001 V).
    first = standIn.Count();
    double T = 0, V = 0;
    fluid.TVHS(Enthalpy(400, 2e6), Entropy(400, 2e6), T, V, 0, -1, 0.02);
    std::vector<TRequest> tvhs;
    for (const TRequest& r : standIn.Since(first))
        if (r.Kind() == 2) tvhs.push_back(r);
    ASSERT_GE(tvhs.size(), 4u);
    EXPECT_DOUBLE_EQ(tvhs[0].In[1], 370.05);
    EXPECT_DOUBLE_EQ(tvhs[0].In[2], 0.5);  // 1 / (0.02 m3/kg 100 g/mol)
    EXPECT_EQ(tvhs[1].In[1], 370);
    EXPECT_DOUBLE_EQ(tvhs[1].In[2], 0.5);
    EXPECT_EQ(tvhs[2].In[1], 370);
    EXPECT_DOUBLE_EQ(tvhs[2].In[2], 0.5 / 1.001);
    EXPECT_NE(tvhs[3].In[1], 370);
    EXPECT_NE(tvhs[3].In[1], 370.05);
    // TPVDewS asks only saturations, at T and at T + 0.1.
    first = standIn.Count();
    fluid.TPVDewS(Entropy(300, DewPressure(300)), T, V, V, 290);
    const std::vector<TRequest> dew = standIn.Since(first);
    ASSERT_GE(dew.size(), 2u);
    for (const TRequest& r : dew) EXPECT_EQ(r.Kind(), 6);
    EXPECT_EQ(dew[0].In[1], 290);
    EXPECT_DOUBLE_EQ(dew[1].In[1], 290.1);
}

// A request refused anywhere inside a search makes the search's result ErrorValue,
// never a number computed from ErrorValue.
TEST_F(RefPropModel, ARefusedRequestInsideASearchGivesErrorValue) {
    using namespace ModelFluid;
    const double T = 400, V = 0.01, P = Pressure(T, V);
    double a = 0, b = 0, c = 0;
    struct TCase {
        int32_t refused;
        const char* name;
        std::function<double()> compute;
    };
    const TCase cases[] = {
        {2, "TVP", [&] { return fluid.TVP(0, V, P, -1); }},
        {2, "THV", [&] { return fluid.THV(0, Enthalpy(T, P), V, -1); }},
        {2, "TSV", [&] { return fluid.TSV(0, Entropy(T, P), V, -1); }},
        {2, "DPDT", [&] { return fluid.DPDT(T, V); }},
        {2, "DHDV", [&] { return fluid.DHDV(T, V); }},
        {2, "IsentExp", [&] { return fluid.IsentExp(T, V); }},
        {2, "VTS", [&] { return fluid.VTS(0, 300, Entropy(300, 5e5), -1); }},
        // (at another T: the saturation at 300 K is still the adapter's kept state)
        {6, "VTS", [&] { return fluid.VTS(0, 310, Entropy(310, 5e5), -1); }},
        {1, "PHT", [&] { return fluid.PHT(1, Enthalpy(T, 2e6), T, -1); }},
        {6, "TBubH", [&] { return fluid.TBubH(-85000, -1); }},
        {2, "TVHS",
         [&] {
             fluid.TVHS(Enthalpy(T, 2e6), Entropy(T, 2e6), a, b, 0, -1, 0.02);
             return a == ErrorValue && b == ErrorValue ? ErrorValue : 0;
         }},
        {6, "TPVDewS",
         [&] {
             fluid.TPVDewS(Entropy(300, DewPressure(300)), a, b, c, -1);
             return a == ErrorValue && b == ErrorValue && c == ErrorValue ? ErrorValue : 0;
         }},
        {1, "PXTH",
         [&] {
             fluid.PXTH(T, Enthalpy(T, 2e6), a, b);
             return a == ErrorValue && b == ErrorValue ? ErrorValue : 0;
         }},
    };
    for (const TCase& c : cases) {
        standIn.Reset();
        standIn.Model();
        standIn.Fail(c.refused, 5);
        EXPECT_EQ(c.compute(), ErrorValue) << c.name << " with request " << c.refused << " refused";
    }
}

class RefPropWrapper : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("refprop-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "HMX.BNC") << "mixture data\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

TEST_F(RefPropWrapper, SwitchesToTheReferenceCatalogueOnlyWithItsFolder) {
    TStandIn standIn;
    TRefrigerantWrapper wrapper;
    wrapper.SetFluidsDir((folder / "missing").string());
    wrapper.SetMixFile("HMX.BNC");
    wrapper.SetRefProp(true);
    EXPECT_TRUE(wrapper.RefPropFailed());
    EXPECT_FALSE(wrapper.RefProp());
    EXPECT_EQ(wrapper.Count(), 45);
    wrapper.SetFluidsDir(folder.string());
    wrapper.SetRefPropLibrary(QEL_COLDMERE_REF_STANDIN);
    wrapper.SetRefProp(true);
    ASSERT_TRUE(wrapper.RefProp());
    EXPECT_EQ(wrapper.Count(), 63);
    EXPECT_EQ(wrapper.Entry(33).RNumber, "Rc318");
    wrapper.SetRNumber("R401A");
    ASSERT_FALSE(wrapper.SelectionFailed());
    EXPECT_EQ(wrapper.InternalNumber(), 1035);
    EXPECT_EQ(standIn.At(0).Text, folder.string() + "\\|HMX.BNC|R22.fld|R152a.fld|R124.fld|");
}

TEST_F(RefPropWrapper, AMissingLibraryLeavesNoCurrentFluid) {
    TRefrigerantWrapper wrapper;
    wrapper.SetFluidsDir(folder.string());
    wrapper.SetMixFile("HMX.BNC");
    wrapper.SetRefPropLibrary((folder / "RefPropDLL.so").string());
    wrapper.SetRefProp(true);
    ASSERT_TRUE(wrapper.RefProp());
    wrapper.SetRNumber("R717");
    EXPECT_TRUE(wrapper.SelectionFailed());
    EXPECT_EQ(wrapper.Current(), nullptr);
    EXPECT_EQ(wrapper.CreationError(), "Error loading Refprop DLL!");
    EXPECT_EQ(wrapper.Evaluate([](TRefrigerant& f) { return f.PDewT(250); }), ErrorValue);
}

TEST_F(RefPropWrapper, CatalogueNumberZeroMakesTheGivenMixture) {
    TStandIn standIn;
    TRefrigerantWrapper wrapper;
    wrapper.SetFluidsDir(folder.string());
    wrapper.SetMixFile("HMX.BNC");
    wrapper.SetRefPropLibrary(QEL_COLDMERE_REF_STANDIN);
    wrapper.SetRefProp(true);
    ASSERT_TRUE(wrapper.RefProp());
    wrapper.SetMixture({"R22.fld", "R152a.fld", "R124.fld"}, {0.53, 0.13, 0.34});
    wrapper.CreateRefrigerant(0);
    ASSERT_NE(wrapper.Current(), nullptr);
    EXPECT_EQ(wrapper.InternalNumber(), 1000);
    EXPECT_EQ(wrapper.NumComponents(), 3);
    const TRequest setUp = standIn.At(0);
    EXPECT_EQ(setUp.Text, folder.string() + "\\|HMX.BNC|R22.fld|R152a.fld|R124.fld|");
    EXPECT_EQ(std::vector<double>(setUp.In, setUp.In + 3), (std::vector<double>{3, 3, 2}));
    // Composition, reference state, critical point, range, then each component's name.
    const int32_t kinds[] = {-1, 20, -2, 8, 23, 21, 21, 21};
    ASSERT_EQ(standIn.Count(), 8);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(standIn.At(i).Kind(), kinds[i]) << i;
    const TRequest composition = standIn.At(1);
    EXPECT_EQ(std::vector<double>(composition.In + 1, composition.In + 4), (std::vector<double>{0.53, 0.13, 0.34}));
    EXPECT_EQ(standIn.At(2).In[0], 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(standIn.At(5 + i).In[1], i + 1);
    EXPECT_EQ(wrapper.RNumber(), "R22,R22,R22");
    // Without files there is no mixture to make: an error and no current fluid.
    wrapper.SetMixture({}, {});
    EXPECT_THROW(wrapper.CreateRefrigerant(0), TRefPropError);
    EXPECT_EQ(wrapper.Current(), nullptr);
    EXPECT_FALSE(wrapper.CreationError().empty());
}

}  // namespace
}  // namespace coldmere::test
