/*
 * Shows the residual report in a ReportView and links its lines to the Equations window. Refresh
 * builds the report and sizes the view; Paint, Find and JumpToEquation then work on the line
 * numbers stored in it. The line of the last hit is kept in foundLine_, which both colours that
 * line and tells a continued search where to go on. Activating the window clears the hit and
 * rebuilds the report.
 */
#include "windows/ui/ResidualForm.h"

#include <QFontMetrics>
#include <QPainter>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "windows/EquationEditing.h"
#include "windows/ui/ReportView.h"
#include "windows/ui/SearchDialogs.h"

namespace qel {

ResidualForm::ResidualForm(QWidget* parent) : ChildSubWindow(wkResiduals, "Residuals", parent) {
    view_ = new ReportView;
    SetContent(view_);
    view_->paintContent = [this](QPainter& p) { Paint(p); };
    view_->pressed = [this](const QPoint& point, Qt::MouseButton button, bool dbl) {
        // A double click counts with either button, a single press only with the right one.
        if (button == Qt::RightButton || dbl) JumpToEquation(view_->LineAt(point.y()));
    };
    resize(640, 320);
}

void ResidualForm::OnActivated() {
    // Line numbers may mean other rows in the new report, so the old hit is dropped; 0 stands for
    // no hit.
    foundLine_ = 0;
    Refresh();
}

void ResidualForm::Refresh() {
    report_ = BuildResidualReport(1);
    view_->SetContentSize(report_.WidthChars * view_->CharWidth(),
                          (report_.LastLine + 2) * view_->LineHeight() + ReportView::TopOffset);
    view_->viewport()->update();
}

void ResidualForm::Paint(QPainter& p) {
    const QRect visible = view_->VisibleContent();
    const int cw = view_->CharWidth();
    for (const TResidualLine& line : report_.Lines) {
        const int top = view_->LineTop(line.Line);
        // Rows outside the view are counted, not drawn.
        if (top + view_->LineHeight() < visible.top() - visible.height() || top > visible.bottom()) continue;
        for (const TResidualPiece& piece : line.Pieces) {
            if (piece.Kind != 0) {
                view_->DrawText(p, piece.Column, line.Line, piece.Text, piece.Kind);
                continue;
            }
            // An equation text: code 1 toggles bold, code 3 red; a Find hit on yellow.
            if (line.Line == foundLine_) {
                QFont f = p.font();
                const int width = QFontMetrics(f).horizontalAdvance(platform::FromWindows1252(piece.Text)) + cw;
                // The band goes down before the text, which it would otherwise cover.
                p.fillRect(piece.Column * cw, top, width, view_->LineHeight(), QColor(0xFF, 0xFF, 0));
            }
            int x = piece.Column * cw;
            for (const TMarkedRun& run : SplitResidualMarks(piece.Text)) {
                QFont f = view_->font();
                f.setBold(run.Bold);
                p.setFont(f);
                p.setPen(run.Red ? QColor(0xFF, 0, 0) : Qt::black);
                const QString s = platform::FromWindows1252(run.Text);
                p.drawText(x, top + QFontMetrics(f).ascent() + 1, s);
                // Each run is measured in its own font, as bold letters can be wider and the next
                // run starts where this one ends.
                x += QFontMetrics(f).horizontalAdvance(s);
            }
        }
    }
}

// The text is made afresh by ResidualsCopyText and does not come from report_.
void ResidualForm::CopyToClipboard() { platform::ClipboardText().SetText(ResidualsCopyText()); }

bool ResidualForm::Find(const std::string& text, bool continueSearch, TSearchOptions options) {
    // A new search passes -1 as its starting line, a continued one the last hit. A miss returns
    // before foundLine_ changes, so the earlier hit stays marked.
    const int32_t hit = FindInResiduals(report_, text, continueSearch ? foundLine_ : -1, options.WholeWord, options.MatchCase);
    // A miss is said by the Find dialog.
    if (hit <= 0) return false;
    foundLine_ = hit;
    const QRect visible = view_->VisibleContent();
    const int top = view_->LineTop(hit);
    // A hit already in view does not move the text. One below is centred, one above is put at the
    // top.
    if (top + view_->LineHeight() > visible.bottom()) view_->ScrollToLine(hit, true);
    else if (top < visible.top()) view_->ScrollToLine(hit, false);
    view_->viewport()->update();
    return true;
}

// The dialogs pointer must not be null, and the callback holds this window, so it must not be
// called after the window is gone. Until this has run, CanFind and CanFindNext answer false.
void ResidualForm::SetSearchDialogs(SearchDialogs* dialogs) {
    search_ = dialogs;
    search_->Find()->residualsFind = [this](const std::string& text, bool continueSearch, TSearchOptions options) {
        return Find(text, continueSearch, options);
    };
}

void ResidualForm::Find() {
    // Prepare comes before Run so that the dialog opens with the residuals as its target and
    // without the start choice.
    search_->Find()->Prepare(wkResiduals);
    search_->Run(*search_->Find());
}

// Searches without opening the dialog. After an activation foundLine_ is 0, so the search starts
// from there.
void ResidualForm::FindNext() { Find(SearchTexts.Find, true, search_->Find()->State().options); }

std::string ResidualForm::CommandCaption(WindowCommand command) const {
    if (command == WindowCommand::Copy) return LoadMessageText(MsgMenuCopyResiduals);
    if (command == WindowCommand::SelectAll) return LoadMessageText(MsgMenuSelectDisplay);
    return StandardCommandCaption(command);
}

bool ResidualForm::JumpToEquation(int32_t line) {
    // A distributable model may keep its equations from the user.
    if (Distributable) return false;
    // The records behind an older report may be gone since: the report is rebuilt.
    Refresh();
    const TEquationRecord* e = EquationOnLine(report_, line);
    // Null means that the line belongs to no equation; the Equations window then stays where it
    // is.
    if (!e) return false;
    EquationWindow().ShowAndBringToFront();
    EquationWindowServices& editor = EquationWindow();
    // The length is worked out from the editor's current text and not simply as TextEnd minus
    // TextStart.
    editor.SetSelection(e->TextStart, EquationSelectionLength(editor.Text(), e->TextStart, e->TextEnd));
    return true;
}

}  // namespace qel
