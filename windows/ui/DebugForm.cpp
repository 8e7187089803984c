/*
 * Draws a report built from one module of ModuleList and turns clicks on its lines into selections
 * in the Equations window or a call of a hook. Refresh builds the report and sizes the view; the
 * view's paint callback then draws whatever report_ holds at that moment. A press reaches
 * ClickLine as a line number and a character column, so hit-testing works on the view's character
 * grid. The module is kept as an index and looked up again at each use.
 */
#include "windows/ui/DebugForm.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QPainter>
#include "core/base/ShellServices.h"
#include "core/model/Guesses.h"
#include "core/model/ModelStore.h"
#include "core/model/VariableTable.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "windows/EquationEditing.h"
#include "windows/ui/ReportView.h"

namespace qel {

namespace {
// Where the window opens: left, top, width and height in the work area.
const QRect kBounds(30, 60, 580, 300);
}  // namespace

DebugForm::DebugForm(int32_t mode, int32_t moduleIndex, QWidget* parent)
    : ChildSubWindow(wkDebug, "Debug", parent), mode_(mode), module_(moduleIndex) {
    // The view and its callbacks are in place before the Refresh at the end, which sizes the view.
    view_ = new ReportView;
    SetContent(view_);
    GuardPresses(true);
    view_->paintContent = [this](QPainter& p) {
        const int cw = view_->CharWidth();
        for (const TDebugLine& line : report_.Lines) {
            // With end at -1, a first piece at column 0 is placed by its column and not taken for
            // a continuation.
            int x = 0, end = -1;
            for (const TDebugPiece& piece : line.Pieces) {
                // A piece that continues the one before (the link inside a sentence)
                // follows it where it ended.
                const bool flows = piece.Column == end;
                p.save();
                // With cw 8, a piece at column 10 whose predecessor stopped at pixel 74 is shifted
                // by 74 - 80 = -6, so no gap shows between them.
                if (flows) p.translate(x - piece.Column * cw, 0);
                // The report's titles (kind 2) are red and underlined here.
                const int width = view_->DrawText(p, piece.Column, line.Line, piece.Text, piece.Kind == 2 ? 22 : piece.Kind);
                p.restore();
                x = (flows ? x : piece.Column * cw) + width;
                end = piece.Column + static_cast<int>(piece.Text.size());
            }
        }
    };
    view_->pressed = [this](const QPoint& point, Qt::MouseButton button, bool) {
        ClickLine(view_->LineAt(point.y()), point.x() / view_->CharWidth(), button);
    };
    setGeometry(kBounds);
    Refresh();
}

void DebugForm::showEvent(QShowEvent* event) {
    ChildSubWindow::showEvent(event);
    // Later shows keep the place and size the user gave the window.
    if (placed_) return;
    placed_ = true;
    setGeometry(kBounds);
}

bool DebugForm::KeepsStateOf(WindowCommand command) const {
    switch (command) {
        case WindowCommand::Undo:
        case WindowCommand::Cut:
        case WindowCommand::Copy:
        case WindowCommand::Paste:
        case WindowCommand::Clear:
        case WindowCommand::SelectAll: return true;
        default: return false;
    }
}

void DebugForm::Refresh() {
    // An index out of range or an empty slot leaves the last report, caption and size as they are.
    if (module_ < 0 || static_cast<std::size_t>(module_) >= ModuleList.size() || !ModuleList[static_cast<std::size_t>(module_)]) return;
    report_ = BuildDebugReport(mode_, *ModuleList[static_cast<std::size_t>(module_)], UserLanguageIsFrench());
    setWindowTitle(QString::fromStdString(report_.Caption));
    int last = 0;
    for (const TDebugLine& l : report_.Lines) last = std::max(last, l.Line);
    // A last line of 12 gives a height of 15 lines, which leaves room below it; an empty report
    // still gets 3.
    view_->SetContentSize(100 * view_->CharWidth(), (last + 3) * view_->LineHeight());
    view_->viewport()->update();
}

bool DebugForm::ClickLine(int32_t line, int column, Qt::MouseButton button) {
    const TModuleRecord* m = module_ >= 0 && static_cast<std::size_t>(module_) < ModuleList.size() ? ModuleList[static_cast<std::size_t>(module_)] : nullptr;
    if (!m || line < 0) return false;
    // The records behind an older report may be gone since: the report is rebuilt.
    Refresh();
    for (const TDebugLine& l : report_.Lines) {
        if (l.Line != line) continue;
        // Any button works on a variable, but only up to column 25; further right the same line
        // falls through to the tests below. The Equations window comes forward before the search,
        // so it is in front even when the name is not found.
        if (l.Variable > 0 && mode_ == dmCounts && column <= 25) {
            const TVariableRecord* v = VariableAt(m, l.Variable);
            if (!v) return false;
            EquationWindowServices& editor = EquationWindow();
            editor.ShowAndBringToFront();
            const int32_t at = FindVariableFromLine(editor.Text(), l.JumpLine, v->Name);
            if (at < 0) return false;
            editor.SetSelection(at, static_cast<int32_t>(v->Name.size()));
            return true;
        }
        if (l.Equation && button == Qt::LeftButton) {
            EquationWindowServices& editor = EquationWindow();
            editor.ShowAndBringToFront();
            editor.SetSelection(l.Equation->TextStart, EquationSelectionLength(editor.Text(), l.Equation->TextStart, l.Equation->TextEnd));
            return true;
        }
        if (l.ResidualsLink && showResiduals) {
            showResiduals();
            return true;
        }
    }
    return false;
}

void DebugForm::closeEvent(QCloseEvent* event) {
    // The Debug window is freed when closed; the compiled code it explained goes too.
    event->accept();
    // The hook runs last, and nothing here touches the form after it.
    ClearCompiledCode();
    if (released) released();
}

}  // namespace qel
