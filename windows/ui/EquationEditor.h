// The Equations window's editor widget. The text it shows lives in an
// EquationTextBuffer (CR LF, Windows-1252 bytes, as the compiler reads it); every
// edit made here is carried into that buffer, and the buffer's own changes (the
// compiler rewriting a name, a new model) are shown here. Conversion to and from
// Qt's text happens only at this edge.
#pragma once
#include <QPlainTextEdit>
#include <QTextBlock>
#include <vector>
#include "windows/EquationChangeTracker.h"
#include "windows/EquationTextBuffer.h"

class QMenu;

namespace qel {

class CommentHighlighter;
class ContinuationMargin;

class EquationEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    // The most characters the editor holds (a line end counts as one).
    static constexpr int MaxTextLength = 131072;

    explicit EquationEditor(EquationTextBuffer& model, QWidget* parent = nullptr);
    ~EquationEditor() override;

    EquationTextBuffer& Model() { return model_; }
    EquationChangeTracker& Tracker() { return tracker_; }
    CommentHighlighter& Highlighter() { return *highlighter_; }

    // Buffer to widget: the whole text (the undo history starts again), one
    // replaced range (offsets into the buffer's text before the change), the selection.
    void ShowModelText();
    void ShowModelReplace(int32_t offsetStart, int32_t offsetEnd, const std::string& text);
    void ShowModelSelection();
    // Selects from..to (buffer offsets) with the line of `from` in the middle of the window.
    void SelectAndCenter(int32_t from, int32_t to);

    // The Comment command of the popup menu on the current selection.
    void ToggleCommentOnSelection();
    // Character index of the parenthesis shown bold; -1 when none.
    int HighlightedParenthesis() const { return highlightedParen_; }
    // Rebuilds the popup menu for the current selection (trimming it as the menu
    // does) and returns it; the menu opens on a right click.
    QMenu* PreparePopupMenu();
    // Lines continued from the line before by a trailing "&" (0-based).
    const std::vector<bool>& ContinuedLines() const { return continued_; }
    // Applies the word-wrap and font settings and lays out the margin.
    void ApplyPreferences();
    int MarginWidth() const;
    // The line at the top of the window (0-based).
    int FirstVisibleLine() const { return firstVisibleBlock().blockNumber(); }

signals:
    void variableInfoRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class ContinuationMargin;
    void TextEdited();
    void SelectionMoved();
    void UpdateParenthesisHighlight();
    void KeepParenthesisMarkOneCharacter();
    void PaintMargin(QPaintEvent* event);
    // Buffer offset of a widget character index and back.
    int32_t OffsetOf(int charIndex) const;
    int CharIndexOf(int32_t offset) const;

    EquationTextBuffer& model_;
    EquationChangeTracker tracker_;
    CommentHighlighter* highlighter_ = nullptr;
    ContinuationMargin* margin_ = nullptr;
    QMenu* popup_ = nullptr;
    bool showingModel_ = false;
    int highlightedParen_ = -1;
    std::vector<bool> continued_;
};

}  // namespace qel
