// The data and behaviour of the Unit Conversion Information dialog, free of any
// toolkit: the groups of the unit table, the units of the chosen group under its
// dimension formula, and the size of a chosen unit in base units.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/units/UnitTable.h"

namespace qel {

// The group chosen last in the dialog; 0 at program start, kept between uses.
extern int32_t SelectedDimension;

// The word that stands for each dimension letter in the base-unit text.
const char* BaseUnitWord(char dimensionLetter);
// A dimension formula such as (L/T^2) as base units: m/sec^2.
std::string BaseUnitText(const std::string& formula);

class ConvertInfoDialogModel {
public:
    // One line of the units list: the formula line (Unit nil) or a unit.
    struct UnitItem {
        std::string Text;
        const TUnitRecord* Unit = nullptr;
    };

    // Fills the group list, selects SelectedDimension and lists its units.
    void Activate();
    // A group chosen in the list (-1: none).
    void SelectDimension(int32_t index);
    // A line of the units list chosen (-1: none); line 0 is the formula.
    void SelectUnit(int32_t index);

    const std::vector<std::string>& Dimensions() const { return dimensions_; }
    int32_t DimensionIndex() const { return dimensionIndex_; }
    // The formula line first, then the group's unit names in sorted order.
    const std::vector<UnitItem>& Units() const { return units_; }
    int32_t UnitIndex() const { return unitIndex_; }
    // The conversion shown under the lists, such as "1 ft = 0.3048 m".
    const std::string& ConversionText() const { return conversionText_; }

private:
    void FillDimensionBox();
    void FillUnitsBox(const std::string& group);

    std::vector<std::string> dimensions_;
    int32_t dimensionIndex_ = -1;
    std::vector<UnitItem> units_;
    int32_t unitIndex_ = -1;
    std::string conversionText_;
};

}  // namespace qel
