// The "Format Selected Variables" dialog's rules apart from its widgets: the values it
// edits (number format, the four display-code digits, the units), its captions and
// which of its panels are enabled, and Apply with the undo list that the Solution
// window's Undo swaps back.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"
#include "windows/DisplayCode.h"

namespace qel {

// One variable changed by the last Apply: what it had before.
struct TFormatUndoEntry {
    int32_t Module = 0;     // index in ModuleList
    int32_t Variable = 0;
    int16_t Code = 1;       // positive
    TNumberFormat Format;
};
using TFormatUndoList = std::vector<TFormatUndoEntry>;

struct TFormatChoice {
    TNumberFormat Format;
    TDisplayCodeParts Parts;
    std::string Units;
};

class FormatSelection {
public:
    // Opens on a variable of CurrentModule: unselects it and snapshots it.
    FormatSelection(int32_t moduleIndex, int32_t variable);

    TFormatChoice& Choice() { return choice_; }
    const TFormatChoice& Choice() const { return choice_; }

    // Panel captions.
    std::string KindCaption() const;     // "Auto format", "Fixed decimal", "Exponential", "String Var"
    std::string StyleCaption() const;    // "Normal" ... "Box", "Hidden"
    std::string ComplexCaption() const;  // "Rectangular", "Polar (deg)", "Polar (rad)"
    // Enabling: hidden disables format, digits and complex form; strings keep theirs.
    bool KindEnabled() const;
    bool DigitsEnabled() const;
    bool ComplexEnabled() const;

    void SetKind(uint8_t kind);
    // Digits 0 to 9; anything else is refused (false).
    bool SetDigits(int32_t digits);
    void SetStyle(int32_t style);
    void SetComplexForm(int32_t form);
    void SetTextColor(int32_t index);
    void SetHighlight(int32_t index);

    // Applies to the variable and carries what changed to the other selected
    // variables; the undo list is rebuilt first.
    void Apply(TFormatUndoList& undo);

private:
    int32_t module_;
    int32_t variable_;
    TVariableRecord snapshot_;
    TFormatChoice choice_;
};

// Swaps codes and formats with the undo list, so that a second Undo redoes.
void UndoFormatChange(TFormatUndoList& undo);

}  // namespace qel
