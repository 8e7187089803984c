// The Martin-Hou members' equations of state and saturation curves, called on the
// classes directly: the data files' check values, the worked values of the library's
// users, the sixth term's rule, and the reference states on these members.
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <typeinfo>
#include "coldmere/MartinHouMembers.h"
#include "coldmere/MartinHouSetChecks.h"

namespace coldmere::test {
namespace {

TEST(MartinHouSets, ReproduceTheDataFilesSaturationChecks) {
    for (const TSaturationCheck& c : MartinHouSaturationChecks) {
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.t));
        const auto f = MakeMember(c.fluid);
        // The files print P to 0.1 Pa and v to 1e-8 m3/kg.
        EXPECT_NEAR(f->PDewT(c.t), c.pDew, 0.051);
        EXPECT_NEAR(f->VBubT(c.t), c.vBubble, 0.51e-8);
    }
}

TEST(MartinHouSets, ReproduceTheDewPressureAtTheCriticalTemperature) {
    for (const TCriticalCheck& c : MartinHouCriticalChecks) {
        SCOPED_TRACE(c.fluid);
        const auto f = MakeMember(c.fluid);
        ASSERT_EQ(f->Tck(), c.tck);
        ASSERT_EQ(f->Pck(), c.pck);
        EXPECT_NEAR(f->PDewT(c.tck), c.pDewAtTck, 0.51);
        // The published curves miss the member's own Pck by at most 7 % (R113).
        EXPECT_LT(std::fabs(f->PDewT(c.tck) / c.pck - 1), 0.075);
    }
}

// K of a temperature in R, by the members' offset rule: 459.67 for R11 and R502, 459.7
// for R12, 459.69 for the others.
double KelvinOfRankine(const std::string& fluid, double tR) {
    const double offset = fluid == "R11" || fluid == "R502" ? 459.67 : fluid == "R12" ? 459.7 : 459.69;
    return (tR - 32 - offset) / 1.8 + 273.15;
}

// The files' saturated vapour, computed from the same sets in English units: its volume
// checks the equation of state, the change of hg and sg from one row to the next the
// enthalpy and entropy (the files' own constants cancel in the difference).
TEST(MartinHouSets, ReproduceTheDataFilesSaturatedVapour) {
    const TVapourCheck* previous = nullptr;
    for (const TVapourCheck& c : MartinHouVapourChecks) {
        SCOPED_TRACE(std::string(c.fluid) + " at " + std::to_string(c.tR) + " R");
        const auto f = MakeMember(c.fluid);
        const double T = KelvinOfRankine(c.fluid, c.tR), V = f->VDewT(T, -1);
        EXPECT_NEAR(V / TMartinHouUK::CubicFeetPerPound, c.vg, 2e-4 * c.vg);
        if (previous && std::string(previous->fluid) == c.fluid) {
            const double T1 = KelvinOfRankine(c.fluid, previous->tR), V1 = f->VDewT(T1, -1);
            EXPECT_NEAR((f->HGTV(1, T, V) - f->HGTV(1, T1, V1)) / 2326, c.hg - previous->hg, 0.002);
            EXPECT_NEAR((f->SGTV(1, T, V) - f->SGTV(1, T1, V1)) / 4186.8, c.sg - previous->sg, 1e-5);
        }
        previous = &c;
    }
}

TEST(MartinHouSets, R12AboveItsCriticalTemperatureHasTheFirstDensityCoefficient) {
    const auto r12 = MakeMember("R12");
    EXPECT_EQ(r12->VBubT(390), 1 / (34.84 * 16.01891));
    EXPECT_EQ(r12->VBubT(r12->Tck()), 1 / (34.84 * 16.01891));
    EXPECT_LT(r12->VBubT(r12->Tck() - 1), 1 / (34.84 * 16.01891));
}

// A fixture member with nothing but the ideal-gas term and a huge sixth term, so that
// the sixth term's cut at Alpha v' = 40 is plain to see.
class TSixthTermMember : public TMartinHouUK {
public:
    TSixthTermMember() {
        FTck = 300;
        FVck = 0.002;
        FRMol = 100;
        Set.R = 0.1;
        Set.A[4] = 1e20;
        Set.Alpha = 1;
        Set.RankineOffset = 459.67;
        Set.TcR = 540;
    }
    double VISG(double, double) override { return ErrorValue; }
    double TCONG(double, double) override { return ErrorValue; }
    double VISBub(double) override { return ErrorValue; }
    double TCONBub(double) override { return ErrorValue; }
};

// The volume in m3/kg whose v' (ft3/lb) is exactly x.
double VolumeOfFeet(double x) {
    double V = x * TMartinHouUK::CubicFeetPerPound;
    while (V / TMartinHouUK::CubicFeetPerPound < x) V = std::nextafter(V, 1.0);
    return V;
}

TEST(MartinHouSixthTerm, IsDroppedFromAlphaTimesVolumeFortyOnAndKeptJustBelow) {
    TSixthTermMember f;
    const double T = 273.15, t = 491.67;
    for (const double x : {40.0, 40.5}) {
        const double V = VolumeOfFeet(x), v = V / TMartinHouUK::CubicFeetPerPound;
        EXPECT_NEAR(f.PTV(1, T, V), 6894.76 * 0.1 * t / v, 1e-9);
    }
    const double V = VolumeOfFeet(39.999), v = V / TMartinHouUK::CubicFeetPerPound;
    const double sixth = 6894.76 * 1e20 * std::exp(-v);
    EXPECT_NEAR(f.PTV(1, T, V) - 6894.76 * 0.1 * t / v, sixth, 1e-9 * sixth);
}

// R23's published set has Alpha = 520 with non-zero A6 and B6; the set is kept whole.
class TR23WithoutSixthTerm : public TRefrigR23 {
public:
    TR23WithoutSixthTerm() { Set.Alpha = 0; }
};

TEST(MartinHouSixthTerm, ActsInR23NearTheCriticalDensity) {
    TRefrigR23 r23;
    TR23WithoutSixthTerm truncated;
    const double T = r23.Tck(), V = r23.Vck();
    const double t = (T - 273.15) * 1.8 + 32 + 459.69, v = V / TMartinHouUK::CubicFeetPerPound;
    const double sixth = 6894.76 * (7.502357e+07 - 1.114202e+05 * t) * std::exp(-520 * v);
    EXPECT_GT(std::fabs(sixth), 5000);
    EXPECT_NEAR(r23.PTV(1, T, V) - truncated.PTV(1, T, V), sixth, 1e-6 * std::fabs(sixth));
    // Its energy integrals carry it too.
    EXPECT_GT(std::fabs(r23.HGTV(1, T, V) - truncated.HGTV(1, T, V)), 1);
    EXPECT_GT(std::fabs(r23.SGTV(1, T, V) - truncated.SGTV(1, T, V)), 0.001);
}

TEST(MartinHouEquation, RaisesAtAndBelowTheCovolume) {
    const auto r22 = MakeMember("R22");
    const double b = 0.002 * TMartinHouUK::CubicFeetPerPound;
    EXPECT_THROW(r22->PTV(1, 300, b), TArithmeticFault);
    EXPECT_THROW(r22->PTV(1, 300, b / 2), TArithmeticFault);
    EXPECT_THROW(r22->SGTV(1, 300, b), TArithmeticFault);
}

// R21 has b = 0, so nothing stops a volume so small that the terms leave a double's
// range: the pressure and the energy sums raise instead of returning a NaN as a value.
TEST(MartinHouEquation, RaisesWhereTheTermsLeaveADoublesRange) {
    const auto r21 = MakeMember("R21");
    EXPECT_THROW(r21->PTV(1, 300, 1e-200), TArithmeticFault);
    EXPECT_THROW(r21->HGTV(1, 300, 1e-200), TArithmeticFault);
    EXPECT_THROW(r21->SGTV(1, 300, 1e-200), TArithmeticFault);
    EXPECT_TRUE(std::isfinite(r21->PTV(1, 300, 1e-3)));
}

TEST(MartinHouReference, IirScaleOnR22) {
    const auto r22 = MakeMember("R22");
    TReferenceState iir;
    iir.Kind = ReferenceIIR;
    r22->SetReference(iir);
    EXPECT_NEAR(r22->HBubT(273.15, -1), 200000, 1e-6);
    EXPECT_NEAR(r22->SBubT(273.15, -1), 1000, 1e-9);
}

// Handbook saturated vapour at 0 C on the IIR scale (R22: 405.4 kJ/kg, 1.7518 kJ/kg-K;
// R12: 351.5 kJ/kg, 1.5549 kJ/kg-K), through the whole chain: dew pressure, vapour root
// of the equation of state, heat of evaporation and the reference offsets.
TEST(MartinHouReference, SaturatedVapourOnTheIirScaleMatchesTheHandbook) {
    struct THandbook {
        const char* fluid;
        double hg, sg;
    };
    for (const THandbook& row : {THandbook{"R22", 405400, 1751.8}, THandbook{"R12", 351500, 1554.9}}) {
        SCOPED_TRACE(row.fluid);
        const auto f = MakeMember(row.fluid);
        TReferenceState iir;
        iir.Kind = ReferenceIIR;
        f->SetReference(iir);
        EXPECT_NEAR(f->HDewT(273.15, -1), row.hg, 1000);
        EXPECT_NEAR(f->SDewT(273.15, -1), row.sg, 5);
    }
}

TEST(MartinHouReference, AshraeScaleOnR22AndNothingOnR14BelowIt) {
    const auto r22 = MakeMember("R22");
    TReferenceState ashrae;
    ashrae.Kind = ReferenceASHRAE;
    r22->SetReference(ashrae);
    EXPECT_NEAR(r22->HBubT(233.15, -1), 0, 1e-6);
    EXPECT_NEAR(r22->SBubT(233.15, -1), 0, 1e-9);
    const auto r14 = MakeMember("R14");
    r14->SetReference(ashrae);
    EXPECT_EQ(r14->GetHOffset(), 0);
    EXPECT_EQ(r14->GetSOffset(), 0);
}

TEST(MartinHouReference, AnOffsetShiftsEnthalpyAndEntropyByItsValue) {
    for (const char* name : {"R22", "R502", "R507", "R123"}) {
        SCOPED_TRACE(name);
        const auto f = MakeMember(name);
        const double T = 300, V = 0.05;
        const double h = f->HGTV(1, T, V), s = f->SGTV(1, T, V);
        f->SetHOffset(12345.5);
        f->SetSOffset(-67.25);
        EXPECT_NEAR(f->HGTV(1, T, V) - h, 12345.5, 1e-8);
        EXPECT_NEAR(f->SGTV(1, T, V) - s, -67.25, 1e-10);
    }
}

TEST(MartinHouMembers, CarryTheirIdentification) {
    const auto r12 = MakeMember("R12");
    std::string name;
    r12->FullName(name);
    EXPECT_EQ(name, "R12, CCl2F2, Dichlorodifluoromethane");
    EXPECT_EQ(r12->InternalNumber(), 1);
    EXPECT_EQ(r12->TMax(), 1273.15);
    EXPECT_EQ(r12->GetT0(), 273.15);
    EXPECT_EQ(r12->RefFys(), "Thermophysical Properties of Refrigerants. ASHRAE 1976.");
    for (const char* name : {"R23", "R123", "R406A", "R507"}) EXPECT_EQ(MakeMember(name)->RefFys(), "N/A") << name;
    for (const TMemberFactory& m : MartinHouMembers) {
        const auto f = m.Make();
        EXPECT_EQ(f->RNumber(), m.RNumber);
        EXPECT_EQ(f->NumComponents(), 1);
        EXPECT_EQ(f->Concentrations[1], 1);
    }
}

TEST(MartinHouMembers, AreTheClassesOfTheirCatalogueRows) {
    for (const TMemberFactory& m : MartinHouMembers) {
        SCOPED_TRACE(m.RNumber);
        const auto f = m.Make();
        const int32_t number = f->InternalNumber();
        const TCatalogueRow& row = BuiltInRow(number);
        EXPECT_STREQ(row.RNumber, m.RNumber);
        EXPECT_EQ(f->Formula(), row.Formula);
        EXPECT_EQ(f->ChemicalName(), row.ChemicalName);
        EXPECT_EQ(f->Category(), row.Category);
        const auto fromCatalogue = CreateBuiltInFluid(number);
        const TRefrigerant &a = *fromCatalogue, &b = *f;
        EXPECT_EQ(typeid(a), typeid(b));
    }
}

}  // namespace
}  // namespace coldmere::test
