// The diagram in run mode, without a display: the in-place editor's item, the commit
// of a typed value into its variable with its checks and messages, the drop-down
// choice that switches items between input and output, and Tab's order.
#pragma once
#include <cstdint>
#include <string>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// Input messages come at most once in this many milliseconds; a press within it only
// sounds the error beep.
inline constexpr uint32_t InputMessageIntervalMs = 1000;

class TDiagramRunMode {
public:
    explicit TDiagramRunMode(TDiagramModel& diagram) : d_(diagram) {}

    // The item the editor is open on (an index of TextItems), or -1.
    int32_t EditItem() const { return editItem_; }
    bool InputErrorPending() const { return inputErrorPending_; }

    // A press or Tab on item i: an input without a drop-down opens the editor, whose
    // text is the item's. False for any other item.
    bool Open(int32_t item);
    // Commits the editor's text into the input and its variable. False when refused:
    // message 437 for a text that is no number, 438 for a value outside the
    // variable's bounds (at most one message a second); the editor stays open on it.
    // now: the tick count in milliseconds.
    bool Commit(const std::string& editorText, uint32_t now);
    // The editor closes without a commit (its item was removed).
    void Close() { editItem_ = -1; }

    // Item i's drop-down chose entry k: the old entry's named variables become
    // outputs, the new one's inputs. True when either named any, and the outputs are
    // to be recomputed at once.
    bool Choose(int32_t item, int32_t entry);

    // The input item that Tab moves to after current on window (list order, wrapping);
    // -1 when the window has no input.
    int32_t NextInput(int32_t window, int32_t current) const;

    // Every input of the window shows its variable's current value (activation); an
    // input whose variable is gone is kept and left as it is.
    void RefreshInputs(int32_t window);

private:
    TDiagramModel& d_;
    int32_t editItem_ = -1;
    bool inputErrorPending_ = false;
    uint32_t lastInputErrorTick_ = 0;
    bool anyInputMessage_ = false;

    bool Refuse(int32_t messageId, uint32_t now);
};

// The directive of a drop-down string (what follows its "//") turns the named
// variables' first items into inputs (direction 1) or outputs (direction 0). The
// directive is split at the range separator; each piece's name before "=?" counts
// as a whole, in any case. True when a piece named a variable with an item.
bool SwitchInputsOutputs(TDiagramModel& diagram, const std::string& entry, int32_t direction);

}  // namespace qel::diagram
