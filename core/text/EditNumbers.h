// Checked reading of numbers typed into dialog edit boxes. A bad entry gives the
// error beep and asks the dialog to put the focus back on the edit (its whole text
// selected) so that the user can type the value again; no message box is shown.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "core/base/Types.h"

namespace qel {

// Range checks of ReadEditNumber.
enum TEditNumberKind : int32_t {
    ekAny = 0,              // any number
    ekAbove = 1,            // value > low
    ekAtLeast = 2,          // value >= low
    ekBetween = 3,          // low <= value <= high
    ekAtMost = 4,           // value <= high
    ekStrictlyBetween = 5,  // low < value < high
    ekBetweenInteger = 6,   // low <= value <= high, shown as a whole number
    ekBelowHigh = 65        // low <= value < high (reported as kind 6)
};

// Called with the reported kind when an entry is refused: the dialog refocuses the
// edit and selects its text.
using EditValueErrorHandler = std::function<void(int32_t kind)>;

struct TEditNumberResult {
    Extended Value = 0;       // the number when Ok, else 0
    bool Ok = false;
};

TEditNumberResult ReadEditNumber(const std::string& text, Extended low, Extended high, int32_t kind,
                                 const EditValueErrorHandler& onError = {});
// Clears ok, beeps and lets the dialog refocus the edit.
void ShowEditValueError(int32_t kind, bool& ok, const EditValueErrorHandler& onError);

}  // namespace qel
