// The Property Plot dialog apart from any widget: the substances in alphabetical
// order, the diagram kinds each offers, the two groups of line slots with the
// defaults the substance's model proposes, the psychrometric chart's range, and OK,
// which builds the plot and keeps the dialog's lines for the next use.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "plots/property/PropertyPlotBuilder.h"
#include "windows/FunctionInfo.h"

namespace qel {

// Substance categories.
inline constexpr int32_t pcIdealGas = 1, pcRealFluid = 2, pcMoistAir = 3;

class TPropPlotDialogModel {
public:
    explicit TPropPlotDialogModel(TFluidObjectMaker make = {});

    // Opening: the list, the last substance and kind, their defaults, then the lines
    // of the last plot unless the unit system changed since.
    void Activate();
    // A click on the list (ListIndex 0-based) or on a kind's radio button.
    void SelectSubstance(int32_t listIndex);
    void ChooseKind(int32_t kind);
    void SetQualityLines(bool on);
    // A press at y (group box coordinates) then a click on group 1 or 2: on the
    // caption strip it turns all filled slots of the group on or off.
    void GroupPressed(int32_t group, int32_t y);
    void GroupClicked(int32_t group);
    // A press in a slot's edit checks it; leaving an empty edit unchecks it.
    void EditPressed(int32_t slot);
    void EditLeft(int32_t slot);
    // Fluid Info: the chosen substance's help page (FluidInfoFor); a user fluid's
    // description is shown here as text.
    FunctionHelpRequest FluidInfo();

    // Builds the plot. Plotted: the dialog's data are kept and the dialog closes. A
    // bad entry (BadEntry of the result) keeps the dialog open on that entry. Ok
    // shows the boxes that tell what went wrong; Plot leaves that to its caller (a
    // macro says it in its own words).
    TPropPlotResult Ok();
    TPropPlotResult Plot();

    int32_t ListIndex() const { return listIndex_; }
    int32_t Substance() const;

    std::vector<std::string> Names;
    int32_t Kind = 0;
    int32_t Category = pcRealFluid;
    bool KindsShown = true;          // the six radio buttons and their group
    bool ThEnabled = true;
    bool PsychroShown = false;       // pressure, temperature range and Mollier format
    bool Group2Shown = true;
    bool QualityShown = false;
    bool QualityChecked = true;
    bool Mollier = false;
    // Slots 1-6 and 11-16 (other indexes unused): check, text, caption and unit.
    std::array<bool, 21> Checked{};
    std::array<std::string, 21> Texts;
    std::array<std::string, 21> Captions;
    std::array<std::string, 21> Units;
    std::array<std::string, 3> GroupCaptions{"", "[X] Include lines of ", "[X] Include lines of "};
    std::string TLow, THigh, Pressure;
    std::string PressureUnits, TempUnits;
    int32_t SecondCount = 0;
    int32_t FirstCount = 0;

private:
    void Adapt();
    TFluidObjectMaker make_;
    int32_t listIndex_ = 0;
    std::array<int32_t, 3> pressY_{};
};

// The message for the lines a build could not draw, their values listed.
std::string PropPlotFailedLinesText(const TPropPlotResult& result);

}  // namespace qel
