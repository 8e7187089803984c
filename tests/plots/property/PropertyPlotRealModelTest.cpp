// The builder and the dialog on the program's own property models: every diagram a
// substance offers is drawn, and the points of a drawn line satisfy the model's own
// functions at the line's value.
#include <gtest/gtest.h>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include <algorithm>
#include "plots/model/LabelLayout.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropPlotDialogModel.h"
#include "plots/property/PropPlotKeptData.h"
#include "plots/property/PropertyPlotLabels.h"
#include "plots/property/PropertyPlotUnits.h"
#include "properties/PropertyTestSupport.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class PropertyPlotRealModelTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        CreatePlotWindows(TPreferences{});
        BuildSubstanceTable();
        ResetPropPlotKeptData();
        test::UseSIUnits(true);
    }
    // The dialog on a substance and kind with its defaults, then OK.
    static const TPlotWindow* Plot(const std::string& substance, int32_t kind) {
        TPropPlotDialogModel dialog;
        dialog.Activate();
        dialog.SelectSubstance(Substances[FindSubstance(substance)].AlphaPosition - 1);
        if (kind != pkPsychro) dialog.ChooseKind(kind);
        const TPropPlotResult r = dialog.Ok();
        if (r.Outcome != TPropPlotOutcome::Plotted) return nullptr;
        return PlotWindow(r.Window);
    }
    static std::vector<const TPlotCurve*> Lines(const TPlotWindow& w, int16_t code) {
        std::vector<const TPlotCurve*> lines;
        for (const auto& c : w.Curves)
            if (c.TableKind == code) lines.push_back(&c);
        return lines;
    }
};

// The value labels of a window: its plain texts of size 9 or a little smaller (titles
// are bold).
std::vector<const TPlotTextItem*> ValueLabels(const TPlotWindow& w) {
    std::vector<const TPlotTextItem*> labels;
    for (const TPlotTextItem& t : w.Texts)
        if (t.Size >= 7 && t.Size <= 9 && t.Style == 0) labels.push_back(&t);
    return labels;
}

TEST_F(PropertyPlotRealModelTest, LineLabelsNeitherOverlapNorLeaveThePlot) {
    struct Case {
        const char* substance;
        int32_t kind;
        std::vector<std::string> mustShow;  // labels that may not be dropped
    };
    const Case cases[] = {
        {"Steam", pkHs, {}},
        {"Steam", pkTs, {}},
        {"Steam", pkPh, {}},
        {"R134a", pkTs, {" 0.03 ", " 0.056 ", " 0.1 "}},
        {"R134a", pkPh, {}},
        {"AirH2O", pkPsychro, {}},
        // The quality lines 0.05 and 0.1 start at one point near the triple line.
        {"Steam", pkTv, {" 0.05 ", " 0.1 ", " 0.2 ", " 0.5 "}},
        {"Steam", pkPv, {" 0.05 ", " 0.1 ", " 0.2 ", " 0.5 "}},
    };
    for (const Case& c : cases) {
        DisposeAllPlotWindows();
        TPropPlotDialogModel dialog;
        dialog.Activate();
        dialog.SelectSubstance(Substances[FindSubstance(c.substance)].AlphaPosition - 1);
        if (c.kind != pkPsychro) dialog.ChooseKind(c.kind);
        dialog.SetQualityLines(true);
        const TPropPlotResult r = dialog.Ok();
        ASSERT_EQ(r.Outcome, TPropPlotOutcome::Plotted) << c.substance << " " << c.kind;
        const TPlotWindow& w = *PlotWindow(r.Window);
        const auto& a = w.Settings.PlotArea;
        const std::vector<const TPlotTextItem*> labels = ValueLabels(w);
        SCOPED_TRACE(::testing::Message() << c.substance << " kind " << c.kind);
        EXPECT_GE(labels.size(), 4u);
        for (std::size_t i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(ShapeInside(TextShape(*labels[i]), TIntRect{a[0], a[1], a[2], a[3]})) << labels[i]->Text;
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(ShapesOverlap(TextShape(*labels[i]), TextShape(*labels[j])))
                    << "\"" << labels[i]->Text << "\" over \"" << labels[j]->Text << "\"";
        }
        for (const std::string& text : c.mustShow)
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                    [&](const TPlotTextItem* t) { return t->Text.rfind(text, 0) == 0; }))
                << "no label " << text;
    }
}

// The chart of a substance with quality lines, drawn on a plot area of the window's
// own size or of the size given.
const TPlotWindow* ChartWithQualityLines(const char* substance, int32_t kind, const TSmallRectArray* area = nullptr) {
    DisposeAllPlotWindows();
    if (area) PlotWindow(1)->Settings.PlotArea = *area;
    TPropPlotDialogModel dialog;
    dialog.Activate();
    dialog.SelectSubstance(Substances[FindSubstance(substance)].AlphaPosition - 1);
    if (kind != pkPsychro) dialog.ChooseKind(kind);
    dialog.SetQualityLines(true);
    const TPropPlotResult r = dialog.Ok();
    return r.Outcome == TPropPlotOutcome::Plotted ? PlotWindow(r.Window) : nullptr;
}

// Whether curve k is a line of the label's value (its number as shown, four digits).
bool IsLineOf(const TPlotTextItem& label, const TPlotCurve& c) {
    const Extended value = std::strtold(label.Text.c_str(), nullptr);
    return c.IntegralRun != NoIntegralRun && std::fabs(c.IntegralRun - value) <= 1e-3L * std::fabs(value);
}

double PointToSegment(TLayoutPoint p, TLayoutPoint a, TLayoutPoint b) {
    const double dx = b.X - a.X, dy = b.Y - a.Y, n = dx * dx + dy * dy;
    const double t = n > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / n, 0.0, 1.0) : 0;
    return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

double PointToLine(TLayoutPoint e, const TLayoutLine& line) {
    double best = 1e300;
    for (std::size_t i = 0; i + 1 < line.Points.size(); ++i)
        best = std::min(best, PointToSegment(e, line.Points[i], line.Points[i + 1]));
    return best;
}

// From a label's outline to a line: 0 when the line runs under it, else the least
// distance between an edge of the outline and a segment of the line.
double Distance(const TLabelShape& shape, const TLayoutLine& line) {
    if (LineTouchesShape(line, shape)) return 0;
    double best = 1e300;
    const auto& p = line.Points;
    for (std::size_t i = 0; i + 1 < p.size(); ++i)
        for (std::size_t e = 0; e < 4; ++e) {
            const TLayoutPoint a = shape[e], b = shape[(e + 1) % 4];
            best = std::min({best, PointToSegment(p[i], a, b), PointToSegment(p[i + 1], a, b),
                             PointToSegment(a, p[i], p[i + 1])});
        }
    return best;
}

TEST_F(PropertyPlotRealModelTest, EveryValueLabelReadsAsItsOwnLines) {
    // A label stands across its own line, or where its line has no room (past its end,
    // beside it) nearer to its own line than to any other: else it would read as the
    // label of the next line over. A line that meets its line at the end it stands past
    // (the saturation line a wet-bulb line starts on) does not count.
    const std::pair<const char*, int32_t> cases[] = {
        {"Steam", pkHs}, {"Steam", pkTs}, {"Steam", pkPh}, {"Steam", pkTv}, {"R134a", pkTs}, {"R134a", pkPh},
        {"AirH2O", pkPsychro},
    };
    for (const auto& [substance, kind] : cases) {
        const TPlotWindow* w = ChartWithQualityLines(substance, kind);
        ASSERT_NE(w, nullptr) << substance << " " << kind;
        SCOPED_TRACE(::testing::Message() << substance << " kind " << kind);
        const std::vector<TLayoutLine> lines = PropLayoutLines(w->Curves, w->Curves.back(), w->Settings.PlotArea);
        for (const TPlotTextItem* label : ValueLabels(*w)) {
            const TLabelShape shape = TextShape(*label);
            double own = 1e300;
            std::vector<TLayoutPoint> ends;
            for (std::size_t k = 0; k < w->Curves.size(); ++k)
                if (IsLineOf(*label, w->Curves[k]) && !lines[k].Points.empty()) {
                    own = std::min(own, Distance(shape, lines[k]));
                    ends.push_back(lines[k].Points.front());
                    ends.push_back(lines[k].Points.back());
                }
            ASSERT_LT(own, 1e300) << "no line of \"" << label->Text << "\"";
            EXPECT_LT(own, 20) << label->Text;
            if (own == 0) continue;
            for (std::size_t k = 0; k < w->Curves.size(); ++k) {
                if (IsLineOf(*label, w->Curves[k])) continue;
                const double d = Distance(shape, lines[k]);
                const bool meetsAtAnEnd = d > 0 && std::any_of(ends.begin(), ends.end(), [&](TLayoutPoint e) {
                    return PointToLine(e, lines[k]) <= 2 && Distance(shape, TLayoutLine{{e, e}}) <= own + 1;
                });
                EXPECT_TRUE(d > own || meetsAtAnEnd) << "\"" << label->Text << "\" at " << label->Extent[0] << ", "
                                                     << label->Extent[1] << ": its line " << own << " px away, line "
                                                     << k << " " << d;
            }
        }
    }
}

// A value label stands on a white box that hides what runs under it. It never hides a
// thick line (a saturation line), on the smallest chart either; where the chart leaves
// room, it hides no line but its own (no quality line, no line of the other group).
// On R134a's T-s chart even a roomy chart has isobars whose every place lies between
// quality lines or isochores closer than the label is wide.
TEST_F(PropertyPlotRealModelTest, ValueLabelsHideNoSaturationLineAndWithRoomNoOtherLine) {
    const struct Case {
        const char* substance;
        int32_t kind;
        bool roomyHidesNothing;
    } cases[] = {
        {"Steam", pkHs, true}, {"Steam", pkTs, true},  {"Steam", pkPh, true},  {"Steam", pkTv, true},
        {"Steam", pkPv, true}, {"R134a", pkTs, false}, {"R134a", pkPh, true}, {"AirH2O", pkPsychro, true},
    };
    const TSmallRectArray roomy{90, 40, 520, 560};
    for (const TSmallRectArray* area : {static_cast<const TSmallRectArray*>(nullptr), &roomy})
        for (const Case& c : cases) {
            const TPlotWindow* w = ChartWithQualityLines(c.substance, c.kind, area);
            ASSERT_NE(w, nullptr) << c.substance << " " << c.kind;
            SCOPED_TRACE(::testing::Message() << c.substance << " kind " << c.kind << (area ? " with room" : ""));
            const std::vector<TLayoutLine> lines = PropLayoutLines(w->Curves, w->Curves.back(), w->Settings.PlotArea);
            const std::vector<const TPlotTextItem*> labels = ValueLabels(*w);
            EXPECT_GE(labels.size(), 4u);
            const bool anyLine = area && c.roomyHidesNothing;
            for (const TPlotTextItem* label : labels)
                for (std::size_t k = 0; k < w->Curves.size(); ++k) {
                    const TPlotCurve& curve = w->Curves[k];
                    if (IsLineOf(*label, curve) || (!anyLine && curve.LineStyle != 3)) continue;
                    EXPECT_FALSE(LineTouchesShape(lines[k], TextShape(*label)))
                        << "\"" << label->Text << "\" hides line " << k << " (" << curve.IntegralRun << ")";
                }
        }
}

TEST_F(PropertyPlotRealModelTest, RefrigerantIsobarsOnTsRunToTheTopOfTheChart) {
    // The lines of constant v start at 1.25 Tc; every isobar reaches that high too.
    const TPlotWindow* w = Plot("R134a", pkTs);
    ASSERT_NE(w, nullptr);
    const std::vector<const TPlotCurve*> isobars = Lines(*w, -13);
    ASSERT_FALSE(isobars.empty());
    const TPlotCurve& first = w->Curves.front();
    const Extended top = first.AxisMax[1], step = (first.AxisMax[1] - first.AxisMin[1]) / first.Intervals[1];
    for (const TPlotCurve* c : isobars) {
        const Extended highest = *std::max_element(c->YData.begin(), c->YData.end());
        EXPECT_GT(highest, top - step) << "the isobar of " << static_cast<double>(c->IntegralRun) << " ends at "
                                       << static_cast<double>(highest);
    }
}

TEST_F(PropertyPlotRealModelTest, EveryOfferedDiagramIsDrawn) {
    struct Case {
        const char* substance;
        std::vector<int32_t> kinds;
    };
    for (const Case& c : {Case{"Air", {pkTs, pkTv, pkPv, pkPh, pkHs}}, Case{"CO2", {pkTs, pkTv, pkPv, pkPh, pkHs}},
                          Case{"Steam", {pkTs, pkTv, pkPv, pkPh, pkHs}}, Case{"Water", {pkTs, pkTv, pkPv, pkPh, pkHs}},
                          Case{"AirH2O", {pkPsychro}},
                          Case{"R134a_ha", {pkTs, pkTv, pkPv, pkPh, pkHs, pkTh}},
                          Case{"CarbonDioxide", {pkTs, pkTv, pkPv, pkPh, pkHs, pkTh}}}) {
        for (int32_t kind : c.kinds) {
            DisposeAllPlotWindows();
            const TPlotWindow* w = Plot(c.substance, kind);
            ASSERT_NE(w, nullptr) << c.substance << " " << kind;
            EXPECT_GE(w->Curves.size(), 3u) << c.substance << " " << kind;
            EXPECT_EQ(w->Caption(), PropWindowCaption(kind, Substances[FindSubstance(c.substance)].Name));
        }
    }
}

TEST_F(PropertyPlotRealModelTest, PointsOfIsobarsLieOnTheModelsIsobar) {
    for (const char* substance : {"Air", "Steam", "R134a_ha"}) {
        DisposeAllPlotWindows();
        const TPlotWindow* w = Plot(substance, pkTs);
        ASSERT_NE(w, nullptr);
        auto object = MakeFluidObject(FindSubstance(substance));
        const auto isobars = Lines(*w, -13);
        ASSERT_FALSE(isobars.empty()) << substance;
        for (const TPlotCurve* line : isobars) {
            // The diagram draws an isobar on past the top of the equation's range
            // (455 K for R134a_ha), where a property call refuses the state: only the
            // hot end of a line may be refused.
            Extended hottestFound = 0, coolestRefused = 1E9L;
            for (int32_t p = 0; p < line->PointCount; ++p) {
                ErrorCode = 0;
                const Extended T = test::CallProperty(*object, &TFluidObject::Temperature,
                                                      {{piPressure, line->IntegralRun}, {piEntropy, line->XData[p]}});
                if (ErrorCode == ErrTemperatureRange) {
                    coolestRefused = std::min(coolestRefused, line->YData[p]);
                    continue;
                }
                hottestFound = std::max(hottestFound, line->YData[p]);
                EXPECT_NEAR(T, line->YData[p], 1e-4L * line->YData[p])
                    << substance << " P=" << static_cast<double>(line->IntegralRun) << " point " << p;
            }
            EXPECT_LT(hottestFound, coolestRefused) << substance << " P=" << static_cast<double>(line->IntegralRun);
        }
    }
}

TEST_F(PropertyPlotRealModelTest, SteamIsothermsOnPhAndTheDomeMeetingAtTheCriticalPoint) {
    const TPlotWindow* w = Plot("Steam", pkPh);
    ASSERT_NE(w, nullptr);
    auto steam = MakeFluidObject(FindSubstance("Steam"));
    for (const TPlotCurve* line : Lines(*w, -43)) {
        for (int32_t p = 0; p < line->PointCount; ++p) {
            const Extended T = test::CallProperty(*steam, &TFluidObject::Temperature,
                                                  {{piPressure, line->YData[p]}, {piEnthalpy, line->XData[p]}});
            EXPECT_NEAR(T, line->IntegralRun, 0.05L) << "point " << p;
        }
    }
    DisposeAllPlotWindows();
    w = Plot("Steam", pkTs);
    ASSERT_NE(w, nullptr);
    const TPlotCurve& liquid = w->Curves[0];
    const TPlotCurve& vapour = w->Curves[1];
    ASSERT_EQ(liquid.TableKind, -11);
    ASSERT_EQ(vapour.TableKind, -12);
    EXPECT_NEAR(liquid.XData.back(), vapour.XData.front(), 1e-9L);
    EXPECT_NEAR(liquid.YData.back(), steam->TCrit(), 0.01L);
    EXPECT_NEAR(vapour.YData.front(), steam->TCrit(), 0.01L);
}

// The refrigerants' P-h dome: the liquid line ends with the saturated vapour just below
// Pc and the vapour line starts at that enthalpy on Pc, not at an enthalpy of 0.
TEST_F(PropertyPlotRealModelTest, RefrigerantPhDomeIsClosedAtItsTop) {
    for (const char* substance : {"R134a", "R410A"}) {
        SCOPED_TRACE(substance);
        DisposeAllPlotWindows();
        const TPlotWindow* w = Plot(substance, pkPh);
        ASSERT_NE(w, nullptr);
        const auto liquid = Lines(*w, -41), vapour = Lines(*w, -42);
        ASSERT_EQ(liquid.size(), 1u);
        ASSERT_EQ(vapour.size(), 1u);
        ASSERT_GT(vapour[0]->PointCount, 3);
        auto object = MakeFluidObject(FindSubstance(substance));
        EXPECT_EQ(vapour[0]->XData.front(), liquid[0]->XData.back());
        EXPECT_NEAR(vapour[0]->YData.front(), object->PCrit(), 1e-6L * object->PCrit());
        // The two points found between the top and the first point by pressure go on
        // from the top: the enthalpy rises and the pressure falls.
        for (int32_t p = 1; p <= 3; ++p) {
            EXPECT_GT(vapour[0]->XData[p], vapour[0]->XData[p - 1]) << p;
            EXPECT_LT(vapour[0]->YData[p], vapour[0]->YData[p - 1]) << p;
        }
    }
}

TEST_F(PropertyPlotRealModelTest, PsychrometricSaturationCurveIsTheModelsSaturatedAir) {
    const TPlotWindow* w = Plot("AirH2O", pkPsychro);
    ASSERT_NE(w, nullptr);
    const TPlotCurve& saturation = w->Curves.front();
    ASSERT_EQ(saturation.TableKind, -51);
    ASSERT_GT(saturation.PointCount, 10);
    auto air = MakeFluidObject(FindSubstance("AirH2O"));
    for (int32_t p = 0; p < saturation.PointCount; ++p) {
        const Extended w100 = test::CallProperty(*air, &TFluidObject::HumRat,
                                                 {{piTemperature, saturation.XData[p]}, {piRelHum, 1}, {piPressure, 101.3L}});
        EXPECT_NEAR(saturation.YData[p], w100, 1e-6L * (1 + w100)) << "T=" << static_cast<double>(saturation.XData[p]);
    }
    // The temperature axis keeps the range of the dialog.
    EXPECT_NEAR(saturation.AxisMin[0], saturation.XData.front(), 1e-9L);
    EXPECT_NEAR(saturation.AxisMax[0], saturation.XData.back(), 1e-9L);
}

}  // namespace
}  // namespace qel
