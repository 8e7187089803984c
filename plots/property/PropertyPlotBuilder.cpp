#include "plots/property/PropertyPlotBuilder.h"
#include <cmath>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/Substances.h"
#include "core/settings/Settings.h"
#include "core/text/TextNumbers.h"
#include "plots/model/LabelLayout.h"
#include "plots/model/PlotToolBarPlace.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/property/PropertyPlotLabels.h"
#include "plots/property/PropertyPlotScale.h"
#include "plots/property/PropertyPlotUnits.h"

namespace qel {

namespace {

constexpr int16_t Black = 0, Navy = 12, Silver = 14;
constexpr int16_t ThickSolid = 3, ThinSolid = 1;
constexpr int16_t ScaleHidden = 2;
constexpr int32_t MacroLineMax = 255;

struct LabelPlan {
    TLabelAnchor Anchor;
    int32_t Curve = -1;  // index of the line's curve
    Extended Value = 0;
    int32_t UnitCode = 7;
    int16_t Colour = 0;
};

// One build: the curves and label plans gathered before anything reaches a window.
class Build {
public:
    Build(const TPropPlotChoice& choice, TFluidObject& object) : c_(choice), object_(object) {
        idealGas_ = std::abs(Substances[choice.Substance].Kind) == skIdealGas;
        english_ = IsEnglishUnits();
    }

    // Asks one line; a curve is added when the line has more than minPoints points.
    // Returns the points got (0 when the model could not compute the line). The values
    // are the caller's: a model may leave a number in them for the next line (the
    // liquid line of a P-h dome leaves its top enthalpy where the vapour line starts).
    int32_t Line(int32_t request, int32_t k, TPlotValues& values, int16_t style, int16_t colour, uint8_t spline,
                 Extended lineValue, int32_t minPoints = 0, bool swap = false) {
        int32_t count = 0;
        std::vector<Extended> xs, ys;
        bool failed = false;
        {
            // On P-v a line whose computation reported an error is left out whole; the
            // other diagrams keep the points the model did compute.
            const TErrorStateAside aside;
            object_.PlotData(request, k, values, count, xs, ys);
            failed = aside.Code() > 0 && c_.Kind == pkPv;
        }
        const int32_t n = std::min<int32_t>({count, static_cast<int32_t>(xs.size()), static_cast<int32_t>(ys.size())});
        lastXs_.clear();
        lastYs_.clear();
        if (failed || n <= minPoints) return 0;
        xs.resize(n);
        ys.resize(n);
        if (swap) std::swap(xs, ys);
        TPlotCurve curve;
        curve.PointCount = n;
        curve.FirstRow = 1;
        curve.LastRow = n;
        curve.Kind = 1;
        curve.Spline = spline;
        curve.LineStyle = style;
        curve.Color = colour;
        curve.IntegralRun = lineValue;
        curve.LogAxis = LogAxes();
        curve.MinorTicks = {1, 1};
        curve.TableKind = static_cast<int16_t>(-request);
        curve.AxisSide = curves_.empty() ? 1 : 2;
        if (!curves_.empty()) curve.LabelFormat[1] = ScaleHidden;
        curve.CurveNumber = static_cast<int16_t>(curves_.size() + 1);
        lastXs_ = xs;
        lastYs_ = ys;
        curve.XData = std::move(xs);
        curve.YData = std::move(ys);
        curves_.push_back(std::move(curve));
        return n;
    }

    void Plan(TPropLineClass line, int32_t slot, Extended value, int32_t unitCode, int16_t colour) {
        TPropAnchorInput in{c_.Kind, line, idealGas_, slot, c_.Mollier, english_};
        const int32_t curve = lastXs_.empty() ? -1 : static_cast<int32_t>(curves_.size()) - 1;
        labels_.push_back({PropLabelAnchor(in, lastXs_, lastYs_), curve, value, unitCode, colour});
    }

    std::array<uint8_t, 2> LogAxes() const {
        switch (c_.Kind) {
            case pkTv: return {1, 0};
            case pkPv: return {1, 1};
            case pkPh: return {0, 1};
            default: return {0, 0};
        }
    }

    const TPropPlotChoice& c_;
    TFluidObject& object_;
    bool idealGas_ = false;
    bool english_ = false;
    std::vector<TPlotCurve> curves_;
    std::vector<LabelPlan> labels_;
    std::vector<Extended> lastXs_, lastYs_;
    std::vector<TPlotTextItem> titles_;
};

bool ParseSlot(const std::string& text, Extended& value) {
    bool ok = false;
    value = ParseValueText(text, ok);
    return ok;
}

std::string TrimLeft(const std::string& s) {
    const auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}

int32_t FirstGroupUnit(int32_t kind) { return kind == pkPv || kind == pkPh || kind == pkPsychro ? 1 : 2; }

std::unique_ptr<TFluidObject> ProgramObject(int32_t index) {
    TFluidObject* object = nullptr;
    CreateFluidObject(index, object);
    return std::unique_ptr<TFluidObject>(object);
}

// The values typed in the dialog.
struct TEntries {
    TPlotValues First{}, Second{};
    std::vector<int32_t> SecondSlots;  // the second-group slots that hold a value
};

// Reads the values: a checked first-group slot must hold a number; a second-group value
// is rounded to a nice one; a psychrometric chart needs its pressure and a rising
// temperature range. Returns the entry of the first bad value, 0 when all are good.
int32_t ReadEntries(const TPropPlotChoice& c, TEntries& v) {
    for (int32_t i = 1; i <= 6; ++i)
        if (c.First.Checked[i - 1] && !ParseSlot(c.First.Texts[i - 1], v.First[i - 1])) return i;
    if (c.SecondGroupShown) {
        for (int32_t i = 1; i <= 6; ++i) {
            if (!c.Second.Checked[i - 1] || TrimLeft(c.Second.Texts[i - 1]).empty()) continue;
            if (!ParseSlot(c.Second.Texts[i - 1], v.Second[i - 1])) return 10 + i;
            v.Second[i - 1] = RoundToNiceValue(2, v.Second[i - 1]);
            v.SecondSlots.push_back(i);
        }
    }
    if (c.Kind == pkPsychro) {
        if (!ParseSlot(c.Pressure, v.First[9]) || v.First[9] <= 0) return PropEntryPressure;
        if (!ParseSlot(c.TLow, v.First[7])) return PropEntryTLow;
        if (!ParseSlot(c.THigh, v.First[8]) || v.First[8] <= v.First[7]) return PropEntryTHigh;
    }
    return 0;
}

// The first plot window without a plot; 0 when every one has one.
int32_t FreePlotWindow() {
    for (int32_t w = 1; w <= PlotWindowCount; ++w)
        if (PlotWindow(w) && !PlotWindow(w)->HasPlot()) return w;
    return 0;
}

void NoteFailedLine(TPropPlotResult& result, const std::string& text) { result.FailedLines.push_back(TrimLeft(text)); }

// The saturation dome. Both lines see one array, so that the vapour line starts where
// the liquid line ended; the isoline values stay as the dialog gave them.
void AddDome(Build& b, int32_t base, const TPlotValues& first) {
    const int32_t kind = b.c_.Kind;
    const uint8_t spline = kind == pkPh || kind == pkHs ? 1 : 0;
    TPlotValues dome = first;
    b.Line(base + 1, 0, dome, ThickSolid, Black, spline, NoIntegralRun);
    b.Line(base + 2, 0, dome, ThickSolid, Black, 0, NoIntegralRun);
}

// The lines of the first group (isobars, isotherms...); returns how many were asked.
int32_t AddFirstGroup(Build& b, int32_t base, TPlotValues& first, TPropPlotResult& result) {
    const TPropPlotChoice& c = b.c_;
    int32_t counted = 0;
    for (int32_t i = 1; i <= 6; ++i) {
        if (!c.First.Checked[i - 1]) continue;
        ++counted;
        if (b.Line(base + 3, i, first, ThinSolid, Black, 0, first[i - 1], c.Kind == pkPv ? 4 : 0) == 0)
            NoteFailedLine(result, c.First.Texts[i - 1]);
        b.Plan(TPropLineClass::First, i, first[i - 1], FirstGroupUnit(c.Kind), Black);
    }
    return counted;
}

void AddQualityLines(Build& b, int32_t base) {
    if (!b.c_.QualityLines) return;
    TPlotValues qualities{};
    for (int32_t j = 1; j <= 4; ++j) {
        qualities[j - 1] = PropQuality(b.c_.Kind, j);
        b.Line(base + 4, j, qualities, ThinSolid, Silver, 0, qualities[j - 1]);
        b.Plan(TPropLineClass::Quality, j, qualities[j - 1], 7, Silver);
    }
}

// The lines of the second group; returns how many count (on P-v only those drawn).
int32_t AddSecondGroup(Build& b, int32_t base, TEntries& v, TPropPlotResult& result) {
    const TPropPlotChoice& c = b.c_;
    const int32_t kind = c.Kind;
    const int32_t secondUnit = kind == pkTs ? -6 : 5;
    int32_t counted = 0;
    for (std::size_t k = 0; k < v.SecondSlots.size(); ++k) {
        const int32_t i = v.SecondSlots[k];
        const int32_t minPoints = kind == pkPv ? 4 : kind == pkPh ? 2 : 0;
        const int32_t got = b.Line(base + 6, i, v.Second, ThinSolid, Navy, 0, v.Second[i - 1], minPoints);
        if (got == 0) {
            NoteFailedLine(result, c.Second.Texts[i - 1]);
            if (kind == pkPh) result.UncheckedSecondSlots.push_back(i);
        }
        // Only drawn lines count on P-v; the others still count as asked.
        if (kind != pkPv || got > 0) ++counted;
        const bool lastValue = k + 1 == v.SecondSlots.size();
        const bool stillChecked = got > 0 || kind != pkPh;
        if (!b.idealGas_ || stillChecked)
            b.Plan(TPropLineClass::Second, i, v.Second[i - 1], lastValue ? secondUnit : 7, Navy);
    }
    return counted;
}

// The lines of a property diagram; returns how many lines count.
int32_t AddDiagramLines(Build& b, TEntries& v, TPropPlotResult& result) {
    const int32_t kind = b.c_.Kind;
    const int32_t base = 10 * (kind + 1);
    int32_t counted = 0;
    if (!(b.idealGas_ && kind == pkPh)) {
        // The diagram's data (request 1) are asked before any line.
        int32_t k = 0, count = 0;
        TPlotValues scratch{};
        std::vector<Extended> xs, ys;
        const TErrorStateAside aside;
        b.object_.PlotData(1, k, scratch, count, xs, ys);
    }
    if (!b.idealGas_) {
        AddDome(b, base, v.First);
        counted += 2;
    }
    counted += AddFirstGroup(b, base, v.First, result);
    if (kind != pkTs) AddQualityLines(b, base);
    if (b.c_.SecondGroupShown && kind != pkHs) counted += AddSecondGroup(b, base, v, result);
    if (kind == pkTs) AddQualityLines(b, base);
    return counted;
}

// The saturation line, the lines of constant humidity and the wet-bulb lines of a
// psychrometric chart, its axes swapped for a Mollier chart; returns how many count.
int32_t AddPsychrometricLines(Build& b, TEntries& v, int32_t window, TPropPlotResult& result) {
    const TPropPlotChoice& c = b.c_;
    const bool swap = c.Mollier;
    b.Line(51, 0, v.First, ThickSolid, Black, 1, NoIntegralRun, 0, swap);
    if (!b.curves_.empty())
        b.titles_ = MakePropAxisTitles(c.Kind, c.Mollier, b.curves_.front(), PlotWindow(window)->Settings.PlotArea);
    TPlotValues scratch{};
    for (std::size_t k = 7; k < 10; ++k) scratch[k] = v.First[k];
    for (int32_t i : v.SecondSlots) {
        scratch[i - 1] = v.Second[i - 1];
        if (b.Line(52, i, scratch, ThinSolid, Black, 1, v.Second[i - 1], 0, swap) == 0)
            NoteFailedLine(result, c.Second.Texts[i - 1]);
        b.Plan(TPropLineClass::Humidity, i, v.Second[i - 1], 7, Black);
    }
    for (int32_t i = 1; i <= 6; ++i) {
        if (!c.First.Checked[i - 1]) continue;
        if (b.Line(53, i, v.First, ThinSolid, Navy, 0, v.First[i - 1], 0, swap) == 0)
            NoteFailedLine(result, c.First.Texts[i - 1]);
        b.Plan(TPropLineClass::WetBulb, i, v.First[i - 1], 1, Navy);
    }
    return 1;
}

// Scales both axes over the finished curves and makes the texts: the axis titles, the
// line labels that find a place, and the substance's title.
std::vector<TPlotTextItem> ScaleAndLabel(Build& b, const TSmallRectArray& area) {
    const TPropPlotChoice& c = b.c_;
    const bool psychro = c.Kind == pkPsychro;
    const int32_t temperatureAxis = c.Mollier ? 2 : 1;
    ScalePropAxis(b.curves_, 1, psychro, psychro && temperatureAxis == 1);
    ScalePropAxis(b.curves_, 2, psychro, psychro && temperatureAxis == 2);
    if (!psychro) b.titles_ = MakePropAxisTitles(c.Kind, false, b.curves_.front(), area);
    std::vector<TPlotTextItem> texts = b.titles_;
    const TPlotCurve& scale = b.curves_.back();
    const TPlotCurve& firstCurve = b.curves_.front();
    std::vector<TLabelRequest> requests;
    for (const LabelPlan& plan : b.labels_) {
        // A line computed from a wild value may leave its label nowhere on the plot.
        if (!plan.Anchor.Has || !std::isfinite(plan.Anchor.X) || !std::isfinite(plan.Anchor.Y)) continue;
        // A wet-bulb label outside the temperature scale would stand off the chart.
        if (psychro && plan.Colour == Navy &&
            (plan.Anchor.X < firstCurve.AxisMin[0] || plan.Anchor.X > firstCurve.AxisMax[0]))
            continue;
        requests.push_back({MakePropLabel(scale, area, plan.UnitCode, plan.Colour, plan.Anchor, plan.Value), plan.Curve,
                            PropAnchorPixel(scale, area, plan.Anchor)});
    }
    // Each label moves along its line, or is left out, until none covers another.
    for (TPlotTextItem& label : ArrangeLineLabels(requests, PropLayoutLines(b.curves_, scale, area),
                                                  TIntRect{area[0], area[1], area[2], area[3]}))
        texts.push_back(std::move(label));
    texts.push_back(MakePropTitle(Substances[c.Substance].Name, area));
    return texts;
}

// Puts the curves and texts into the window and shows it.
void ShowInWindow(int32_t window, Build& b, std::vector<TPlotTextItem> texts) {
    const TPropPlotChoice& c = b.c_;
    TPlotWindow& w = *PlotWindow(window);
    if (b.curves_.size() > 1) b.curves_[1].LabelFormat[1] = ScaleHidden;
    w.DisposeAll();
    w.Curves = std::move(b.curves_);
    w.Texts = std::move(texts);
    // Beside the plot: over its top left corner the bar would hide the Y label.
    PlaceToolBarBesidePlot(w.Settings);
    KeepToolBarOffTexts(w.Settings, w.Texts);
    w.Settings.PropertySubstance = static_cast<int16_t>(c.Substance);
    w.SetCaption(MakeTitleRecord(PropWindowCaption(c.Kind, Substances[c.Substance].Name)));
    CurrentPlotWindow = window;
    DocumentSaved = 0;
    w.Show();
}

// The macro command that draws the same plot again.
std::string MacroLineOf(const TPropPlotChoice& c, const std::vector<int32_t>& secondSlots) {
    static const char* const words[] = {"TS ", "TV ", "PV ", "PH ", "PSY ", "HS ", "TH "};
    std::string line = "PropPlot " + Substances[c.Substance].Name + " " + words[c.Kind];
    int32_t checked = 0;
    for (bool on : c.First.Checked) checked += on ? 1 : 0;
    line += std::to_string(checked) + " ";
    for (int32_t i = 0; i < 6; ++i)
        if (c.First.Checked[i]) line += c.First.Texts[i] + " ";
    line += std::to_string(secondSlots.size()) + " ";
    for (int32_t i : secondSlots) line += c.Second.Texts[i - 1] + " ";
    if (c.QualityLines) line += "DoQLines";
    return line.substr(0, MacroLineMax);
}

}  // namespace

Extended PropQuality(int32_t kind, int32_t j) {
    static const Extended common[] = {0.2L, 0.4L, 0.6L, 0.8L};
    static const Extended volume[] = {0.05L, 0.1L, 0.2L, 0.5L};
    static const Extended hs[] = {0.4L, 0.6L, 0.8L, 0.9L};
    if (j < 1 || j > 4) return 0;
    if (kind == pkTv || kind == pkPv) return volume[j - 1];
    if (kind == pkHs) return hs[j - 1];
    return common[j - 1];
}

TPropPlotResult BuildPropertyPlot(const TPropPlotChoice& c, const TFluidObjectMaker& makeObject) {
    TPropPlotResult result;
    TEntries v;
    if (const int32_t bad = ReadEntries(c, v); bad != 0) {
        result.Outcome = TPropPlotOutcome::BadEntry;
        result.BadEntry = bad;
        return result;
    }
    const int32_t window = FreePlotWindow();
    if (window == 0) {
        SetError(ErrAllPlotWindowsAllocated);
        result.Outcome = TPropPlotOutcome::NoFreeWindow;
        return result;
    }
    if (c.Substance < 1 || c.Substance > SubstanceCount) {
        result.Outcome = TPropPlotOutcome::NoModel;
        return result;
    }
    ClearErrorState();
    std::unique_ptr<TFluidObject> object = makeObject ? makeObject(c.Substance) : ProgramObject(c.Substance);
    if (!object) {
        result.Outcome = TPropPlotOutcome::NoModel;
        return result;
    }
    ErrorCode = 0;

    Build b(c, *object);
    const int32_t counted =
        c.Kind == pkPsychro ? AddPsychrometricLines(b, v, window, result) : AddDiagramLines(b, v, result);
    object->Done();
    object.reset();
    ErrorCode = 0;
    if (counted == 0 || b.curves_.empty()) {
        result.Outcome = TPropPlotOutcome::NothingDrawn;
        return result;
    }

    std::vector<TPlotTextItem> texts = ScaleAndLabel(b, PlotWindow(window)->Settings.PlotArea);
    ShowInWindow(window, b, std::move(texts));
    result.MacroLine = MacroLineOf(c, v.SecondSlots);
    RecordMacroLine(result.MacroLine);
    result.Outcome = TPropPlotOutcome::Plotted;
    result.Window = window;
    return result;
}

}  // namespace qel
