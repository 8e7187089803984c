/*
 * Keeps a text widget and an EquationTextBuffer showing the same text in both directions. A user's
 * edit arrives through textChanged and is reduced to one replaced range for the buffer. The
 * ShowModel methods carry the buffer's text and selection the other way and raise showingModel_
 * meanwhile, so that the signals they cause are not carried back. Positions are converted at each
 * crossing, because a line end is two bytes in the buffer and one character in the widget. The
 * margin marks, the parenthesis mark and the popup menu are refreshed from the same state.
 */
#include "windows/ui/EquationEditor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "windows/EquationEditing.h"
#include "windows/print/EquationPrint.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintTarget.h"
#include "windows/ui/CommentHighlighter.h"

namespace qel {

namespace {
// Widget text (line feeds) to the buffer's (CR LF) and back.
std::string ToModelText(const QString& text) {
    // The result is longer than the widget's text by one byte for each line end: "a", line feed,
    // "b" is 3 characters here and 4 bytes in the buffer. The reserve is only an estimate; the
    // string still grows when lines are short.
    std::string bytes = platform::ToWindows1252(text);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 16);
    for (char c : bytes) {
        if (c == '\n') out += "\r\n";
        else out += c;
    }
    return out;
}

QString FromModelText(const std::string& text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR of a CR LF pair is dropped; a lone CR becomes a line feed, so it still ends
        // a line in the widget.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        bytes += text[i] == '\r' ? '\n' : text[i];
    }
    return platform::FromWindows1252(bytes);
}

// Characters the buffer cannot hold become "?" here too, so both count alike.
QString Representable(const QString& text) {
    QString out = platform::FromWindows1252(platform::ToWindows1252(text));
    out.replace(QChar::ParagraphSeparator, QChar('\n'));
    return out;
}
}  // namespace

// The margin left of the text: a red ">" beside each line that continues the one
// above, by a trailing "&" or (with word wrap and line-break marks on) by wrapping.
class ContinuationMargin : public QWidget {
public:
    explicit ContinuationMargin(EquationEditor* editor) : QWidget(editor), editor_(editor) {}

protected:
    // The editor does the drawing because the block geometry it needs is protected in
    // QPlainTextEdit.
    void paintEvent(QPaintEvent* event) override { editor_->PaintMargin(event); }

private:
    EquationEditor* editor_;
};

EquationEditor::EquationEditor(EquationTextBuffer& model, QWidget* parent) : QPlainTextEdit(parent), model_(model) {
    setTabChangesFocus(false);
    setFrameShape(QFrame::NoFrame);
    highlighter_ = new CommentHighlighter(document());
    margin_ = new ContinuationMargin(this);
    // Needs the highlighter and the margin made above, since it rereads the colours of the one and
    // lays out the other.
    ApplyPreferences();
    connect(this, &QPlainTextEdit::textChanged, this, &EquationEditor::TextEdited);
    // Both signals are needed: a bare caret that moves changes no selection, yet the buffer must
    // learn its new position.
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &EquationEditor::SelectionMoved);
    connect(this, &QPlainTextEdit::selectionChanged, this, &EquationEditor::SelectionMoved);
    connect(this, &QPlainTextEdit::updateRequest, margin_, [this](const QRect&, int) { margin_->update(); });
    ShowModelText();
}

EquationEditor::~EquationEditor() = default;

void EquationEditor::ApplyPreferences() {
    setLineWrapMode(Preferences.WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // The screen font of the preferences; a face the system lacks falls back by its kind.
    QFont font(QString::fromStdString(ScreenFontName));
    font.setStyleHint(Preferences.ScreenFont == 3 ? QFont::TypeWriter : QFont::SansSerif);
    font.setPointSize(ScreenFontPoints > 0 ? ScreenFontPoints : 10);
    setFont(font);
    setTabStopDistance(fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 4);
    setViewportMargins(MarginWidth(), 0, 0, 0);
    // The new colours change the document's formats only: no edit, so the compiled
    // model, the solution and the saved state stay.
    showingModel_ = true;
    highlighter_->ReadPreferences();
    showingModel_ = false;
    resizeEvent(nullptr);
}

int EquationEditor::MarginWidth() const { return fontMetrics().horizontalAdvance(QLatin1Char('>')) + 6; }

// A null event comes from this class itself and only lays out the margin again, for instance after
// a new font has changed its width.
void EquationEditor::resizeEvent(QResizeEvent* event) {
    if (event) QPlainTextEdit::resizeEvent(event);
    const QRect r = contentsRect();
    margin_->setGeometry(r.left(), r.top(), MarginWidth(), r.height());
}

// In "x=1", CR LF, "y=2" the "y" has character index 4 and buffer offset 5. Both conversions read
// the buffer's present text, so they hold only while the buffer and the widget agree.
int32_t EquationEditor::OffsetOf(int charIndex) const { return OffsetFromCharIndex(model_.Text(), charIndex); }
int EquationEditor::CharIndexOf(int32_t offset) const { return CharIndexFromOffset(model_.Text(), offset); }

void EquationEditor::ShowModelText() {
    showingModel_ = true;
    setPlainText(FromModelText(model_.Text()));
    showingModel_ = false;
    // TextEdited returns at once while showingModel_ is raised, so the continued lines are worked
    // out here. The selection comes last, because setPlainText puts the caret back at the start.
    continued_ = ContinuationLines(model_.Text());
    ShowModelSelection();
}

void EquationEditor::ShowModelReplace(int32_t offsetStart, int32_t offsetEnd, const std::string& text) {
    // Called before the buffer changes, so the offsets still read the old text.
    const int first = CharIndexOf(offsetStart), last = CharIndexOf(offsetEnd);
    showingModel_ = true;
    QTextCursor c(document());
    c.setPosition(first);
    c.setPosition(last, QTextCursor::KeepAnchor);
    // Inserting over a selected range replaces it and stays on the undo stack, which setPlainText
    // would clear.
    c.insertText(FromModelText(text));
    showingModel_ = false;
}

void EquationEditor::ShowModelSelection() {
    const int32_t start = model_.SelectionStart(), length = model_.SelectionLength();
    QTextCursor c = textCursor();
    // The anchor goes to the start and the caret to the end, so a selection shown from the buffer
    // always runs forwards.
    c.setPosition(CharIndexOf(start));
    c.setPosition(CharIndexOf(start + length), QTextCursor::KeepAnchor);
    showingModel_ = true;
    setTextCursor(c);
    showingModel_ = false;
}

void EquationEditor::SelectAndCenter(int32_t from, int32_t to) {
    QTextCursor c = textCursor();
    // The caret at `from`, so that centring puts the line of `from` in the middle.
    c.setPosition(CharIndexOf(to));
    c.setPosition(CharIndexOf(from), QTextCursor::KeepAnchor);
    // showingModel_ stays down here, so SelectionMoved carries this selection into the buffer.
    setTextCursor(c);
    centerCursor();
}

// Finds the changed range by comparing the whole text with the buffer's: what the two share at the
// front and at the back is left out. Going from "a+b" to "a+xb" gives prefix 2 and suffix 1, so
// "x" replaces 0 bytes at offset 2. One call therefore covers typing, pastes, undo and grouped
// edits alike.
void EquationEditor::TextEdited() {
    if (showingModel_) return;
    const std::string now = ToModelText(toPlainText());
    const std::string old = model_.Text();
    std::size_t prefix = 0;
    const std::size_t shorter = std::min(now.size(), old.size());
    while (prefix < shorter && now[prefix] == old[prefix]) ++prefix;
    // The suffix may not reach into the prefix. From "aa" to "aaa" the prefix is 2 and the suffix
    // must stay 0; counting the same letters twice would make the replaced length negative.
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && now[now.size() - 1 - suffix] == old[old.size() - 1 - suffix]) ++suffix;
    // The qualified call goes past EquationFormModel's override, which would make the same edit in
    // the widget a second time.
    model_.EquationTextBuffer::ReplaceRange(static_cast<int32_t>(prefix), static_cast<int32_t>(old.size() - prefix - suffix),
                                            now.substr(prefix, now.size() - prefix - suffix));
    continued_ = ContinuationLines(now);
    KeepParenthesisMarkOneCharacter();
    // Qt counts the document's closing paragraph separator as a character, so an empty text has a
    // characterCount of 1; hence the - 1 here and in the length checks below.
    if (tracker_.TextChanged(static_cast<int32_t>(document()->characterCount() - 1), horizontalScrollBar()->maximum()))
        resizeEvent(nullptr);
    margin_->update();
}

void EquationEditor::SelectionMoved() {
    if (showingModel_) return;
    QTextCursor c = textCursor();
    const int32_t start = OffsetOf(c.selectionStart());
    const int32_t end = OffsetOf(c.selectionEnd());
    // Such a selection is reduced to a caret at its start. Nothing is stored on this pass; the
    // call that setTextCursor brings about does it.
    if (IsLineEndSelection(model_.Text(), start, end - start)) {
        c.setPosition(c.selectionStart());
        setTextCursor(c);  // comes back here with the collapsed selection
        return;
    }
    // Qualified so that the form's override does not run: it would show the selection again with
    // the caret at its end, turning round a selection the user is dragging backwards.
    model_.EquationTextBuffer::SetSelection(start, end - start);
}

bool EquationEditor::event(QEvent* event) {
    // Ctrl+K is the main window's Check command, not the editor's delete-to-end-of-line.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::DeleteEndOfLine)) {
        // Left unaccepted, the key goes on to the shortcuts of the window; returning true keeps
        // QPlainTextEdit from claiming it first.
        event->ignore();
        return true;
    }
    return QPlainTextEdit::event(event);
}

void EquationEditor::keyPressEvent(QKeyEvent* event) {
    // The keypad's decimal key types the locale's decimal separator.
    if ((event->modifiers() & Qt::KeypadModifier) && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma)) {
        insertPlainText(QString(QChar(platform::Locale().DecimalSeparator())));
        return;
    }
    const QString typed = event->text();
    // Backspace and other control characters are not printable, so keys that delete still work
    // when the text is full.
    const bool inserts = !typed.isEmpty() && typed[0].isPrint();
    // The selected characters are taken off because typing replaces them. With 131072 characters
    // held, one typed over one selected stays at the limit and goes in; with nothing selected it
    // would make 131073 and is refused.
    if (inserts && document()->characterCount() - 1 - textCursor().selectedText().size() + typed.size() > MaxTextLength) {
        ThrottledBeep();
        return;
    }
    if (inserts && Representable(typed) != typed) {
        insertPlainText(Representable(typed));
    } else {
        QPlainTextEdit::keyPressEvent(event);
    }
    // Runs after the key has been handled, so that the line is read as it now stands.
    if (event->key() == Qt::Key_Backspace || typed == QLatin1String("(") || typed == QLatin1String(")"))
        UpdateParenthesisHighlight();
}

void EquationEditor::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    // Converted before the count, so the length tested is that of the text inserted. Only plain
    // text is taken; other formats on the clipboard are ignored.
    const QString text = Representable(source->text());
    // A paste that would not fit is refused whole: the text and the clipboard stay as they are.
    if (document()->characterCount() - 1 - textCursor().selectedText().size() + text.size() > MaxTextLength) {
        ThrottledBeep();
        return;
    }
    textCursor().insertText(text);
}

void EquationEditor::UpdateParenthesisHighlight() {
    QList<QTextEdit::ExtraSelection> marks;
    highlightedParen_ = -1;
    const QTextBlock block = textCursor().block();
    // Only the caret's line is examined. Windows-1252 has one byte for each character, so the
    // position found counts characters too, from 1: position 3 in a block that starts at 40 marks
    // character 42.
    const int32_t pos = UnmatchedParenthesis(platform::ToWindows1252(block.text()));
    if (pos > 0) {
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(document());
        highlightedParen_ = block.position() + pos - 1;
        mark.cursor.setPosition(highlightedParen_);
        mark.cursor.setPosition(highlightedParen_ + 1, QTextCursor::KeepAnchor);
        mark.format.setFontWeight(QFont::Bold);
        mark.format.setBackground(QColor(255, 230, 150));
        marks.append(mark);
    }
    setExtraSelections(marks);
}

void EquationEditor::KeepParenthesisMarkOneCharacter() {
    QList<QTextEdit::ExtraSelection> marks = extraSelections();
    if (marks.isEmpty()) return;
    // Text typed right after the mark would otherwise join it.
    QTextEdit::ExtraSelection& mark = marks.front();
    // A mark that holds no character any more lost its parenthesis (typed over,
    // deleted): it goes too, rather than landing on whatever follows.
    if (!mark.cursor.hasSelection()) {
        highlightedParen_ = -1;
        setExtraSelections({});
        return;
    }
    // The mark's cursor moves with edits made before it: two characters typed ahead of a mark at
    // 42 leave it at 44, and the stored index follows.
    highlightedParen_ = mark.cursor.selectionStart();
    mark.cursor.setPosition(highlightedParen_);
    mark.cursor.setPosition(highlightedParen_ + 1, QTextCursor::KeepAnchor);
    setExtraSelections(marks);
}

void EquationEditor::ToggleCommentOnSelection() {
    const std::string text = model_.Text();
    const CommentToggle t = ToggleComment(text, model_.SelectionStart(), model_.SelectionLength());
    if (t.edits.empty()) return;
    QTextCursor c(document());
    // Makes the edits one undo step. It also holds back textChanged, so the buffer keeps the old
    // text throughout the loop.
    c.beginEditBlock();
    // Each edit's position reads the text as the edits before it left it. The buffer cannot supply
    // that text yet, so this copy is changed in step with the widget.
    std::string working = text;
    for (const TextEdit& e : t.edits) {
        const int first = CharIndexFromOffset(working, e.position);
        const int last = CharIndexFromOffset(working, e.position + e.length);
        c.setPosition(first);
        c.setPosition(last, QTextCursor::KeepAnchor);
        c.insertText(FromModelText(e.text));
        working.replace(static_cast<std::size_t>(e.position), static_cast<std::size_t>(e.length), e.text);
    }
    // TextEdited runs at this point and carries the whole change into the buffer. The styling and
    // the selection below use offsets into the new text, so they must come after.
    c.endEditBlock();
    if (t.uncomment) model_.PlainRange(t.styleFirst, t.styleLast);
    else model_.StyleRange(t.styleFirst, t.styleLast, 0);
    QTextCursor sel = textCursor();
    sel.setPosition(CharIndexOf(t.styleFirst));
    sel.setPosition(CharIndexOf(t.styleLast), QTextCursor::KeepAnchor);
    setTextCursor(sel);
}

// The menu is made once and kept; the texts and enabled states of its items are set again at each
// call.
QMenu* EquationEditor::PreparePopupMenu() {
    if (!popup_) {
        popup_ = new QMenu(this);
        const char* names[] = {"Comment1", "N1", "Cut1", "Copy1", "Paste1", "N2", "VariableInfo1", "N3", "Printselection1"};
        const char* captions[] = {"Comment", "-", "Cut", "Copy", "Paste", "-", "Variable Info", "-", "Print Selection"};
        // Separators count as actions too, so one index serves names, captions and items: 4 is
        // Paste and 8 is Print Selection. A new entry shifts the numbers used below.
        for (int i = 0; i < 9; ++i) {
            QAction* a = captions[i][0] == '-' ? popup_->addSeparator() : popup_->addAction(QString::fromLatin1(captions[i]));
            a->setObjectName(QString::fromLatin1(names[i]));
        }
        QList<QAction*> items = popup_->actions();
        connect(items[0], &QAction::triggered, this, &EquationEditor::ToggleCommentOnSelection);
        connect(items[2], &QAction::triggered, this, &QPlainTextEdit::cut);
        connect(items[3], &QAction::triggered, this, &QPlainTextEdit::copy);
        connect(items[4], &QAction::triggered, this, &QPlainTextEdit::paste);
        connect(items[6], &QAction::triggered, this, &EquationEditor::variableInfoRequested);
        connect(items[8], &QAction::triggered, this, [this] {
            // Text and selection are read when the item is chosen, not when the menu is made. A
            // start at or past the end gives an empty selection, where substr would throw for a
            // start past it.
            const std::string text = model_.Text();
            const std::size_t start = static_cast<std::size_t>(std::max(0, model_.SelectionStart()));
            const std::string selection =
                start < text.size() ? text.substr(start, static_cast<std::size_t>(std::max(0, model_.SelectionLength())))
                                    : std::string();
            RunSelectionPrintJob([&](TPrintJob& job) { PrintEquationSelection(job, selection); });
        });
    }
    QList<QAction*> items = popup_->actions();
    std::optional<std::string> clip = platform::ClipboardText().GetText();
    items[4]->setEnabled(clip && !clip->empty() && !Distributable);
    const PopupSelection p = TrimPopupSelection(model_.Text(), model_.SelectionStart(), model_.SelectionLength());
    // Buffer and widget both take the trimmed selection: printing and commenting read the
    // buffer's, while cut and copy act on the widget's.
    if (p.length != model_.SelectionLength()) {
        model_.EquationTextBuffer::SetSelection(p.start, p.length);
        ShowModelSelection();
    }
    for (int i : {0, 2, 3}) items[i]->setEnabled(!p.empty());
    items[8]->setEnabled(!p.empty());
    items[0]->setText(p.undoComment ? QStringLiteral("Undo Comment") : QStringLiteral("Comment"));
    return popup_;
}

void EquationEditor::contextMenuEvent(QContextMenuEvent* event) { PreparePopupMenu()->exec(event->globalPos()); }

void EquationEditor::PaintMargin(QPaintEvent*) {
    QPainter p(margin_);
    p.fillRect(margin_->rect(), Qt::white);
    const bool wrapMarks = Preferences.WordWrap && Preferences.ShowLineBreaks;
    p.setPen(Qt::red);
    p.setFont(font());
    const int w = margin_->width();
    // Blocks above the window are skipped, and the loop ends at the first block that starts below
    // the margin.
    QTextBlock block = firstVisibleBlock();
    while (block.isValid()) {
        const QRectF box = blockBoundingGeometry(block).translated(contentOffset());
        if (box.top() > margin_->height()) break;
        const std::size_t n = static_cast<std::size_t>(block.blockNumber());
        QTextLayout* layout = block.layout();
        const int lines = layout ? layout->lineCount() : 1;
        for (int i = 0; i < lines; ++i) {
            // A block is one line of the text, and its layout lines are the rows it wraps into.
            // The first row is marked when the text continues from the line above, the others only
            // for wrapping: a block of 3 rows with no "&" before it gets marks on rows 1 and 2.
            // The size test covers a list shorter than the document.
            const bool mark = i == 0 ? (n < continued_.size() && continued_[n]) : wrapMarks;
            if (!mark) continue;
            const qreal y = box.top() + (layout ? layout->lineAt(i).y() : 0);
            p.drawText(QRectF(2, y, w - 2, fontMetrics().height()), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral(">"));
        }
        block = block.next();
    }
}

}  // namespace qel
