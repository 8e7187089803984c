// A plain text buffer standing in for the Equations window's editor: the text with
// CR LF line ends, a selection, comment styles per character, the line-position
// table and the visibility and update-lock state. Runs without a display (tests,
// the compile benchmark and fuzzer) and serves the Qt editor as its model.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/ShellServices.h"

namespace qel {

class EquationTextBuffer : public EquationWindowServices {
public:
    // Style of a character: plain text, or the comment category it was given.
    static constexpr int8_t PlainStyle = -1;

    // Line ends (CR LF, a lone LF or a lone CR) all become CR LF, as the
    // compiler counts positions.
    static std::string NormaliseLineEnds(const std::string& text);

    bool Exists() override { return true; }
    bool IsActiveChild() override { return activeChild; }
    void ShowAndBringToFront() override { ++shownCount; }
    void ShowAndFocus() override { ++shownCount; focused = true; }
    void KeepSelectionVisible() override { selectionHidden = false; }
    void ReleaseUpdateLock() override { updatesLocked = false; }
    void LockUpdates() override { updatesLocked = true; }
    void MakeEditorVisibleAndFocus() override { editorVisible = true; focused = true; }
    void SelectAndCenter(int32_t start, int32_t end, int32_t line) override;
    void ClearForNewModel() override;

    int32_t LineFromPosition(int32_t position) override;
    int32_t LineStartPosition(int32_t line) override;
    std::string LineText(int32_t line) override;
    void SetLineText(int32_t line, const std::string& text) override;

    std::string Text() override { return text_; }
    int32_t TextLength() override { return static_cast<int32_t>(text_.size()); }
    // The text with its line ends made CR LF; styles reset, caret at the start.
    void SetText(const std::string& text) override;
    // The text exactly as given (stray line feeds and carriage returns kept).
    void SetRawText(const std::string& text);
    void ReplaceRange(int32_t start, int32_t length, const std::string& text) override;
    int32_t SelectionStart() override { return selStart_; }
    int32_t SelectionLength() override { return selLength_; }
    void SetSelection(int32_t start, int32_t length) override;
    void SetSelectionHidden(bool hidden) override { selectionHidden = hidden; }
    void SetEditorVisible(bool visible) override { editorVisible = visible; }
    int32_t LineCount() override;
    int32_t FirstVisibleLine() override { return firstVisibleLine_; }
    void ScrollToLine(int32_t line) override;
    int32_t HorizontalScrollPosition() override { return horizontalScroll_; }
    int32_t VerticalScrollPosition() override { return verticalScroll_; }
    void SetScrollPositions(int32_t horizontal, int32_t vertical) override;
    void FocusEditor() override { focused = true; }
    void Repaint() override { ++repaintCount; }
    void SetLineStart(int32_t line, int32_t position) override;
    void PlainRange(int32_t first, int32_t last) override;
    void StyleRange(int32_t first, int32_t last, int32_t category) override;

    // Inspection.
    int8_t StyleAt(int32_t position) const;
    // Position recorded for a line; -1 when none was recorded.
    int32_t RecordedLineStart(int32_t line) const;
    std::string SelectedText() const;

    // Window state, readable and settable by tests and the shell.
    bool activeChild = false;
    bool editorVisible = true;
    bool selectionHidden = false;
    bool updatesLocked = false;
    bool focused = false;
    int32_t shownCount = 0;
    int32_t repaintCount = 0;
    // Line last centred by SelectAndCenter (-1: none).
    int32_t centredLine = -1;

private:
    void ClampSelection();
    // Offsets at which each line begins (always at least one line). Kept until the
    // line ends change: the compiler asks for lines once per name it writes back in
    // its declared case, and a table built anew for each would make a long model's
    // compile grow with the square of its length.
    const std::vector<int32_t>& LineOffsets() const;

    std::string text_;
    mutable std::vector<int32_t> lineOffsets_;
    mutable bool lineOffsetsValid_ = false;
    std::vector<int8_t> styles_;
    std::vector<int32_t> lineStarts_;
    int32_t selStart_ = 0;
    int32_t selLength_ = 0;
    int32_t firstVisibleLine_ = 0;
    int32_t horizontalScroll_ = 0;
    int32_t verticalScroll_ = 0;
};

}  // namespace qel
