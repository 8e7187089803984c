/*
 * Draws the solution as positioned texts and items in a ReportView and turns presses and the Enter
 * key into selection and formatting. Refresh asks LayoutSolution for a layout at the current
 * width, runs Paint once into a throwaway picture to learn where the items fall, and sizes the
 * scrollable content from that. Paint refills rects_ with one rectangle per layout item, under the
 * same index, and ItemAt looks presses up there. Selection changes go through free functions, not
 * through layout_, so a Refresh must follow them before the Selected flags drawn here are up to
 * date.
 */
#include "windows/ui/SolutionForm.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMimeData>
#include <QPainter>
#include <QPicture>
#include <QRegion>
#include <algorithm>
#include <QScrollBar>
#include "core/base/MacroRecorder.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "windows/CopyMacroLines.h"
#include "windows/DisplayCode.h"
#include "windows/ui/FormatSolnDlg.h"
#include "windows/ui/ReportView.h"

namespace qel {

SolutionForm::SolutionForm(QWidget* parent) : ChildSubWindow(wkSolution, "Solution", parent) {
    view_ = new ReportView;
    SetContent(view_);
    // A press that only activated the window, or one while another is active, is no command.
    GuardPresses(true);
    view_->paintContent = [this](QPainter& p) { Paint(p); };
    view_->pressed = [this](const QPoint& point, Qt::MouseButton button, bool dbl) { Pressed(point, button, dbl); };
    view_->keyPressed = [this](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // Enter formats the focus variable, else the first selected one.
        if (focusVar_ > 0 && focusModule_ >= 0 && static_cast<std::size_t>(focusModule_) < ModuleList.size()) {
            OpenFormatDialog(focusModule_, focusVar_);
            return true;
        }
        for (const TSolutionItem& item : layout_.Items)
            if (item.Selected) {
                // The loop must end here: the dialog finishes with Unselect, whose Refresh
                // replaces layout_ and so the very list being walked.
                OpenFormatDialog(item.Module, item.Variable);
                return true;
            }
        // Enter counts as handled even when there is nothing to format.
        return true;
    };
    resize(560, 320);
}

// caption_ keeps the Windows-1252 bytes for callers; the title bar gets the converted text.
void SolutionForm::SetCaption(const std::string& caption) {
    caption_ = caption;
    setWindowTitle(platform::FromWindows1252(caption));
}

void SolutionForm::OnActivated() { Refresh(); }

// Whole characters that fit, rounded down: 645 pixels at 8 per character give 80. A very narrow
// window still lays out for 20, and the rest is reached by scrolling.
int SolutionForm::WidthChars() const {
    return std::max(20, view_->viewport()->width() / view_->CharWidth());
}

void SolutionForm::Refresh() {
    const QFontMetrics bold(view_->FontForKind(tkBoldText));
    const int cw = view_->CharWidth();
    // Bold is the wider of the two fonts an item is drawn in.
    layout_ = LayoutSolution(WidthChars(), true, elapsedMs_, [&](const std::string& text) {
        // Rounds up to whole character cells, so that a text never reaches into the next column:
        // 50 pixels at 8 per cell take 7 cells.
        return (bold.horizontalAdvance(platform::FromWindows1252(text)) + cw - 1) / cw;
    });
    // The content is as wide as what is drawn: a solution that fits the window gets no
    // horizontal scroll bar, one that does not can be scrolled to its last letter.
    QPicture scratch;
    {
        // The painter lives in its own block so that it is finished before scratch goes away. With
        // measuring_ set, Paint skips the test for lines in view, so items scrolled out of sight
        // get a rectangle too.
        QPainter measure(&scratch);
        measuring_ = true;
        Paint(measure);
        measuring_ = false;
    }
    int right = 0;
    // QRect::right() is the last pixel inside, hence the 1: a rectangle at 10 that is 50 wide has
    // right() 59 and needs 60.
    for (const QRect& r : rects_) right = std::max(right, r.right() + 1);
    // Plain texts leave no rectangle behind, so their width is measured from the font. This takes
    // in the timing line, which the measuring pass left out.
    for (const TSolutionText& t : layout_.Texts)
        right = std::max(right, t.Column * cw + QFontMetrics(view_->FontForKind(t.Kind)).horizontalAdvance(
                                                    platform::FromWindows1252(t.Text)));
    view_->SetContentSize(right + 2, view_->LineHeight() * (layout_.LastLine + 2));
    view_->viewport()->update();
}

QRect SolutionForm::ItemRect(std::size_t item) const { return item < rects_.size() ? rects_[item] : QRect(); }

void SolutionForm::Paint(QPainter& p) {
    for (const TSolutionText& t : layout_.Texts) {
        // The rfind from position 0 is a test for the prefix. It keeps the timing out of the
        // measuring pass and of the copied picture.
        if (measuring_ && t.Text.rfind("Calculation time", 0) == 0) continue;
        view_->DrawText(p, t.Column, t.Line, t.Text, t.Kind);
    }
    const int cw = view_->CharWidth();
    // Starts with null rectangles, which contain no point: an item skipped below can't be hit by a
    // press, yet the indexes still match layout_.Items.
    rects_.assign(layout_.Items.size(), QRect());
    // On screen only the lines in view are drawn (and can be hit).
    const QRect visible = view_->VisibleContent();
    // Selected items are inverted once, together: an item whose subscripts reach into
    // the line below would otherwise invert its neighbour's top back.
    QRegion selected;
    for (std::size_t k = 0; k < layout_.Items.size(); ++k) {
        const TSolutionItem& item = layout_.Items[k];
        const int lineTop = view_->LineTop(item.Line);
        // One line of slack is left above the view, for subscripts that hang down into it. With a
        // line height of 16 and the view starting at 100, a line at 70 is still drawn and one at
        // 60 is not.
        if (!measuring_ && (lineTop + view_->LineHeight() < visible.top() - view_->LineHeight() || lineTop > visible.bottom()))
            continue;
        const TDisplayCodeParts parts = UnpackDisplayCode(item.Code);
        const int kind = parts.Style == dsBold ? tkBoldText : tkNormalText;
        const int top = view_->LineTop(item.Line) - 2;
        const int left = item.Column * cw - 3;
        const TNameLayout name = NameDisplayRuns(item.Name, TElementIndex::AsWritten);
        const std::vector<TScriptRun> units =
            Preferences.ShowSubscripts ? UnitsRuns(item.Units) : std::vector<TScriptRun>{{item.Units}};
        const bool lowered =
            std::any_of(name.Runs.begin(), name.Runs.end(), [](const TNameRun& r) { return r.Level == TNameLevel::Lowered; }) ||
            std::any_of(units.begin(), units.end(), [](const TScriptRun& r) { return r.Level == TScriptLevel::Lowered; });
        // The highlight and the selection cover the subscripts too.
        const int bottom = std::max(top + view_->LineHeight(), lowered ? view_->LoweredBottom(item.Line) + 1 : 0);
        // The width is known only once the runs are drawn, so this draws first and returns the
        // box, with 3 pixels of margin on either side. Units start at the next whole column: if
        // the value ends at pixel 83 with cells of 8, they start at column 11, pixel 88.
        auto drawAll = [&] {
            int x = item.Column * cw;
            x += view_->DrawNameAt(p, x, item.Line, name, kind, parts.TextColor);
            x += view_->DrawTextAt(p, x, item.Line, item.Value, kind, parts.TextColor);
            const int column = (x + cw - 1) / cw;
            int unitsWidth = 0;
            if (!item.Units.empty()) unitsWidth = view_->DrawRunsAt(p, column * cw, item.Line, units, tkBlueText);
            return QRect(left, top, (column - item.Column) * cw + unitsWidth + 6, bottom - top);
        };
        QRect r = drawAll();
        // The fill covers what was just drawn, so the item is drawn a second time on top of it.
        if (parts.Highlight > 0) {
            p.fillRect(r, QColor::fromRgb(DisplayHighlightColor(parts.Highlight)));
            drawAll();
        }
        p.setPen(Qt::black);
        if (parts.Style == dsUnderlined) p.drawLine(r.left(), r.bottom() - 2, r.right(), r.bottom() - 2);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle it is given;
        // shrinking by 1 keeps the frame inside the item's box.
        if (parts.Style == dsBoxed) p.drawRect(r.adjusted(0, 0, -1, -1));
        if (item.Selected && !measuring_) selected += r;
        rects_[k] = r;
    }
    if (selected.isEmpty()) return;
    p.save();
    // This operation flips the pixels already there and takes no notice of the black fill.
    // Restoring the painter keeps the mode from reaching later drawing.
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect& band : selected) p.fillRect(band, Qt::black);
    p.restore();
}

// Where boxes overlap, the item that comes first in the layout wins; -1 means the point is on no
// item.
int SolutionForm::ItemAt(const QPoint& point) const {
    for (std::size_t k = 0; k < rects_.size(); ++k)
        if (rects_[k].contains(point)) return static_cast<int>(k);
    return -1;
}

// A right press or a double click formats the item hit, or the focus variable when none is hit. A
// plain press toggles an item, and on empty ground it clears the selection.
void SolutionForm::Pressed(const QPoint& point, Qt::MouseButton button, bool doubleClick) {
    const int hit = ItemAt(point);
    if (button == Qt::RightButton || doubleClick) {
        if (hit >= 0) OpenFormatDialog(layout_.Items[static_cast<std::size_t>(hit)].Module, layout_.Items[static_cast<std::size_t>(hit)].Variable);
        else if (focusVar_ > 0) OpenFormatDialog(focusModule_, focusVar_);
        return;
    }
    if (hit < 0) {
        Unselect();
        return;
    }
    const TSolutionItem& item = layout_.Items[static_cast<std::size_t>(hit)];
    ToggleSolutionSelection(item.Module, item.Variable);
    // item still holds the state from before the toggle, so "not selected" here means it has just
    // become selected and takes the focus. Deselecting the focus item clears the focus;
    // deselecting another leaves it. Refresh comes last because it replaces the layout that item
    // refers to.
    if (!item.Selected) focusModule_ = item.Module, focusVar_ = item.Variable;
    else if (focusModule_ == item.Module && focusVar_ == item.Variable) focusModule_ = -1, focusVar_ = 0;
    Refresh();
}

void SolutionForm::OpenFormatDialog(int32_t module, int32_t variable) {
    if (module < 0 || static_cast<std::size_t>(module) >= ModuleList.size()) return;
    FormatSolnDlg dialog(module, variable, this);
    const int result = runDialog ? runDialog(dialog) : dialog.exec();
    if (result == QDialog::Accepted) dialog.Apply(undo_);
    // The selection is dropped however the dialog ended; only an accepted one has changed formats
    // and added to undo_.
    Unselect();
    Activated(platform::Ticks().TickCount());
}

void SolutionForm::CopyToClipboard() {
    const std::string text = SolutionCopyText();
    platform::ClipboardText().SetText(text);
    // The picture: the content as drawn, without selection and timing.
    measuring_ = true;
    // The picture is no taller than the window, and shorter when the content is: with LastLine 9
    // and lines of 16 it is 10 * 16 + 4 = 164 pixels high.
    const int height = std::min(view_->viewport()->height(), (layout_.LastLine + 1) * view_->LineHeight() + 4);
    const QImage picture = view_->RenderContent(view_->viewport()->width(), height);
    measuring_ = false;
    auto* data = new QMimeData;
    data->setText(platform::FromWindows1252(text));
    data->setImageData(picture);
    // The clipboard takes ownership of data, so it is not deleted here. Text and picture go in as
    // one object because setting either alone would replace the other.
    QGuiApplication::clipboard()->setMimeData(data);
    Unselect();
    RecordMacroLine(SolutionCopyMacroLine);
}

void SolutionForm::SelectAll() {
    UnselectSolution();
    // Only the items in view are selected.
    const QRect visible = view_->VisibleContent();
    std::vector<TSolutionItem> inView;
    for (std::size_t k = 0; k < layout_.Items.size(); ++k) {
        const int top = view_->LineTop(layout_.Items[k].Line);
        // A line cut by the upper edge still counts: with the view starting at 100, a line from 90
        // to 106 is selected.
        if (top + view_->LineHeight() > visible.top() && top < visible.bottom()) inView.push_back(layout_.Items[k]);
    }
    SelectSolutionItems(inView);
    // The last item in view takes the focus, so Enter formats that one. With nothing in view the
    // focus stays as it was.
    if (!inView.empty()) focusModule_ = inView.back().Module, focusVar_ = inView.back().Variable;
    Refresh();
}

// The focus goes together with the selection; otherwise Enter or a right press on empty ground
// would still format the old variable.
void SolutionForm::Unselect() {
    UnselectSolution();
    focusModule_ = -1;
    focusVar_ = 0;
    Refresh();
}

void SolutionForm::Undo() {
    UndoFormatChange(undo_);
    Refresh();
}

std::string SolutionForm::CommandCaption(WindowCommand command) const {
    if (command == WindowCommand::Copy) return "Copy Solution";
    if (command == WindowCommand::SelectAll) return LoadMessageText(MsgMenuSelectDisplay);
    return StandardCommandCaption(command);
}

}  // namespace qel
