/*
 * Turns a chosen substance and diagram kind into the contents of the dialog's slots, and the slots
 * back into a request for BuildPropertyPlot. Choosing a substance or a kind goes through Adapt,
 * which corrects the kind to one the substance offers and refills the slots from a temporary fluid
 * object. Activate runs Adapt first and then lays the kept lines over its defaults; Plot renews
 * the kept lines only after a plot was drawn. The kept data are globals, so they outlive the
 * dialog object.
 */
#include "plots/property/PropPlotDialogModel.h"
#include <algorithm>
#include <cstdlib>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/functions/FluidFactory.h"
#include "core/functions/Substances.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextNumbers.h"
#include "plots/property/PropPlotKeptData.h"
#include "plots/property/PropertyPlotScale.h"
#include "plots/property/PropertyPlotUnits.h"
#include "solver/CalculationGlobals.h"
#include "core/base/RunState.h"

namespace qel {

namespace {

// A longer entry comes back shortened to this length at the next opening.
constexpr std::size_t KeptTextChars = 30;
constexpr TNumberFormat Automatic{FormatAutomatic, 4};

// Captions and unit codes of both groups for one diagram kind, with the request that fetches the
// second group's proposed values.
struct GroupLayout {
    const char* firstCaption;
    int32_t firstUnit;
    const char* secondCaption;  // nullptr: no second group
    int32_t secondUnit;
    int32_t secondRequest;
};
// Indexed by Kind, so the order must follow the kinds: the psychrometric chart is fifth, and the
// h-s diagram, without a second group, sixth.
const GroupLayout Layouts[] = {
    {"P =", 2, "v=", -6, 15}, {"P =", 2, "s =", 5, 25}, {"T =", 1, "s=", 5, 35}, {"T =", 1, "s=", 5, 45},
    {"wb=", 1, "rh=", 0, 0},  {"P =", 2, nullptr, 0, 0}, {"P =", 2, "s =", 5, 25}};

std::string TrimLeft(const std::string& s) {
    const auto p = s.find_first_not_of(' ');
    return p == std::string::npos ? std::string() : s.substr(p);
}

// Wraps the pointer the factory sets, so that the caller owns the object. It starts null, which
// Adapt takes as no model.
std::unique_ptr<TFluidObject> ProgramObject(int32_t index) {
    TFluidObject* object = nullptr;
    CreateFluidObject(index, object);
    return std::unique_ptr<TFluidObject>(object);
}

}  // namespace

TPropPlotDialogModel::TPropPlotDialogModel(TFluidObjectMaker make) : make_(std::move(make)) {
    // With this fallback make_ can be called without a check.
    if (!make_) make_ = ProgramObject;
}

int32_t TPropPlotDialogModel::Substance() const { return SubstanceAtAlphaPosition(listIndex_ + 1); }

void TPropPlotDialogModel::Activate() {
    Names.clear();
    for (int32_t i = 1; i <= SubstanceCount; ++i) Names.push_back(Substances[SubstanceAtAlphaPosition(i)].Name);
    // A kept position outside the list, -1 included, selects the first entry.
    listIndex_ = PropPlotLastSubstance < 0 || PropPlotLastSubstance >= static_cast<int32_t>(Names.size())
                     ? 0 : PropPlotLastSubstance;
    Kind = PropPlotOption;
    Adapt();
    if (PropPlotLastSubstance < 0) return;
    // This must follow Adapt, which would overwrite the slots. A slot that was unchecked at the
    // last plot comes back empty, even if it held a text then.
    for (int32_t slot : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}) {
        Checked[slot] = PropPlotKeptChecks[slot] != 0;
        Texts[slot] = Checked[slot] ? PropPlotKeptTexts[slot] : std::string();
    }
}

void TPropPlotDialogModel::SelectSubstance(int32_t listIndex) {
    listIndex_ = listIndex;
    Adapt();
}

void TPropPlotDialogModel::ChooseKind(int32_t kind) {
    Kind = kind;
    if (kind == pkPh) Group2Shown = true;
    Adapt();
}

void TPropPlotDialogModel::SetQualityLines(bool on) {
    QualityChecked = on;
    // Kept at once and not on OK, so that Adapt finds the same choice when it next meets a real
    // fluid.
    PropPlotQualityLines = on ? 1 : 0;
}

// Works in three stages: fits the kind to the substance's category, has a new fluid object propose
// values, then fills captions, units, checks and texts. When no object can be had it beeps and
// returns with category and kind already set and the slots untouched.
void TPropPlotDialogModel::Adapt() {
    const int32_t index = Substance();
    if (index <= 0) return;
    const int32_t kind = Substances[index].Kind;
    if (std::abs(kind) == skIdealGas) {
        Category = pcIdealGas;
        if (Kind == pkPsychro || Kind == pkTh) Kind = pkTs;
        ThEnabled = false;
        QualityShown = false;
        Group2Shown = true;
    } else if (std::abs(kind) == skRealFluid) {
        Category = pcRealFluid;
        // The category goes by the magnitude of the substance's kind, but T-h needs this exact
        // value, sign included.
        ThEnabled = kind == skHighAccuracy;
        if (!ThEnabled && Kind == pkTh) Kind = pkTs;
        if (Kind == pkPsychro) Kind = pkTs;
        QualityShown = true;
        QualityChecked = PropPlotQualityLines != 0;
        Group2Shown = true;
    } else if (kind == skMoistAir) {
        Category = pcMoistAir;
        Kind = pkPsychro;
        QualityShown = false;
        Group2Shown = false;
    }
    ClearErrorState();
    std::unique_ptr<TFluidObject> object;
    {
        const TErrorStateAside aside;
        object = make_(index);
        // An object that was made but left an error code is refused like a missing one.
        if (!object || aside.Code() > 0) {
            ThrottledBeep();
            return;
        }
    }
    TPlotValues first{};
    for (int32_t i = 1; i <= 6; ++i) first[i - 1] = static_cast<Extended>(i) / 7;
    int32_t count = 0;
    std::vector<Extended> xs, ys;
    // The dialog only reads the model's numbers; an error the model reports is dropped.
    const auto plotData = [&](int32_t request, int32_t& n, TPlotValues& values) {
        const TErrorStateAside aside;
        object->PlotData(request, n, values, count, xs, ys);
    };
    FirstCount = 0;
    // The request number follows from the kind: kind 0 asks 10, kind 3 asks 40. The same array
    // takes the values in and out.
    plotData(10 * (Kind + 1), FirstCount, first);
    const GroupLayout& layout = Layouts[Kind];
    // Slots past n are unchecked and emptied, so that no value of the former substance or kind
    // stays behind.
    auto fillSecond = [&](const TPlotValues& values, int32_t n, bool nice) {
        for (int32_t i = 1; i <= 6; ++i) {
            const int32_t slot = 10 + i;
            Checked[slot] = i <= n;
            Texts[slot] = i <= n ? FormatNumber(nice ? RoundToNiceValue(2, values[i - 1]) : values[i - 1], Automatic)
                                 : std::string();
        }
    };
    if (Kind != pkPsychro) {
        KindsShown = true;
        PsychroShown = false;
        for (int32_t i = 1; i <= 6; ++i) Captions[i] = layout.firstCaption;
        if (Kind == pkHs) {
            SecondCount = 0;
            // Hiding the group is enough: Plot passes this flag on, and the builder reads the
            // second group only when it is set.
            Group2Shown = false;
        } else {
            SecondCount = 6;
            TPlotValues second{};
            plotData(layout.secondRequest, SecondCount, second);
            SecondCount = std::clamp(SecondCount, 0, 6);
            for (int32_t i = 11; i <= 16; ++i) {
                Captions[i] = layout.secondCaption;
                Units[i] = SUnits(layout.secondUnit);
            }
            fillSecond(second, SecondCount, true);
        }
    } else {
        KindsShown = false;
        PsychroShown = true;
        PressureUnits = SUnits(2);
        const std::string t = SUnits(1);
        // Drops the first character of the unit text. An empty text is passed through, since
        // substr(1) would throw on it.
        TempUnits = t.empty() ? t : t.substr(1);
        const TNumberFormat oneDecimal{FormatFixed, 1};
        // Elements 7, 8 and 9 hold the low and high temperature and the pressure, the same places
        // the builder uses when it reads the entries back.
        TLow = FormatNumberStrict(first[7], oneDecimal);
        THigh = FormatNumberStrict(first[8], oneDecimal);
        Pressure = FormatNumberStrict(first[9], oneDecimal);
        for (int32_t i = 1; i <= 6; ++i) Captions[i] = "wb=";
        for (int32_t i = 11; i <= 16; ++i) {
            Captions[i] = "rh=";
            Units[i].clear();
        }
        Group2Shown = true;
        SecondCount = 4;
        // The humidities are fixed here, not asked of the model, and are taken without rounding.
        fillSecond(TPlotValues{0.1L, 0.2L, 0.3L, 0.4L}, 4, false);
    }
    object->Done();
    FirstCount = std::clamp(FirstCount, 0, 6);
    for (int32_t i = 1; i <= 6; ++i) {
        Units[i] = SUnits(layout.firstUnit);
        Checked[i] = i <= FirstCount;
        Texts[i] = i <= FirstCount ? FormatNumber(RoundToNiceValue(1, first[i - 1]), Automatic) : std::string();
    }
}

void TPropPlotDialogModel::GroupPressed(int32_t group, int32_t y) {
    if (group == 1 || group == 2) pressY_[group] = y;
}

// Counts only when the press was within the top 10 units of the box. The first filled slot decides
// for the whole group: with slot 1 checked, slot 2 filled but unchecked and slot 3 empty, a click
// unchecks all, and the next one checks 1 and 2.
void TPropPlotDialogModel::GroupClicked(int32_t group) {
    if ((group != 1 && group != 2) || pressY_[group] > 10) return;
    const int32_t base = group == 1 ? 0 : 10;
    int32_t firstFilled = 0;
    for (int32_t i = 1; i <= 6 && firstFilled == 0; ++i)
        if (!TrimLeft(Texts[base + i]).empty()) firstFilled = base + i;
    if (firstFilled == 0) return;
    const bool wasChecked = Checked[firstFilled];
    for (int32_t i = 1; i <= 6; ++i) {
        const int32_t slot = base + i;
        Checked[slot] = !TrimLeft(Texts[slot]).empty() && !wasChecked;
    }
    std::string& caption = GroupCaptions[group];
    // Character 1 is the one between the brackets of the caption.
    if (caption.size() > 1) caption[1] = wasChecked ? ' ' : 'X';
}

void TPropPlotDialogModel::EditPressed(int32_t slot) {
    if (slot >= 1 && slot <= 20) Checked[slot] = true;
}

void TPropPlotDialogModel::EditLeft(int32_t slot) {
    if (slot >= 1 && slot <= 20 && TrimLeft(Texts[slot]).empty()) Checked[slot] = false;
}

FunctionHelpRequest TPropPlotDialogModel::FluidInfo() {
    std::string description;
    FunctionHelpRequest request = FluidInfoFor(Substance(), description);
    if (!description.empty()) ShowMessageDialog(description, mkInformation, false);
    return request;
}

TPropPlotResult TPropPlotDialogModel::Plot() {
    TPropPlotChoice c;
    c.Substance = Substance();
    c.Kind = Kind;
    for (int32_t i = 0; i < 6; ++i) {
        c.First.Checked[i] = Checked[1 + i];
        c.First.Texts[i] = Texts[1 + i];
        c.Second.Checked[i] = Checked[11 + i];
        c.Second.Texts[i] = Texts[11 + i];
    }
    c.SecondGroupShown = Group2Shown;
    c.QualityLines = QualityShown && QualityChecked;
    c.TLow = TLow;
    c.THigh = THigh;
    c.Pressure = Pressure;
    c.Mollier = Mollier;
    TPropPlotResult r = BuildPropertyPlot(c, make_);
    if (r.Outcome != TPropPlotOutcome::Plotted) return r;
    // These slots count from 1 within the second group, so 3 clears entry 13. It is done before
    // the checks are kept, so that a line that could not be drawn does not come back checked.
    for (int32_t slot : r.UncheckedSecondSlots) Checked[10 + slot] = false;
    for (int32_t slot : {1, 2, 3, 4, 5, 6, 11, 12, 13, 14, 15, 16}) {
        PropPlotKeptTexts[slot] = Texts[slot].substr(0, KeptTextChars);
        PropPlotKeptChecks[slot] = Checked[slot] ? 1 : 0;
    }
    PropPlotLastSubstance = listIndex_;
    PropPlotOption = static_cast<uint8_t>(Kind);
    return r;
}

std::string PropPlotFailedLinesText(const TPropPlotResult& result) {
    std::string values;
    for (const std::string& v : result.FailedLines) values += (values.empty() ? "" : ", ") + v;
    SetMessageParam(1, values);
    return LoadMessageText(MsgPropertyLinesNotDrawn);
}

TPropPlotResult TPropPlotDialogModel::Ok() {
    const TPropPlotResult r = Plot();
    switch (r.Outcome) {
        case TPropPlotOutcome::BadEntry:
            if (!MacroExecuting && !AutomationRun) ThrottledBeep();
            return r;
        case TPropPlotOutcome::NoFreeWindow:
            ShowMessageDialog(LoadMessageText(ErrAllPlotWindowsAllocated), mkError, true);
            return r;
        case TPropPlotOutcome::NoModel:
            ThrottledBeep();
            return r;
        // Both go on to the warning, as a build that drew nothing can still name the lines that
        // failed.
        case TPropPlotOutcome::NothingDrawn:
        case TPropPlotOutcome::Plotted:
            break;
    }
    if (!r.FailedLines.empty()) ShowMessageDialog(PropPlotFailedLinesText(r), mkWarning, true);
    return r;
}

}  // namespace qel
