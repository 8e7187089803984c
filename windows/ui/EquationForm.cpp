/*
 * Joins the text buffer that the rest of the program works on to the editor widget, and holds that
 * editor in the Equations window. Most of the model's overrides let EquationTextBuffer record a
 * change first and then bring the widget into line; ReplaceRange goes the other way round. Edits
 * made in the widget come back through the buffer's own methods and so bypass these overrides. The
 * form passes the Edit and search commands on, and in a distributable program decides whether the
 * equations may be seen or changed.
 */
#include "windows/ui/EquationForm.h"

#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <algorithm>
#include "core/base/MacroRecorder.h"
#include "core/base/RunState.h"
#include "core/settings/DistributableHeader.h"
#include "platform/Platform.h"
#include "windows/CopyMacroLines.h"
#include "windows/ui/EquationEditor.h"
#include "windows/ui/SearchDialogs.h"

namespace qel {

bool EquationFormModel::IsActiveChild() { return ActiveChild() == &window_; }

void EquationFormModel::ShowAndBringToFront() {
    window_.Show();
    window_.raise();
    // The window may not be in an MDI area, and then raising it is all that can be done.
    if (window_.mdiArea()) window_.mdiArea()->setActiveSubWindow(&window_);
}

void EquationFormModel::ShowAndFocus() {
    ShowAndBringToFront();
    FocusEditor();
}

void EquationFormModel::MakeEditorVisibleAndFocus() {
    SetEditorVisible(true);
    FocusEditor();
}

void EquationFormModel::SelectAndCenter(int32_t start, int32_t end, int32_t line) {
    EquationTextBuffer::SelectAndCenter(start, end, line);
    // With a negative line only the buffer takes the call, and the widget's selection and scroll
    // position stay.
    if (line >= 0) window_.Editor()->SelectAndCenter(start, end);
}

void EquationFormModel::ClearForNewModel() {
    EquationTextBuffer::ClearForNewModel();
    window_.Editor()->ShowModelText();
}

void EquationFormModel::SetText(const std::string& text) {
    EquationTextBuffer::SetText(text);
    window_.Editor()->ShowModelText();
}

void EquationFormModel::ReplaceRange(int32_t start, int32_t length, const std::string& text) {
    const int32_t n = TextLength();
    const int32_t first = std::clamp(start, 0, n);
    // The range is held inside the text for the widget's sake: in a text of 10 bytes, start 8 with
    // length 5 gives 8 to 10, and a negative length gives an empty range at the start.
    const int32_t last = std::clamp(start + std::max(length, 0), first, n);
    window_.Editor()->ShowModelReplace(first, last, text);
    EquationTextBuffer::ReplaceRange(start, length, text);
}

void EquationFormModel::SetSelection(int32_t start, int32_t length) {
    EquationTextBuffer::SetSelection(start, length);
    window_.Editor()->ShowModelSelection();
}

void EquationFormModel::SetSelectionHidden(bool hidden) {
    EquationTextBuffer::SetSelectionHidden(hidden);
    // A hidden selection is drawn as plain text; shown again with the style's colours.
    QPalette pal = window_.Editor()->palette();
    // The standard colours come from the application's palette, because the editor's own may
    // already hold the hidden ones.
    const QPalette standard = QApplication::palette(window_.Editor());
    pal.setColor(QPalette::Highlight, hidden ? pal.color(QPalette::Base) : standard.color(QPalette::Highlight));
    pal.setColor(QPalette::HighlightedText,
                 hidden ? pal.color(QPalette::Text) : standard.color(QPalette::HighlightedText));
    window_.Editor()->setPalette(pal);
}

void EquationFormModel::KeepSelectionVisible() { SetSelectionHidden(false); }

void EquationFormModel::SetEditorVisible(bool visible) {
    EquationTextBuffer::SetEditorVisible(visible);
    // A window's content shown again makes the window the active one: the window in
    // front before (another document window after a compile) stays in front.
    QMdiArea* area = window_.mdiArea();
    // Read before setVisible, which can change it.
    QMdiSubWindow* front = area ? area->activeSubWindow() : nullptr;
    window_.Editor()->setVisible(visible);
    if (front && area->activeSubWindow() != front) area->setActiveSubWindow(front);
}

void EquationFormModel::LockUpdates() {
    EquationTextBuffer::LockUpdates();
    // The widget has a plain switch and keeps no count, so a single release turns painting on
    // again after several locks.
    window_.Editor()->setUpdatesEnabled(false);
}

void EquationFormModel::ReleaseUpdateLock() {
    EquationTextBuffer::ReleaseUpdateLock();
    window_.Editor()->setUpdatesEnabled(true);
}

int32_t EquationFormModel::FirstVisibleLine() { return window_.Editor()->FirstVisibleLine(); }

void EquationFormModel::ScrollToLine(int32_t line) {
    EquationTextBuffer::ScrollToLine(line);
    // The editor scrolls by whole lines: the scroll value is the top line.
    window_.Editor()->verticalScrollBar()->setValue(std::max(0, line));
}

void EquationFormModel::FocusEditor() {
    EquationTextBuffer::FocusEditor();
    window_.Editor()->setFocus();
}

void EquationFormModel::Repaint() {
    EquationTextBuffer::Repaint();
    window_.Editor()->viewport()->update();
}

void EquationFormModel::BeginEditGroup() {
    // An edit block belongs to the document, so the replacements that ShowModelReplace makes with
    // cursors of its own join this group and are undone in one step. The cursor is kept because
    // the block has to be closed later.
    editGroup_ = QTextCursor(window_.Editor()->document());
    editGroup_.beginEditBlock();
}

void EquationFormModel::EndEditGroup() {
    // An end without a beginning finds a null cursor and does nothing. Closing the block lets the
    // widget's held textChanged through, after the buffer has taken each replacement.
    if (!editGroup_.isNull()) editGroup_.endEditBlock();
    editGroup_ = QTextCursor();
}

EquationForm::EquationForm(QWidget* parent) : ChildSubWindow(wkEquations, "Equations Window", parent), model_(*this) {
    // The editor's constructor reads the model's text and selection, so the model is made first.
    // The model's overrides reach the widget through the form and must not be called before
    // editor_ is set.
    editor_ = new EquationEditor(model_);
    SetContent(editor_);
    resize(640, 420);
}

EquationForm::~EquationForm() = default;

void EquationForm::OnActivated() {
    // A distributable program's model may keep its equations out of sight, or unchanged.
    if (Distributable) {
        // Model numbers run from 1 and slots from 0: model 5 uses slot 4, and a number outside 1
        // to 5 takes the nearest slot.
        const std::size_t slot = static_cast<std::size_t>(std::clamp<int>(DistributableModel, 1, 5) - 1);
        if (!DistributableHeader.ShowEquations[slot]) {
            // Hiding waits for the event loop, so that the activation now under way is finished
            // first. The return leaves the read-only state and the tracker untouched.
            QTimer::singleShot(0, this, [this] { hide(); });
            return;
        }
        editor_->setReadOnly(DistributableHeader.EquationsReadOnly[slot] != 0);
    }
    editor_->Tracker().Activated();
}

bool EquationForm::HasSelection() const { return editor_->textCursor().hasSelection(); }

bool EquationForm::CanUndo() const { return editor_->document()->isUndoAvailable(); }
void EquationForm::Undo() { editor_->undo(); }
void EquationForm::Cut() { editor_->cut(); }
bool EquationForm::CanCopy() const { return HasSelection() && !Distributable; }
void EquationForm::Copy() {
    // The macro line is made from the buffer's selection, which SelectionMoved keeps in step with
    // the widget's.
    if (MacroRecording) RecordMacroLine(EquationCopyMacroLine(model_.Text(), model_.SelectionStart(), model_.SelectionLength()));
    editor_->copy();
}

bool EquationForm::CanPaste() const {
    // The same conditions as for the popup menu's Paste item; a change to one belongs in the
    // other.
    if (Distributable) return false;
    const std::optional<std::string> clip = platform::ClipboardText().GetText();
    return clip && !clip->empty();
}

void EquationForm::Paste() { editor_->paste(); }
// Removes the selection without touching the clipboard, as an edit that can be undone; with
// nothing selected it does nothing.
void EquationForm::Clear() { editor_->textCursor().removeSelectedText(); }
void EquationForm::SelectAll() { editor_->selectAll(); }

void EquationForm::Find() {
    search_->Find()->Prepare(wkEquations);
    search_->Run(*search_->Find());
    editor_->viewport()->update();
}

void EquationForm::Replace() {
    search_->Replace()->Prepare();
    search_->Run(*search_->Replace());
    editor_->viewport()->update();
}

// Repeats the last Find (or Replace's find) with the find dialog's options.
void EquationForm::FindNext() { FindNextInEquations(model_, search_->Find()->State().options); }

std::string EquationForm::CommandCaption(WindowCommand command) const { return StandardCommandCaption(command); }

}  // namespace qel
