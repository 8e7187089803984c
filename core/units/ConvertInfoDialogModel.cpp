/*
 * Walks the linked unit table to list its groups, then the units of one group, and words a chosen
 * unit's size in base units. Activate comes first, since the selections index the lists it fills.
 * The formula heading the units list is also the source of the base-unit text, so it must stay at
 * index 0. The chosen group lives in a global and outlasts the model; the unit choice and
 * conversion text do not.
 */
#include "core/units/ConvertInfoDialogModel.h"

#include <algorithm>
#include <cstring>
#include "core/errors/ErrorState.h"
#include "core/text/TextCase.h"
#include "core/units/UnitConversion.h"

namespace qel {

int32_t SelectedDimension = 0;

const char* BaseUnitWord(char letter) {
    switch (letter) {
        case 'L': return "m";
        case 'M': return "kg";
        case 'T': return "sec";
        case 'D': return "K";
        case 'A': return "radian";
        case 'C': return "coulomb";
        case 'N': return "N";
        case '$': return "$";
        default: return nullptr;
    }
}

std::string BaseUnitText(const std::string& formula) {
    if (formula.size() < 2) return "";
    std::string text;
    // Skips the first and last characters, the parentheses of the formula; signs and digits such
    // as / and ^2 pass through unchanged.
    for (std::size_t i = 1; i + 1 < formula.size(); ++i) {
        const char* word = BaseUnitWord(formula[i]);
        if (word) {
            text += word;
        } else {
            text += formula[i];
        }
    }
    return text;
}

void ConvertInfoDialogModel::Activate() {
    FillDimensionBox();
    conversionText_.clear();
    // The remembered index may not fit the list just built; then nothing is selected and the units
    // list is emptied.
    const bool valid = SelectedDimension >= 0 && SelectedDimension < static_cast<int32_t>(dimensions_.size());
    dimensionIndex_ = valid ? SelectedDimension : -1;
    if (valid) {
        FillUnitsBox(dimensions_[static_cast<std::size_t>(dimensionIndex_)]);
    } else {
        units_.clear();
        unitIndex_ = -1;
    }
}

void ConvertInfoDialogModel::FillDimensionBox() {
    // Activating the dialog again must not list the groups twice.
    dimensions_.clear();
    // Compares neighbours only, so a group is listed once as long as its records stand together in
    // UnitList.
    const TUnitRecord* previous = nullptr;
    for (const TUnitRecord* r = UnitList; r; r = r->Next) {
        if (!previous || r->Dimension != previous->Dimension) dimensions_.push_back(r->Dimension);
        previous = r;
    }
}

void ConvertInfoDialogModel::FillUnitsBox(const std::string& group) {
    units_.clear();
    unitIndex_ = -1;
    std::vector<UnitItem> names;
    std::string formula;
    for (const TUnitRecord* r = UnitList; r; r = r->Next) {
        if (r->Dimension != group) continue;
        // The first record's exponents give the formula for the whole group.
        if (names.empty()) formula = DimensionText(r->Exponents);
        names.push_back({r->Name, r});
    }
    if (names.empty()) return;
    // Orders names without regard to case; names differing only in case fall back to the exact
    // text, so their order does not depend on the table.
    std::stable_sort(names.begin(), names.end(), [](const UnitItem& a, const UnitItem& b) {
        const std::string ua = UpperCaseText(a.Text);
        const std::string ub = UpperCaseText(b.Text);
        if (ua != ub) return ua < ub;
        return a.Text < b.Text;
    });
    // The formula line heads the list whatever the unit names sort like ("%", "$").
    units_.push_back({formula, nullptr});
    units_.insert(units_.end(), names.begin(), names.end());
}

void ConvertInfoDialogModel::SelectDimension(int32_t index) {
    conversionText_.clear();
    // An index out of range clears the conversion text but keeps the current group and its units.
    if (index < 0 || index >= static_cast<int32_t>(dimensions_.size())) return;
    dimensionIndex_ = index;
    // Choosing the same group again keeps its list and the selected unit line; an empty list is
    // filled even so.
    if (index != SelectedDimension || units_.empty()) {
        SelectedDimension = index;
        FillUnitsBox(dimensions_[static_cast<std::size_t>(index)]);
    }
}

void ConvertInfoDialogModel::SelectUnit(int32_t index) {
    conversionText_.clear();
    const bool valid = index >= 0 && index < static_cast<int32_t>(units_.size());
    unitIndex_ = valid ? index : -1;
    // The formula line can be selected but has no unit to convert.
    if (!valid || index == 0) return;

    const std::string& name = units_[static_cast<std::size_t>(index)].Text;
    const std::string base = BaseUnitText(units_.front().Text);
    // The dialog neither depends on nor leaves behind an error of the program.
    const TErrorStateAside aside;
    std::string factorText;
    GetConversionFactor(name, base, factorText);
    if (aside.Code() != 0) {
        // No factor to show: the reason instead, as the program words it.
        conversionText_ = LoadMessageText(aside.Code());
    } else {
        conversionText_ = "1 " + name + " = " + factorText + " " + base;
    }
}

}  // namespace qel
