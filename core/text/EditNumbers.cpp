/*
 * Parses an entry, checks it against the limits its kind uses and reports a refusal once. Both
 * kinds of refusal go through ShowEditValueError, which clears ok, beeps and calls the dialog's
 * handler if there is one.
 */
#include "core/text/EditNumbers.h"

#include "core/errors/ErrorState.h"
#include "core/text/TextNumbers.h"

namespace qel {

void ShowEditValueError(int32_t kind, bool& ok, const EditValueErrorHandler& onError) {
    ok = false;
    ThrottledBeep();
    if (onError) onError(kind);
}

namespace {

// ekAny and kinds not listed here pass every number.
bool InRange(int32_t kind, Extended v, Extended low, Extended high) {
    switch (kind) {
        case ekAbove: return v > low;
        case ekAtLeast: return v >= low;
        case ekBetween:
        case ekBetweenInteger: return low <= v && v <= high;
        case ekAtMost: return v <= high;
        case ekStrictlyBetween: return low < v && v < high;
        case ekBelowHigh: return low <= v && v < high;
        default: return true;
    }
}

}  // namespace

TEditNumberResult ReadEditNumber(const std::string& text, Extended low, Extended high, int32_t kind,
                                 const EditValueErrorHandler& onError) {
    TEditNumberResult result;
    Extended v = 0;
    int32_t errorPos = 0;
    // An empty edit is read as a blank, which is not a number.
    ParseExtended(text.empty() ? std::string(" ") : text, v, errorPos);
    bool ok = true;
    // The handler receives 6 for kind 65, though the check itself still excludes the high limit.
    const int32_t reportedKind = kind == ekBelowHigh ? ekBetweenInteger : kind;
    // A negative kind is refused whatever the text holds.
    if (kind < 0 || errorPos != 0) {
        ShowEditValueError(reportedKind, ok, onError);
    } else if (!InRange(kind, v, low, high)) {
        // Checked only for a number: an unreadable entry is reported once.
        ShowEditValueError(reportedKind, ok, onError);
    }
    result.Ok = ok;
    // A refused number is not handed on; callers must look at Ok, since 0 can also be a valid
    // entry.
    result.Value = ok ? v : 0;
    return result;
}

}  // namespace qel
