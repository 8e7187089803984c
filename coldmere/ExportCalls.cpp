/*
 * Handles the traffic between an exported routine and its caller's text buffer S and input list. S
 * works both ways: it brings the fluid's name in and takes a message out, as a length byte
 * followed by the characters. Select therefore reads the name before a message can overwrite it,
 * and ReadInputs then copies the linked nodes into a fixed array.
 */
#include "coldmere/ExportCalls.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "coldmere/LibraryState.h"

namespace coldmere {

// A whole number as text, without the standard library's number formatting (whose
// tables would leave the library as symbols of their own).
std::string DecimalText(int value) {
    // The longest int, -2147483648, takes 11 characters and the closing zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

bool PhaseSelector(double value, uint8_t& selector) {
    const double rounded = std::nearbyint(value);  // the default mode rounds halves to even
    // The range is tested before the cast, which is undefined for values outside a byte; a NaN
    // fails the test too. 254.5 rounds to 254 and passes, 255.5 rounds to 256 and does not.
    if (!(rounded >= 0 && rounded <= 255)) return false;
    selector = static_cast<uint8_t>(rounded);
    return true;
}

void TExportCall::WriteText(const std::string& message) const {
    if (!text_ || high_ < 0) return;
    // The length must fit the message, the caller's buffer and the single length byte; a longer
    // message is cut. S needs room for High + 1 bytes.
    const std::size_t length = std::min<std::size_t>({message.size(), static_cast<std::size_t>(high_),
                                                      static_cast<std::size_t>(qel::QelTextMaxLength)});
    text_[0] = static_cast<unsigned char>(length);
    std::memcpy(text_ + 1, message.data(), length);
}

std::string TExportCall::ReadText() const {
    if (!text_) return {};
    return std::string(reinterpret_cast<const char*>(text_ + 1), text_[0]);
}

void TExportCall::Fail(const std::string& what) const { WriteText(std::string(name_) + ": " + what); }

void TExportCall::Warn(const std::string& what) const {
    WriteText(std::string(qel::QelWarningPrefix) + name_ + ": " + what);
}

TRefrigerantWrapper* TExportCall::Select() {
    TRefrigerantWrapper* wrapper = LibraryWrapper();
    if (!wrapper) {
        Fail("the refrigerant library could not start.");
        return nullptr;
    }
    const std::string name = ReadText();
    wrapper->SetRNumber(name);
    if (wrapper->SelectionFailed()) {
        // The previous fluid must not answer for a name that is not in the catalogue.
        WriteText("Unknown refrigerant '" + name + "'.");
        return nullptr;
    }
    return wrapper;
}

bool TExportCall::ReadInputs(TExternalArgNode* inputs, int required, int largest, TInputRule rule, TInputs& out) {
    // Nodes are counted only as far as the rule needs, so a list that never ends
    // is not followed for ever.
    const int wanted = rule == TInputRule::Fixed ? required : std::min(largest + 1, MaxInputs + 1);
    int count = 0;
    for (TExternalArgNode* node = inputs; node && count < wanted; node = node->Next) {
        if (count < MaxInputs) out.Values[count] = static_cast<double>(node->Value);
        ++count;
    }
    if (count < required) {
        Fail("needs " + DecimalText(required) + (required == 1 ? " input." : " inputs."));
        return false;
    }
    switch (rule) {
        case TInputRule::Fixed: out.Count = required; break;
        // With one required input, two nodes give the value and its guess; with three nodes both
        // extras are dropped.
        case TInputRule::OneGuess: out.Count = count == required + 1 ? count : required; break;
        case TInputRule::Counted:
            if (count > largest) {
                Fail("takes at most " + DecimalText(largest) + " inputs.");
                return false;
            }
            out.Count = count;
            break;
    }
    // Looks at the nodes taken, so a dropped extra may be non-finite.
    for (int i = 0; i < out.Count; ++i) {
        if (!std::isfinite(out.Values[i])) {
            Fail("input " + DecimalText(i + 1) + " is not a finite number.");
            return false;
        }
    }
    return true;
}

void TExportCall::ReportFailure(const TRefrigerantWrapper& wrapper) {
    switch (wrapper.LastFailure()) {
        // Without a failure S is left as it is, still holding the fluid's name.
        case TFailure::None: return;
        case TFailure::NoFluid: Fail("no refrigerant is selected."); return;
        case TFailure::DataNotAvailable: Fail(wrapper.RNumber() + " data not available."); return;
        case TFailure::BadComposition:
            Fail("the molar concentrations must not be negative and must sum to 1.");
            return;
        case TFailure::NotComputed: Fail(wrapper.RNumber() + " could not be computed for these inputs."); return;
        case TFailure::Refused: Fail(wrapper.RefusedText()); return;
    }
}

}  // namespace coldmere
