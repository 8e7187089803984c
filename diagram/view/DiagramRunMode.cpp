/*
 * Carries typed values and drop-down choices from the diagram into its items and variables. Open
 * remembers one input item, and Commit checks the text, stores it and forgets the item, or keeps
 * it open when the text is refused. Choose goes through SwitchInputsOutputs, which changes item
 * kinds by the directives in the old and new entries. An accepted commit or choice marks the
 * document unsaved and the solution unavailable, since the results no longer match the inputs.
 */
#include "diagram/view/DiagramRunMode.h"

#include <algorithm>
#include <cctype>
#include "core/base/RunState.h"
#include "core/compiler/CharacterSets.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/text/NumberFormat.h"
#include "core/text/StringPool.h"
#include "core/text/TextNumbers.h"
#include "diagram/model/DiagramVariables.h"

namespace qel::diagram {

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool TDiagramRunMode::Open(int32_t item) {
    if (item < 0 || static_cast<std::size_t>(item) >= d_.TextItems.size()) return false;
    const TDiagramTextItem& t = d_.TextItems[static_cast<std::size_t>(item)];
    if (t.Kind != ItemInput || t.HasDropDown) return false;
    editItem_ = item;
    return true;
}

bool TDiagramRunMode::Refuse(int32_t messageId, uint32_t now) {
    // The flag lets the first message through even when the tick count is still small. The
    // unsigned difference stays right when the counter wraps: from 0xFFFFFF00 to 0x100 it gives
    // 512.
    if (!anyInputMessage_ || now - lastInputErrorTick_ > InputMessageIntervalMs) {
        anyInputMessage_ = true;
        lastInputErrorTick_ = now;
        ShowMessageDialog(LoadMessageText(messageId), mkError, true);
        inputErrorPending_ = true;
    } else {
        ThrottledBeep();
    }
    // The constant false lets Commit return this call directly as its refusal.
    return false;
}

bool TDiagramRunMode::Commit(const std::string& editorText, uint32_t now) {
    // The list may have become shorter since Open; there is then nothing to commit, which counts
    // as success.
    if (editItem_ < 0 || static_cast<std::size_t>(editItem_) >= d_.TextItems.size()) {
        editItem_ = -1;
        return true;
    }
    TDiagramTextItem& t = d_.TextItems[static_cast<std::size_t>(editItem_)];
    // Checked again because a drop-down choice can have turned the item into an output while the
    // editor was open on it.
    if (t.Kind != ItemInput || t.HasDropDown) {
        editItem_ = -1;
        return true;
    }
    TVariableRecord* v = ItemVariable(t);
    if (v) {
        Extended value = 0;
        if (v->IsString) {
            // A string variable holds the number of its text in the string pool, so Value and
            // Guess receive that number and no bounds apply.
            value = PoolString(editorText);
            v->Guess = value;
            t.Text = GetPooledString(static_cast<int32_t>(value));
        } else {
            bool ok = false;
            value = ParseValueText(editorText, ok);
            if (!ok) {
                SetMessageParam(1, v->Name);
                return Refuse(ErrDiagramIllegalInput, now);
            }
            // A value equal to a bound is accepted.
            if (value < v->Lower || value > v->Upper) {
                SetMessageParam(1, v->Name);
                SetMessageParam(2, FormatNumber(v->Lower, v->Format));
                SetMessageParam(3, FormatNumber(v->Upper, v->Format));
                SolutionAvailable = 0;
                return Refuse(ErrDiagramInputOutOfBounds, now);
            }
            // The item shows the value in the variable's own format, not as it was typed.
            t.Text = FormatNumber(value, v->Format);
        }
        // An accepted value also restarts the interval, so once a message has been shown, a
        // refusal within the next second only beeps.
        lastInputErrorTick_ = now;
        inputErrorPending_ = false;
        t.Value = value;
        v->Value = value;
        // Measured again at the next drawing.
        t.Bounds.Right = NotMeasured;
    }
    editItem_ = -1;
    DocumentSaved = 0;
    SolutionAvailable = 0;
    return true;
}

bool TDiagramRunMode::Choose(int32_t item, int32_t entry) {
    if (item < 0 || static_cast<std::size_t>(item) >= d_.TextItems.size()) return false;
    TDiagramTextItem& t = d_.TextItems[static_cast<std::size_t>(item)];
    if (!t.HasDropDown || entry < 0 || static_cast<std::size_t>(entry) >= t.DropDownStrings.size()) return false;
    // Copied, because t.Text is overwritten below and the result still needs the old entry.
    const std::string before = t.Text;
    const std::string after = t.DropDownStrings[static_cast<std::size_t>(entry)];
    // Switching may change item kinds only, never the list: t stays valid.
    bool switched = false;
    // The old entry is undone before the new one is applied, so a variable named in both ends as
    // an input.
    if (before.find("//") != std::string::npos) switched |= SwitchInputsOutputs(d_, before, 0);
    if (after.find("//") != std::string::npos) switched |= SwitchInputsOutputs(d_, after, 1);
    t.ChoiceIndex = static_cast<int16_t>(entry);
    t.Text = after;
    t.Value = PoolString(after);
    DocumentSaved = 0;
    SolutionAvailable = 0;
    // An entry containing "//" gives true even when its directive matched no variable.
    return switched || before.find("//") != std::string::npos || after.find("//") != std::string::npos;
}

int32_t TDiagramRunMode::NextInput(int32_t window, int32_t current) const {
    std::vector<int32_t> inputs;
    for (std::size_t i = 0; i < d_.TextItems.size(); ++i) {
        const TDiagramTextItem& t = d_.TextItems[i];
        if (t.Kind == ItemInput && t.WindowNumber == window) inputs.push_back(static_cast<int32_t>(i));
    }
    if (inputs.empty()) return -1;
    const auto at = std::find(inputs.begin(), inputs.end(), current);
    // With inputs 2, 5 and 9, 5 leads to 9, while 9 and an item not in the list, such as -1, lead
    // to 2. Inputs with a drop-down are included, though Open refuses them.
    if (at == inputs.end() || at + 1 == inputs.end()) return inputs.front();
    return *(at + 1);
}

void TDiagramRunMode::RefreshInputs(int32_t window) {
    for (TDiagramTextItem& t : d_.TextItems) {
        if (t.Kind != ItemInput || t.WindowNumber != window || t.HasDropDown) continue;
        const TVariableRecord* v = ItemVariable(t);
        if (!v) continue;
        t.Text = v->IsString ? GetPooledString(static_cast<int32_t>(v->Value)) : FormatNumber(v->Value, v->Format);
    }
}

bool SwitchInputsOutputs(TDiagramModel& d, const std::string& entry, int32_t direction) {
    const std::size_t mark = entry.find("//");
    if (mark == std::string::npos) return false;
    const std::string directive = entry.substr(mark + 2);
    bool any = false;
    std::size_t start = 0;
    while (start <= directive.size()) {
        std::size_t end = directive.find(CharacterSets().RangeSeparator, start);
        if (end == std::string::npos) end = directive.size();
        std::string piece = directive.substr(start, end - start);
        // Moved on before the checks below, whose continue would otherwise repeat the same piece
        // forever. After the last piece start lies beyond the end, which stops the loop.
        start = end + 1;
        // Spaces are dropped first, so "x1 = ?" is read as "x1=?" and names X1.
        piece.erase(std::remove(piece.begin(), piece.end(), ' '), piece.end());
        const std::size_t q = piece.find("=?");
        if (q == std::string::npos || q == 0) continue;
        const std::string name = Upper(piece.substr(0, q));
        for (TDiagramTextItem& t : d.TextItems) {
            const TVariableRecord* v = ItemVariable(t);
            if (!v || Upper(v->Name) != name) continue;
            if (direction == 1 && t.Kind == ItemOutput) t.Kind = ItemInput;
            else if (direction == 0 && t.Kind == ItemInput && !t.HasDropDown) t.Kind = ItemOutput;
            // Counts as found even when the kind was already right; the search then stops at this
            // first item of the variable.
            any = true;
            break;
        }
    }
    return any;
}

}  // namespace qel::diagram
