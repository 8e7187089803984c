/*
 * Shows the formatted equations in a child window and turns mouse, key and scroll input into calls
 * on the shared view from TheFormattedView. The canvas paints by handing that view a fresh pass
 * with the visible band, then sets its scroll ranges from the extent the view reports. The view
 * works in content coordinates, so mouse positions go through ToView first. Most handlers only
 * change state and ask for a repaint. Activation resets the scroll extent, which otherwise only
 * grows.
 */
#include "windows/formatted/ui/FormattedForm.h"

#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "platform/qt/QtDrawingSurface.h"
#include "windows/EquationEditing.h"

namespace qel {

namespace {

constexpr uint32_t ResizeRepaintMs = 150;

// Made anew for each paint, so the Shift key is read at that moment: holding it down turns the
// comment colours off.
TFormattedPass ScreenPass(int32_t clientWidth) {
    TFormattedPass pass;
    pass.BaseFontSize = ScreenBaseFontSize(Preferences.ScreenFontSize);
    pass.PageWidth = clientWidth;
    pass.CommentColours = !platform::Keys().IsKeyDown(platform::Key::Shift);
    return pass;
}

}  // namespace

FormattedForm::FormattedForm(QWidget* parent) : ChildSubWindow(wkFormatted, "Formatted Equations", parent) {
    canvas_ = new FormattedCanvas(this);
    SetContent(canvas_);
    GuardPresses(true);
    resize(427, 273);
}

std::string FormattedForm::CommandCaption(WindowCommand command) const {
    if (command == WindowCommand::SelectAll) return LoadMessageText(MsgMenuSelectDisplay);
    return StandardCommandCaption(command);
}

// The scroll state is reset before the repaint, so the next paint starts at the top left and
// measures the extent afresh.
void FormattedForm::OnActivated() {
    TheFormattedView().Activated();
    canvas_->ResetScroll();
    canvas_->viewport()->update();
}

// Passes on only the band now scrolled into view, not the full height of the content.
void FormattedForm::SelectAll() {
    const QRect band = canvas_->Visible();
    TheFormattedView().SelectAll(band.top(), band.bottom());
    canvas_->viewport()->update();
}

void FormattedForm::Copy() {
    // The one-pixel image only gives the painter a device to measure text on; it is never shown.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    platform::QtDrawingSurface measurer(painter);
    TheFormattedView().CopySelection(measurer);
    canvas_->verticalScrollBar()->setValue(0);
    canvas_->viewport()->update();
}

FormattedCanvas::FormattedCanvas(FormattedForm* form) : form_(form) {
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Base, Qt::white);
    viewport()->setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, which is all that dragging
    // needs.
    viewport()->setMouseTracking(false);
    verticalScrollBar()->setSingleStep(15);
    horizontalScrollBar()->setSingleStep(7);
}

QRect FormattedCanvas::Visible() const {
    return QRect(horizontalScrollBar()->value(), verticalScrollBar()->value(), viewport()->width(),
                 viewport()->height());
}

void FormattedCanvas::ResetScroll() {
    // The extent must go back to zero because paintEvent only ever raises it. The empty ranges
    // also force both scroll values to 0.
    ContentHeight = ContentWidth = 0;
    verticalScrollBar()->setRange(0, 0);
    horizontalScrollBar()->setRange(0, 0);
}

// Undoes the translation made in paintEvent: with the view scrolled down by 200, a click at y 30
// lies at content y 230.
QPoint FormattedCanvas::ToView(const QPoint& p) const {
    return p + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void FormattedCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    const QRect visible = Visible();
    painter.translate(-visible.left(), -visible.top());
    platform::QtDrawingSurface surface(painter);
    FormattedView& view = TheFormattedView();
    TFormattedPass pass = ScreenPass(viewport()->width());
    pass.VisibleTop = visible.top();
    pass.VisibleBottom = visible.bottom();
    pass.DrawAll = view.DrawnHeight == 0;
    const bool ok = view.Draw(surface, pass);
    // The outline is kept in content coordinates and drawn under the same translation as the
    // equations.
    if (!dragRect_.isNull()) {
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(dragRect_);
    }
    painter.end();
    // The extent grows with what was drawn, never shrinks while the window is shown;
    // the scroll bars reach its end at the window's present size.
    ContentHeight = std::max(ContentHeight, view.Bottom() * 100 / 96);
    ContentWidth = std::max(ContentWidth, view.MaxX() + 25);
    // The range is the part that does not fit: content 1000 high in a 600 high viewport scrolls
    // from 0 to 400, and content that fits gives 0.
    verticalScrollBar()->setRange(0, std::max(ContentHeight - viewport()->height(), 0));
    horizontalScrollBar()->setRange(0, std::max(ContentWidth - viewport()->width(), 0));
    verticalScrollBar()->setPageStep(viewport()->height());
    // Hiding waits until control is back in the event loop, so the window does not vanish inside
    // its own paint event. With form_ as the timer's context, the call is dropped if the form is
    // destroyed first.
    if (!ok) QTimer::singleShot(0, form_, [form = form_] { form->Hide(); });
}

// The right button opens the Equations window with the source text of the clicked item selected.
// The left button goes to the view, which either begins a drag or needs a repaint at once.
void FormattedCanvas::mousePressEvent(QMouseEvent* event) {
    const QPoint at = ToView(event->position().toPoint());
    FormattedView& view = TheFormattedView();
    if (event->button() == Qt::RightButton) {
        const std::string key = view.ItemAt(at.x(), at.y());
        const TEquationRecord* e = key.empty() ? nullptr : view.EquationOf(key);
        // A distributable model may keep its equations from the user.
        if (!e || Distributable) return;
        EquationWindow().ShowAndBringToFront();
        EquationWindowServices& editor = EquationWindow();
        editor.SetSelection(e->TextStart, EquationSelectionLength(editor.Text(), e->TextStart, e->TextEnd));
        return;
    }
    if (event->button() != Qt::LeftButton) return;
    view.Press(at.x(), at.y());
    if (!view.Dragging()) viewport()->update();
}

void FormattedCanvas::mouseMoveEvent(QMouseEvent* event) {
    FormattedView& view = TheFormattedView();
    if (!view.Dragging()) return;
    const QPoint at = ToView(event->position().toPoint());
    const TIntRect r = view.ItemRect(view.DragKey());
    // The outline is the item's rectangle moved by the distance from the press point: from (100,
    // 200) to (130, 190) it shifts by 30 and -10.
    const QPoint moved = at - QPoint(view.PressPoint().X, view.PressPoint().Y);
    dragRect_ = QRect(QPoint(r.Left, r.Top), QPoint(r.Right, r.Bottom)).translated(moved);
    viewport()->update();
}

void FormattedCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = ToView(event->position().toPoint());
    TheFormattedView().Release(at.x(), at.y());
    // A null rectangle stops paintEvent from drawing the outline.
    dragRect_ = QRect();
    viewport()->update();
}

void FormattedCanvas::keyPressEvent(QKeyEvent* event) {
    QScrollBar* v = verticalScrollBar();
    const int line = 15;
    switch (event->key()) {
        // A page is the viewport less one line of 15, so a 600 high view moves by 585 and keeps a
        // strip for orientation. The scroll bar itself limits the value to its range.
        case Qt::Key_PageUp: v->setValue(v->value() + line - viewport()->height()); break;
        case Qt::Key_PageDown: v->setValue(v->value() + viewport()->height() - line); break;
        case Qt::Key_End: v->setValue(v->maximum()); break;
        case Qt::Key_Home:
            v->setValue(0);
            horizontalScrollBar()->setValue(0);
            break;
        // Other keys go to the base class and return without the repaint below.
        default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    viewport()->update();
}

void FormattedCanvas::wheelEvent(QWheelEvent* event) {
    verticalScrollBar()->setValue(verticalScrollBar()->value() - event->angleDelta().y());
    event->accept();
    viewport()->update();
}

void FormattedCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Repainted at most every 150 ms while the user drags the frame.
    const uint32_t now = platform::Ticks().TickCount();
    // The unsigned difference stays right when the tick counter wraps round to 0.
    if (now - ResizeTick > ResizeRepaintMs) {
        ResizeTick = now;
        viewport()->update();
    } else if (!resizePending_) {
        // One timer at a time is enough: resizes that arrive while it runs are covered by its
        // repaint, which also shows the final size after the last one.
        resizePending_ = true;
        QTimer::singleShot(static_cast<int>(ResizeRepaintMs), this, [this] {
            resizePending_ = false;
            ResizeTick = platform::Ticks().TickCount();
            viewport()->update();
        });
    }
}

}  // namespace qel
