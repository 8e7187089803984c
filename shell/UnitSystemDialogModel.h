// The unit system of the document (Options > Unit System and the UNITS macro line):
// what a change of it discards, and the dialog's choices, captions and buttons apart
// from any widget.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/settings/Settings.h"

namespace qel {

// Makes chosen the document's unit system. Property functions and compiled constants
// depend on it, so even an unchanged choice drops the compiled model, the solution,
// the property caches and the Formatted Equations window; the next command compiles
// again. The dialog's OK and the UNITS macro line both come here.
void ChangeUnitSystem(const TUnitSettings& chosen);

// The recorded macro line of a choice: "UNITS " and the temperature, pressure, basis
// and angle words, each with a trailing blank ("UNITS F psia MASS DEG ").
std::string UnitsMacroLine(const TUnitSettings& s);

// The dialog's five groups of two buttons, in their order.
enum class UnitGroup : int32_t { System, Basis, Trig, Pressure, Temperature };
inline constexpr int32_t UnitGroupCount = 5;

// The caption of button 0 or 1 of a group; pressure and temperature follow the system.
std::string UnitButtonCaption(UnitGroup group, int32_t button, bool english);

class UnitSystemDialogModel {
public:
    // The choices start from the document's unit system.
    UnitSystemDialogModel();

    // The button chosen in a group (0 or 1), and a click on one.
    int32_t Chosen(UnitGroup group) const;
    void Choose(UnitGroup group, int32_t button);
    const TUnitSettings& Choice() const { return choice_; }
    std::string Caption(UnitGroup group, int32_t button) const {
        return UnitButtonCaption(group, button, IsEnglishUnits(choice_));
    }

    // OK: the choice becomes the document's (ChangeUnitSystem) and its line is recorded.
    void Ok();
    // OK, then the choice becomes the default and QEL.DFT is rewritten. False when the
    // file could not be written (the message shown): the defaults stay as they were.
    bool Store();
    // Cancel: the document keeps the unit system it had, compiled model and all.
    void Cancel() { choice_ = UnitSettings; }

private:
    TUnitSettings choice_;
};

}  // namespace qel
