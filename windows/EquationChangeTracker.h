// What an edit of the Equations text invalidates: the compiled model at once, and,
// once per change of the text's length, the Debug window and (with the preference
// that hides results after a change) the computed results and their windows.
#pragma once
#include <cstdint>

namespace qel {

// What any change of the model's meaning releases, whether the text changed or a
// setting the compiled code depends on (the unit system): the Debug window and, when
// the preference says so, the results and their windows.
void ReleaseResultsOfChangedModel();

class EquationChangeTracker {
public:
    // The editor's change handler, after every edit; textLength is the new length
    // and horizontalRange the maximum of the horizontal scroll range. True when the
    // window must lay itself out again (a horizontal scroll bar appeared).
    bool TextChanged(int32_t textLength, int32_t horizontalRange);
    // Once per change: releases the Debug window and, when the preference says so,
    // clears the results and closes the Solution, Residuals, Arrays, Integral and
    // Formatted Equations windows. Nothing while a file is being read.
    void MarkEquationsChanged();
    // The window's activation clears the flag so the next change notifies again.
    void Activated() { changed = false; }

    bool changed = false;
    // While set (a document is filling the editor) changes are not followed.
    bool paintLock = false;
    uint16_t lastTextLength = 0;
    int16_t horzScrollRange = 0;
};

}  // namespace qel
