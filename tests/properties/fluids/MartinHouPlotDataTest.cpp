// Property-plot data of the Martin-Hou fluids: the diagram data, the low end of the
// lines, the blend's dome top, the curves' point counts and the requests left alone.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "core/base/RunState.h"
#include "properties/PlotDataCalls.h"
#include "properties/fluids/MartinHouFluidSupport.h"

namespace qel::test {
namespace {

class MartinHouPlotDataTest : public MartinHouFluidTest, protected PlotDataCalls {
protected:
    void SetUp() override {
        MartinHouFluidTest::SetUp();
        UseUnits(true, true);  // R, psia, Btu/lbm
    }
};

TEST_F(MartinHouPlotDataTest, DiagramData) {
    auto r134a = Fluid(siR134a);
    Plot(*r134a, 1);
    ASSERT_EQ(n_, 4);
    EXPECT_NEAR(values_[0], 102.03L, 1e-12L);
    EXPECT_NEAR(values_[1], 673.65L, 1e-9L);
    EXPECT_NEAR(values_[2], 589.8L, 1e-9L);
    EXPECT_NEAR(values_[3], 0.2603L, 0.00005L);
    auto r410a = Fluid(siR410A);
    Plot(*r410a, 1);
    EXPECT_NEAR(values_[3], 0.2553L, 0.00005L);
}

// The lines start at the smaller of 420 R and 0.65 Tc: the first point of the liquid
// line of the T-s dome lies there.
TEST_F(MartinHouPlotDataTest, LowEndOfTheLines) {
    struct Case {
        int32_t substance;
        Extended tlow;
    } cases[] = {{siAmmonia, 420}, {siR13, 0.65L * 543.6L}};
    for (const auto& c : cases) {
        auto fluid = Fluid(c.substance);
        Plot(*fluid, 11);
        ASSERT_EQ(ErrorCode, 0) << c.substance;
        ASSERT_EQ(count_, 17);
        EXPECT_NEAR(ys_[0], c.tlow, 1e-6L) << c.substance;
    }
}

// The vapour line of a blend starts 1 R further below Tc than a pure fluid's.
TEST_F(MartinHouPlotDataTest, BlendDomeTop) {
    auto r134a = Fluid(siR134a);
    Plot(*r134a, 12);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(count_, 13);
    EXPECT_NEAR(ys_[0], 673.65L - 0.0001L, 1e-6L);
    auto r410a = Fluid(siR410A);
    Plot(*r410a, 12);
    ASSERT_EQ(ErrorCode, 0);
    EXPECT_NEAR(ys_[0], 621.5L - 1.0001L, 1e-6L);
}

// An isobar above Pc keeps only the states that were found, and says how many: R134a
// finds all 14 at 800 psia; R410A has none there (its equation's isotherms loop above
// Pc up to 1.5 Tc, past the top of its range, and no state is given from 0.95 Tc on,
// while its compressed liquid lies below the line's temperatures). Every point kept lies
// on the isobar.
TEST_F(MartinHouPlotDataTest, IsobarAbovePcKeepsTheStatesFound) {
    struct Case {
        int32_t substance;
        bool complete;
    } cases[] = {{siR134a, true}, {siR410A, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.substance);
        auto fluid = Fluid(c.substance);
        values_[0] = 800;  // psia
        Plot(*fluid, 13);
        ASSERT_EQ(count_, static_cast<int32_t>(xs_.size()));
        ASSERT_EQ(ys_.size(), xs_.size());
        EXPECT_EQ(count_, c.complete ? 14 : 0);
        const std::vector<Extended> s = xs_, T = ys_;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (i > 0) {
                EXPECT_LT(s[i], s[i - 1]) << i;  // from the hot end down
            }
            EXPECT_NEAR(Call(*fluid, &TFluidObject::Temperature, piPressure, 800, piEntropy, s[i]), T[i], 1e-3L) << i;
            EXPECT_EQ(ErrorCode, 0) << i;
        }
    }
}

// An isochore counts the points it keeps.
TEST_F(MartinHouPlotDataTest, IsochoreCountsItsPoints) {
    auto r134a = Fluid(siR134a);
    values_[0] = 0.5L;  // ft3/lbm
    Plot(*r134a, 16);
    EXPECT_EQ(count_, static_cast<int32_t>(xs_.size()));
    EXPECT_GT(count_, 12);
    // From 1.25 Tc down through the saturated vapour of that volume to the low end.
    EXPECT_NEAR(ys_.front(), 1.25L * 673.65L, 1e-6L);
    for (std::size_t i = 1; i < ys_.size(); ++i) EXPECT_LT(ys_[i], ys_[i - 1]) << i;
}

// Code 41 leaves the enthalpy of its last point in Values[10], where code 42 starts.
TEST_F(MartinHouPlotDataTest, VapourLineStartsWhereTheLiquidLineEnded) {
    auto r22 = Fluid(siR22);
    Plot(*r22, 41);
    ASSERT_EQ(ErrorCode, 0);
    ASSERT_EQ(count_, 18);
    const Extended h = values_[9];
    EXPECT_EQ(xs_.back(), h);
    Plot(*r22, 42);
    ASSERT_GT(count_, 0);
    EXPECT_EQ(xs_[0], h);
    EXPECT_NEAR(ys_[0], 721.9L, 1e-9L);  // Pc
}

TEST_F(MartinHouPlotDataTest, OtherRequestsChangeNothing) {
    auto r134a = Fluid(siR134a);
    for (int32_t code : {51, 52, 53, 70, 71, 72, 73, 74, 75, 76, 65, 66}) {
        TPlotValues before{};
        for (int i = 0; i < 10; ++i) before[i] = i + 0.5L;
        values_ = before;
        n_ = 3;
        count_ = 7;
        xs_ = {1, 2};
        ys_ = {3};
        r134a->PlotData(code, n_, values_, count_, xs_, ys_);
        EXPECT_EQ(values_, before) << code;
        EXPECT_EQ(n_, 3);
        EXPECT_EQ(count_, 7);
        EXPECT_EQ(xs_.size(), 2u);
        EXPECT_EQ(ys_.size(), 1u);
    }
}

// A saturated point that never evaluates is given up, with a message, not retried forever.
TEST_F(MartinHouPlotDataTest, FailingSaturatedPointIsGivenUp) {
    TMartinHouCoefficients record = martinhou::BuiltinMartinHouRecord(9);
    record[8] = std::nan("");  // no saturation pressure anywhere
    auto fluid = Fluid(siR134a);
    fluid->Coefficients = &record;
    // The liquid lines by temperature (T-v) and by pressure (P-v).
    for (int32_t code : {21, 31}) {
        Plot(*fluid, code);
        EXPECT_EQ(ErrorCode, ErrPropertyNotConverged) << code;
        EXPECT_LT(count_, 18) << code;
    }
    // Esc stops the retries at once.
    AbortRequested = 1;
    Plot(*fluid, 21);
    AbortRequested = 0;
    EXPECT_EQ(ErrorCode, ErrCancelled);
}

// Every request of R134a's diagrams gives the points it gave when these were written
// down (R, psia, Btu/lbm): the dome, the isobars below and above Pc, the isotherms below
// and above Tc, the quality lines, the isochore and the isentropes, and the line values.
TEST_F(MartinHouPlotDataTest, EveryRequestKeepsItsPoints) {
    const PlotPin pins[] = {
        {1, 0.2L, 1, 4, 102.03L, 0, 0.260328110265L, 0, 1365.74032811L, 0},
        {10, 0.2L, 1, 4, 279.443283919L, 0, 7.55747571672L, 0, 436.754432786L, 0},
        {20, 0.2L, 1, 4, 279.443283919L, 0, 7.55747571672L, 0, 436.754432786L, 0},
        {30, 0.2L, 1, 4, 600.549518883L, 0, 452.87026873L, 0, 2086.49802643L, 0},
        {40, 0.2L, 1, 4, 600.549518883L, 0, 452.87026873L, 0, 2086.49802643L, 0},
        {60, 0.2L, 1, 6, 530.82L, 0, 1L, 0, 742.119714698L, 0},
        {15, 0.2L, 1, 6, 0.141934213472L, 0, 5.66962793852L, 0, 11.9188740844L, 0},
        // To the gas at Tc and half Pc (a liquid at Tc made them fall to 0.17).
        {25, 0.2L, 1, 4, 0.2L, 0, 0.23L, 0, 0.86L, 0},
        {35, 0.2L, 1, 4, 0.2L, 0, 0.23L, 0, 0.86L, 0},
        {45, 0.2L, 1, 5, 0.2L, 0, 0.28L, 0, 1.2L, 0},
        {11, 0L, 1, 17, 0.000200221683346L, 420L, 0.179353218621L, 673.649L, 1.55508460157L, 9534.455L},
        {61, 0L, 1, 17, 0.0855124890964L, 41.8847681656L, 0.179353218621L, 102.010344089L, 2.12726571898L, 1125.31707871L},
        {12, 0L, 1, 13, 0.179442477734L, 673.6499L, 0.228104825442L, 420L, 2.74617519921L, 7343.351025L},
        {62, 0L, 1, 13, 0.179442477734L, 102.070508709L, 0.228104825442L, 95.8042594233L, 2.70757590256L, 1405.61779893L},
        {21, 0L, 1, 18, 0.0113048611674L, 420L, 0.03127346L, 673.65L, 0.277180541288L, 9962.9385L},
        {22, 0L, 1, 18, 0.03127346L, 673.65L, 5.66962793852L, 420L, 19.0122446544L, 9964.4844391L},
        {31, 0L, 1, 18, 0.0113048611686L, 7.55747571672L, 0.03127346L, 589.8L, 0.27013756165L, 3030.84900976L},
        {41, 0L, 1, 18, 0.0843258641796L, 7.55747571672L, 102.430743577L, 586.851L, 698.032632177L, 3027.90000976L},
        {32, 0L, 1, 35, 0.03127346L, 589.8L, 5.66962793996L, 7.55747571672L, 45.908267808L, 5708.15134857L},
        {42, 120L, 10, 33, 120L, 589.8L, 95.8042594401L, 7.55747571672L, 3590.61841263L, 4581.32373823L},
        {13, 100L, 1, 14, 0.0758656579454L, 538.771553594L, 0.326909057367L, 842.0625L, 3.60409718545L, 9406.91659513L},
        {13, 800L, 1, 14, 0.274582928045L, 842.0625L, 0.1867812793L, 700.380458856L, 3.22954945141L, 10581.631227L},
        {63, 100L, 1, 14, 0.29243073436L, 160.431928825L, 0.143345785002L, 72.8989634489L, 3.05043563553L, 1602.22437561L},
        {63, 800L, 1, 14, 0.228104825442L, 137.886314458L, 0.183461414829L, 105.923705193L, 2.8809636819L, 1704.672594L},
        {23, 100L, 1, 12, 0.0133164223589L, 538.771553594L, 0.740721749572L, 737.0625L, 6.77275342795L, 7555.85884836L},
        // Above Pc the equation holds to vc/v 1.4 for R134a: 690 R at 800 psia is answered.
        {23, 800L, 1, 10, 0.0558210965185L, 742.0625L, 0.0227238214216L, 690.179545455L, 0.399598041501L, 7161.21022727L},
        {33, 560L, 1, 20, 0.013288203383L, 1474.5L, 7.72189002818L, 7.55747571672L, 26.8060593267L, 5981.98188681L},
        {33, 700L, 1, 20, 0.0313145816644L, 770.013532971L, 5.66962793996L, 12.8977585849L, 23.5851794509L, 5328.48257934L},
        {43, 560L, 1, 20, 43.8356261165L, 1474.5L, 122.695573933L, 7.55747571672L, 1712.72437448L, 5981.98188681L},
        {43, 700L, 1, 18, 106.761836603L, 813.091579613L, 153.697261945L, 7.55747571672L, 2640.81112996L, 3355.91909143L},
        {14, 0.5L, 1, 22, 0.174072359113L, 639.9675L, 0.114152523563L, 420L, 3.15991101533L, 11659.6425L},
        {24, 0.5L, 1, 22, 0.0568120631841L, 639.9675L, 2.84046639984L, 420L, 13.5915258019L, 11659.6425L},
        {34, 0.5L, 1, 22, 0.039048228729L, 531.575747572L, 2.84046640056L, 7.55747571672L, 16.0368909827L, 2865.65773348L},
        {44, 0.5L, 1, 22, 101.820992531L, 531.575747572L, 47.9442926521L, 7.55747571672L, 1558.23627589L, 2865.65773348L},
        {64, 0.5L, 1, 22, 0.179614452106L, 101.800977805L, 0.103027154883L, 36.0425354849L, 2.88474304782L, 1355.49989937L},
        {16, 0.5L, 1, 24, 0.315689570885L, 842.0625L, 0.0198837693444L, 420L, 4.38131189247L, 13942.2305892L},
        {16, 5L, 1, 24, 0.361854572064L, 842.0625L, 0.201133709105L, 420L, 6.11877569533L, 12666.519967L},
        {26, 0.4L, 1, 10, 1.53558315535L, 1065.63943309L, 12.6773690982L, 912.305710698L, 54.8963731769L, 9879.23233705L},
        {36, 0.4L, 1, 10, 1.53558315535L, 72.4302853275L, 12.6773690982L, 7.55747571672L, 54.8963731769L, 299.683101939L},
        {46, 0.4L, 1, 10, 251.295771299L, 72.4302853275L, 208.013205504L, 7.55747571672L, 2291.76423117L, 299.683101939L},
    };
    auto r134a = Fluid(siR134a);
    for (const PlotPin& pin : pins) ExpectPin(*r134a, pin);
}

}  // namespace
}  // namespace qel::test
