/*
 * Shows one numbered plot window and turns mouse, keys and edit commands into calls on its
 * TPlotInteraction. PlotCanvas paints the model and passes input to that editor, which answers
 * through the callbacks set in ConnectEditor: repaint, dialogs, caption and the in-place text box.
 * PlotForm owns the editor, the canvas only refers to it, and both look the TPlotWindow up by
 * number when they need it instead of keeping a pointer. Model changes arrive through FollowModel,
 * which brings caption, canvas size, visibility and tool bar into line. Text still being typed is
 * ended with FinishTyping before a cut, paste, tool bar drag or close goes on.
 */
#include "plots/ui/PlotForm.h"

#include "plots/ui/PlotReturnButton.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/ModelStore.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/TextCodec.h"
#include "plots/model/AutomaticPlotData.h"
#include "plots/model/PlotClipboard.h"
#include "plots/model/PlotAreaMapping.h"
#include "plots/model/PlotEditCaptions.h"
#include "plots/model/LegendPlacement.h"
#include "plots/model/PlotToolBarPlace.h"
#include "plots/model/PlotWindowModel.h"
#include "plots/ui/AllignDlg.h"
#include "plots/ui/PlotTextDlg.h"
#include "plots/ui/PlotObjectDlgs.h"
#include "plots/view/PlotCopy.h"
#include "plots/view/PlotWindowPaint.h"

namespace qel {

namespace {

// The position is relative to the canvas, which is the widget being scrolled, so no scroll offset
// has to be added.
TPoint At(const QMouseEvent* e) { return {e->position().toPoint().x(), e->position().toPoint().y()}; }

TPlotModifiers ModifiersOf(Qt::KeyboardModifiers m) {
    return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0};
}

// Keys without a name of their own become Other; keyPressEvent passes the raw Qt code beside it,
// so the key is not lost.
PlotKey KeyOf(int key) {
    switch (key) {
        case Qt::Key_Left: return PlotKey::Left;
        case Qt::Key_Up: return PlotKey::Up;
        case Qt::Key_Right: return PlotKey::Right;
        case Qt::Key_Down: return PlotKey::Down;
        case Qt::Key_Delete: return PlotKey::Delete;
        case Qt::Key_Control: return PlotKey::Control;
        default: return PlotKey::Other;
    }
}

Qt::CursorShape ShapeOf(PlotCursor c) {
    switch (c) {
        case PlotCursor::Drag: return Qt::DragMoveCursor;
        case PlotCursor::SizeAll: return Qt::SizeAllCursor;
        case PlotCursor::SizeNWSE: return Qt::SizeFDiagCursor;
        case PlotCursor::SizeWE: return Qt::SizeHorCursor;
        case PlotCursor::SizeNS: return Qt::SizeVerCursor;
        case PlotCursor::IBeam: return Qt::IBeamCursor;
        case PlotCursor::Cross: return Qt::CrossCursor;
        case PlotCursor::Hidden: return Qt::BlankCursor;
        default: return Qt::ArrowCursor;
    }
}

constexpr int PlotCornerGripWidth = 17, PlotCornerGripHeight = 15;

// The rubber bands that the window's editor shows over the plot: the frame of a
// plot move or resize, the object being drawn and the readout's crosshair.
void PaintOverlays(QPainter& painter, const TPlotInteraction& editor, const TPlotWindow& w) {
    // Without a brush the shapes are outlines only and the plot stays visible beneath them.
    painter.setBrush(Qt::NoBrush);
    if (editor.FrameShown()) {
        const TIntRect& f = editor.DragFrame();
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        painter.drawRect(QRect(QPoint(f.Left, f.Top), QPoint(f.Right, f.Bottom)));
    }
    if (editor.RubberObjectShown()) {
        const TDrawObject& o = editor.RubberObject();
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        const TSmallRect& b = o.Bounds;
        // An object drawn leftwards or upwards can have its bounds reversed, so the box is sorted:
        // Left 90 and Right 40 give a box from 40 to 90. The line below uses the bounds unsorted,
        // which keeps its slope.
        const QRect r(QPoint(std::min(b.Left, b.Right), std::min(b.Top, b.Bottom)),
                      QPoint(std::max(b.Left, b.Right), std::max(b.Top, b.Bottom)));
        // For a rectangle ArrowSize is the diameter of the rounded corners: 10 gives a radius of
        // 5, 0 a square corner.
        if (o.Kind == DrawLine) painter.drawLine(b.Left, b.Top, b.Right, b.Bottom);
        else if (o.Kind == DrawEllipse) painter.drawEllipse(r);
        else painter.drawRoundedRect(r, o.ArrowSize / 2.0, o.ArrowSize / 2.0);
    }
    if (w.Settings.ToolBarVisible) {
        // The resize grip at the plot's lower right corner says the corner can be
        // dragged while the window is being edited.
        const TIntRect a = PlotAreaOf(w);
        // QRect::right() is left + width - 1, so a plot area ending at 300, 200 gives a grip from
        // x 284 + 1 = 285 to 301 with its bottom at 199.
        const QRect grip(a.Right + 2 - PlotCornerGripWidth, a.Bottom - PlotCornerGripHeight, PlotCornerGripWidth,
                         PlotCornerGripHeight);
        painter.setPen(QPen(QColor(128, 128, 128), 1));
        // Three diagonal strokes, 4, 8 and 12 pixels from the corner.
        for (int k = 4; k <= 12; k += 4)
            painter.drawLine(grip.right() - k, grip.bottom(), grip.right(), grip.bottom() - k);
    }
    if (editor.CrosshairShown()) {
        const TIntRect a = PlotAreaOf(w);
        const TPoint c = editor.Crosshair();
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(a.Left, c.Y, a.Right, c.Y);
        painter.drawLine(c.X, a.Bottom, c.X, a.Top);
    }
}

}  // namespace

PlotCanvas::PlotCanvas(int32_t number, TPlotInteraction& editor, QWidget* parent)
    : QWidget(parent), number_(number), editor_(editor) {
    // Moves must arrive with no button held, since the cursor shape and the readout follow the
    // bare mouse.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

void PlotCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    TPlotWindow* w = PlotWindow(number_);
    // The window is white when the scale labels ask for a white background.
    const bool white = w && w->Settings.AxisTextColor[0] != 0;
    painter.fillRect(rect(), white ? QColor(Qt::white) : palette().color(QPalette::Window));
    if (!w) return;
    TIntRect drawn;
    {
        // The surface lives in a block of its own, so it is gone before the painter is used
        // directly again.
        platform::QtDrawingSurface surface(painter);
        drawn = PaintPlotWindow(*w, surface);
    }
    // A clip still set from painting the plot would cut off overlays that reach beyond it.
    painter.setClipping(false);
    PaintOverlays(painter, editor_, *w);
    // The scroll range takes in everything drawn.
    const QSize needed(std::max(drawn.Right + 4, minimumWidth()), std::max(drawn.Bottom + 4, minimumHeight()));
    if (minimumSize() != needed) setMinimumSize(needed);
}

void PlotCanvas::FollowCursor() { setCursor(ShapeOf(editor_.Cursor())); }

void PlotCanvas::mousePressEvent(QMouseEvent* e) {
    // Taking the focus comes before Press on purpose: it takes the focus from the in-place text
    // box, whose FocusOut makes PlotForm::eventFilter finish the typing while the editor is still
    // in its text mode.
    setFocus(Qt::MouseFocusReason);
    // Only the right button is told apart; a middle press counts like a left one.
    editor_.Press(At(e), e->button() == Qt::RightButton, ModifiersOf(e->modifiers()));
    FollowCursor();
}

// Qt sends this event in place of the second press, so that press has to be passed on from here.
void PlotCanvas::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const TPlotModifiers keys = ModifiersOf(e->modifiers());
    editor_.DoubleClick(keys);
    // The press that follows a double click only ends it.
    editor_.Press(At(e), false, keys);
    FollowCursor();
}

void PlotCanvas::mouseMoveEvent(QMouseEvent* e) {
    editor_.Move(At(e), ModifiersOf(e->modifiers()));
    FollowCursor();
}

void PlotCanvas::mouseReleaseEvent(QMouseEvent* e) {
    editor_.Release(At(e), ModifiersOf(e->modifiers()));
    FollowCursor();
}

bool PlotCanvas::event(QEvent* e) {
    // A Ctrl shortcut (Ctrl+P) runs its command without the key reaching the window:
    // the readout ends before the command's dialog takes the keys and the mouse.
    if (e->type() == QEvent::ShortcutOverride && editor_.Mode() == PlotMode::Readout) {
        // Ctrl itself also arrives as a ShortcutOverride and must not end the readout; any other
        // key does.
        if (static_cast<QKeyEvent*>(e)->key() != Qt::Key_Control) {
            editor_.EndReadoutElsewhere();
            FollowCursor();
        }
    } else if (e->type() == QEvent::WindowDeactivate) {
        // Once the window is inactive the release of Ctrl may go elsewhere, so the readout is not
        // left waiting for it.
        editor_.EndReadoutElsewhere();
        FollowCursor();
    }
    return QWidget::event(e);
}

void PlotCanvas::keyPressEvent(QKeyEvent* e) {
    // Ctrl held down repeats its press: only the first one starts the readout.
    if (e->isAutoRepeat() && e->key() == Qt::Key_Control) {
        e->accept();
        return;
    }
    // The mode is noted before KeyDown, so that the one press which starts the readout can be told
    // from presses during it.
    const bool wasReadout = editor_.Mode() == PlotMode::Readout;
    if (editor_.KeyDown(KeyOf(e->key()), e->key(), ModifiersOf(e->modifiers()))) {
        // The readout starts where the mouse is.
        if (!wasReadout && editor_.Mode() == PlotMode::Readout) {
            // A key event brings no mouse position, so the pointer is read in screen coordinates
            // and mapped to the canvas.
            const QPoint p = mapFromGlobal(QCursor::pos());
            editor_.Move({p.x(), p.y()}, ModifiersOf(e->modifiers()));
        }
        FollowCursor();
        return;
    }
    // Keys the editor does not use go on to the parent widgets.
    QWidget::keyPressEvent(e);
}

void PlotCanvas::keyReleaseEvent(QKeyEvent* e) {
    // Auto-repeat can report releases while the key is still held; only the real one reaches
    // KeyUp.
    if (!e->isAutoRepeat()) editor_.KeyUp(KeyOf(e->key()), ModifiersOf(e->modifiers()));
    FollowCursor();
    QWidget::keyReleaseEvent(e);
}

void PlotCanvas::focusOutEvent(QFocusEvent* e) {
    // A shortcut the main window took (a dialog opening) ends the readout too.
    editor_.EndReadoutElsewhere();
    FollowCursor();
    QWidget::focusOutEvent(e);
}

void PlotCanvas::hideEvent(QHideEvent* e) {
    editor_.EndReadoutElsewhere();
    QWidget::hideEvent(e);
}

PlotForm::PlotForm(int32_t number, QWidget* parent)
    : ChildSubWindow(PlotWindowKind(number), "Plot Window " + std::to_string(number), parent),
      number_(number),
      editor_(std::make_unique<TPlotInteraction>(number)) {
    SetHelpTopic(this, HelpTopic::PlotWindow);
    // The canvas keeps a reference to *editor_, so the editor has to exist before this line.
    canvas_ = new PlotCanvas(number, *editor_);
    scroll_ = new QScrollArea;
    scroll_->setWidget(canvas_);
    // The canvas stretches to fill a larger window; scroll bars appear only when its minimum size
    // exceeds the viewport. This is why the code sizes the canvas through setMinimumSize.
    scroll_->setWidgetResizable(true);
    SetContent(scroll_);
    // As a child of the canvas the text box scrolls with the plot, as the tool bar does.
    textEdit_ = new QLineEdit(canvas_);
    textEdit_->hide();
    textEdit_->installEventFilter(this);
    // The tool bar comes before ConnectEditor because the Repaint callback uses alignButton_.
    MakeToolBar();
    ConnectEditor();
    // The parent is the scroll area, not the canvas, so the button stays put while the plot
    // scrolls.
    returnButton_ = new PlotReturnButton(scroll_);
    resize(420, 260);
}

void PlotForm::ShowReturnButton(std::function<void()> back) {
    returnButton_->Arm([this] { Hide(); }, std::move(back));
}

QToolButton* PlotForm::ReturnButton() const { return returnButton_; }

PlotForm::~PlotForm() = default;

void PlotForm::MakeToolBar() {
    toolBar_ = new QFrame(canvas_);
    toolBar_->setObjectName("PlotToolBar");
    toolBar_->setFrameShape(QFrame::Panel);
    toolBar_->setFrameShadow(QFrame::Raised);
    toolBar_->setAutoFillBackground(true);
    // A column of tools under a grip that drags the bar, as narrow as the space
    // beside the plot.
    auto* column = new QVBoxLayout(toolBar_);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(0);
    toolGrip_ = new QFrame(toolBar_);
    toolGrip_->setObjectName("ToolBarGrip");
    toolGrip_->setFrameShape(QFrame::HLine);
    toolGrip_->setFrameShadow(QFrame::Sunken);
    toolGrip_->setFixedHeight(8);
    toolGrip_->setCursor(Qt::SizeAllCursor);
    toolGrip_->setToolTip(QStringLiteral("Drag to move the tool bar"));
    // Both the grip and the bar's own surface are watched, so the bar can be dragged by either;
    // the buttons keep their own mouse events.
    toolGrip_->installEventFilter(this);
    toolBar_->installEventFilter(this);
    top->addWidget(toolGrip_, 1);
    column->addLayout(top);
    // Makes one tool of fixed size, appends it to the column and returns it, so a caller can move
    // or keep it.
    auto add = [&](const char* name, const QString& text, const QString& tip, auto handler) {
        auto* b = new QToolButton(toolBar_);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(tip);
        b->setFixedSize(24, 22);
        column->addWidget(b);
        connect(b, &QToolButton::clicked, this, handler);
        return b;
    };
    auto* close = add("CloseToolBar", "x", "Hide the tool bar", [this] { SetToolBarShown(false); });
    // The close button comes from the same helper, then leaves the column and shrinks to sit
    // beside the grip.
    column->removeWidget(close);
    close->setFixedSize(12, 10);
    top->addWidget(close);
    add("TextButton", "T", "Add text", [this] {
        // A click does not take the focus from the text box, as tool buttons take focus only by
        // Tab. A second click on T therefore still finds the text mode and ends the typing.
        if (editor_->Mode() == PlotMode::AddingText) FinishTyping();
        else editor_->BeginText();
    });
    add("LineButton", "/", "Draw a line", [this] { editor_->BeginObject(DrawLine); });
    add("BoxButton", QString::fromUtf8("\u25A1"), "Draw a rectangle", [this] { editor_->BeginObject(DrawRectangle); });
    add("CircleButton", QString::fromUtf8("\u25CB"), "Draw an ellipse", [this] { editor_->BeginObject(DrawEllipse); });
    alignButton_ = add("AlignButton", "Al", "Align the selected items", [this] { editor_->Align(); });
    // Gives the bar its real size before it is first shown; ToggleToolBar needs its width and
    // height.
    toolBar_->adjustSize();
}

// Brings the bar into line with the model's settings: position, visibility and the Align button.
// It is called after each change to those settings here and can be repeated without harm to them.
void PlotForm::PlaceToolBar() {
    TPlotWindow* w = Model();
    const bool shown = w && w->Settings.ToolBarVisible;
    if (shown) {
        // A negative stored position is shown as 0; the model's value is not changed.
        toolBar_->move(std::max<int>(0, w->Settings.ToolBarLeft), std::max<int>(0, w->Settings.ToolBarTop));
        // The scroll range reaches the bar wherever it was put.
        const QSize needed(std::max(canvas_->minimumWidth(), toolBar_->geometry().right() + 4),
                           std::max(canvas_->minimumHeight(), toolBar_->geometry().bottom() + 4));
        if (canvas_->minimumSize() != needed) canvas_->setMinimumSize(needed);
    }
    toolBar_->setVisible(shown);
    alignButton_->setEnabled(editor_->AlignEnabled());
}

bool PlotForm::ToolBarShown() const {
    const TPlotWindow* w = Model();
    return w && w->Settings.ToolBarVisible;
}

void PlotForm::SetToolBarShown(bool shown) {
    TPlotWindow* w = Model();
    if (!w) return;
    w->Settings.ToolBarVisible = shown ? 1 : 0;
    PlaceToolBar();
}

void PlotForm::ToggleToolBar() {
    TPlotWindow* w = Model();
    if (!w) return;
    DocumentSaved = 0;
    if (w->Settings.ToolBarVisible) {
        SetToolBarShown(false);
        return;
    }
    // The flag is set here and not through SetToolBarShown, because the position must be corrected
    // before PlaceToolBar moves the bar.
    w->Settings.ToolBarVisible = 1;
    // Shown again wholly inside the part of the window that can be seen.
    const QRect seen(scroll_->horizontalScrollBar()->value(), scroll_->verticalScrollBar()->value(),
                     scroll_->viewport()->width(), scroll_->viewport()->height());
    // Right and bottom are built from the width and height because QRect::right() is one less:
    // scrolled to 100 with a viewport of 400 this passes 500, not 499.
    KeepToolBarInside(w->Settings, {seen.left(), seen.top(), seen.left() + seen.width(), seen.top() + seen.height()},
                      toolBar_->width(), toolBar_->height());
    PlaceToolBar();
}

void PlotForm::DragToolBar(QEvent* event) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    TPlotWindow* w = Model();
    if (!w) return;
    // Screen coordinates are used because the bar moves under the mouse, and positions relative to
    // it would shift along.
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        if (editor_->Mode() == PlotMode::AddingText) FinishTyping();
        editor_->UnselectAll();
        draggingToolBar_ = true;
        toolBarGrab_ = at;
    } else if (event->type() == QEvent::MouseMove && draggingToolBar_) {
        // Never left of or above the window's corner.
        const QPoint to = toolBar_->pos() + (at - toolBarGrab_);
        // The settings hold 16-bit values, so the position is limited to INT16_MAX before the
        // cast, which could otherwise wrap.
        w->Settings.ToolBarLeft = static_cast<int16_t>(std::clamp(to.x(), 0, int{INT16_MAX}));
        w->Settings.ToolBarTop = static_cast<int16_t>(std::clamp(to.y(), 0, int{INT16_MAX}));
        // Each step is measured from the last move, not from the press: a bar at 40 grabbed at 500
        // goes to 47 when the mouse reaches 507, and the next step starts from there.
        toolBarGrab_ = at;
        PlaceToolBar();
    } else if (event->type() == QEvent::MouseButtonRelease) {
        draggingToolBar_ = false;
    }
}

// Gives the editor its ways back to the screen. The callbacks that need the plot window ask
// Model() when they run and do nothing if there is none.
void PlotForm::ConnectEditor() {
    TPlotInteractionView view;
    // Each repaint also refreshes Align, as whatever changed may have been the selection.
    view.Repaint = [this] {
        canvas_->update();
        alignButton_->setEnabled(editor_->AlignEnabled());
    };
    view.Beep = [] { ThrottledBeep(); };
    view.ObjectDialog = [this](bool line) {
        if (TPlotWindow* w = Model()) {
            if (line) RunPlotLineDialog(this, *w);
            else RunPlotBoxDialog(this, *w);
        }
    };
    view.FormatText = [this](int32_t index) {
        if (TPlotWindow* w = Model()) RunFormatTextDialog(this, *w, index, editor_->FirstSelectedText());
    };
    view.AlignDialog = [this](int32_t n, int32_t& h, int32_t& v) { return RunAlignmentDialog(this, n, h, v); };
    view.ToggleToolBar = [this] { ToggleToolBar(); };
    // The readout borrows the window caption. FollowModel leaves the caption alone in that mode,
    // and RestoreCaption puts the model's own back.
    view.ShowReadout = [this](const std::string& caption) { setWindowTitle(platform::FromWindows1252(caption)); };
    view.RestoreCaption = [this] {
        if (TPlotWindow* w = Model()) setWindowTitle(platform::FromWindows1252(w->Caption()));
    };
    view.ForwardKey = [this](PlotKey, int32_t code, TPlotModifiers keys) {
        // Ctrl is always added, so the main window sees a Ctrl shortcut whatever keys reports for
        // it.
        Qt::KeyboardModifiers m = Qt::ControlModifier;
        if (keys.Shift) m |= Qt::ShiftModifier;
        if (keys.Alt) m |= Qt::AltModifier;
        // The main window takes the shortcut as if the plot had not seen it.
        QWidget* main = window();
        // The event is posted, not sent, so it is handled after the current key press has been
        // dealt with. Qt's event queue takes ownership and deletes it.
        QApplication::postEvent(main, new QKeyEvent(QEvent::KeyPress, code, m));
    };
    view.ShowTextEditor = [this](int32_t x, int32_t y, const TInPlaceFont& font) {
        QFont f(QString::fromStdString(FontFaceName(font.Font)));
        // The size is converted from 96 to 72 per inch: 16 gives 12, and 11 gives 8 because the
        // division drops the rest. Qt needs a point size above 0, hence the minimum of 1.
        f.setPointSize(std::max(1, font.Size * 72 / 96));
        // Style is a set of bits: 1 bold, 2 italic, 4 underline, so 3 is bold italic.
        f.setBold(font.Style & 1);
        f.setItalic(font.Style & 2);
        f.setUnderline(font.Style & 4);
        textEdit_->setFont(f);
        textEdit_->clear();
        // The box starts 25 pixels wide; the textEdited handler below widens it.
        textEdit_->setGeometry(x, y, 25, textEdit_->sizeHint().height());
        textEdit_->show();
        textEdit_->setFocus();
    };
    view.HideTextEditor = [this] {
        textEdit_->clear();
        textEdit_->hide();
    };
    view.CheckHotWire = [this] {
        if (TPlotWindow* w = Model()) CheckHotWire(*w);
    };
    editor_->SetView(std::move(view));
    // textEdited reports only the user's typing, so the clear() calls here do not start a resize.
    connect(textEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The editor grows with its text.
        const QFontMetrics m(textEdit_->font());
        // Room for one more wide letter is kept: text of 60 pixels and a G of 9 need 74, and a
        // narrower box becomes 79. It does not shrink when letters are deleted.
        const int need = m.horizontalAdvance(text) + m.horizontalAdvance('G') + 5;
        if (textEdit_->width() < need) textEdit_->resize(need + 5, textEdit_->height());
    });
}

// Hands the typed text to the editor as Windows-1252. The text is read before FinishAddText runs,
// so the editor is free to clear the box through HideTextEditor.
void PlotForm::FinishTyping() { editor_->FinishAddText(platform::ToWindows1252(textEdit_->text())); }

bool PlotForm::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == toolGrip_ || watched == toolBar_) &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease)) {
        DragToolBar(event);
        // Consumed here, since a mouse event the bar ignores would pass to its parent, the canvas,
        // and act on the plot beneath.
        return true;
    }
    if (watched == textEdit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the key on the number pad.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            FinishTyping();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            // Escape ends the typing the same way as Return, with the text dropped first.
            textEdit_->clear();
            FinishTyping();
            return true;
        }
    }
    // The mode and isHidden tests keep FinishTyping from running a second time: hiding the box
    // while it has the focus sends a FocusOut too.
    if (watched == textEdit_ && event->type() == QEvent::FocusOut && editor_->Mode() == PlotMode::AddingText &&
        !textEdit_->isHidden()) {
        // A press elsewhere in the window ends the typing before it is handled.
        FinishTyping();
    }
    return ChildSubWindow::eventFilter(watched, event);
}

// Fits the plot to the window when it is maximized and restores it afterwards. beforeMaximise_
// holds the earlier size exactly while the plot is fitted, so further resizes in the same state
// change nothing.
void PlotForm::resizeEvent(QResizeEvent* event) {
    ChildSubWindow::resizeEvent(event);
    TPlotWindow* w = Model();
    if (!w || !w->HasPlot()) return;
    if (isMaximized() && !beforeMaximise_) {
        // maximumViewportSize is the room without scroll bars, so bars showing at the moment do
        // not make the plot smaller.
        const QSize room = scroll_->maximumViewportSize();
        beforeMaximise_ = FillClientArea(*w, room.width(), room.height());
    } else if (!isMaximized() && beforeMaximise_) {
        RestorePlotSize(*w, *beforeMaximise_);
        beforeMaximise_.reset();
    } else {
        return;
    }
    FollowModel();
}

TPlotWindow* PlotForm::Model() const { return PlotWindow(number_); }

// Brings the window into line with the model; the hook set in InstallPlotWindowViews calls it.
// Canvas size comes first, then the window's size, then showing or hiding, and the tool bar last.
void PlotForm::FollowModel() {
    TPlotWindow* w = Model();
    if (!w) return;
    if (editor_->Mode() != PlotMode::Readout) setWindowTitle(platform::FromWindows1252(w->Caption()));
    // The canvas holds the plot area with the margins a new window gets around it,
    // and every text beside it (a legend outside the frame can be scrolled to).
    const TSmallRectArray& area = w->Settings.PlotArea;
    const TPoint drawn = DrawnItemsCorner(*w);
    // area[2] and area[3] are the right and bottom of the plot. The larger of both demands wins: a
    // text reaching to 500 asks for 510 even when the plot with its margin needs less.
    const QSize needed(std::max<int>(area[2] + PlotWindowMarginRight, drawn.X + 10),
                       std::max<int>(area[3] + PlotWindowMarginBottom, drawn.Y + 10));
    canvas_->setMinimumSize(std::max(needed.width(), canvas_->minimumWidth()),
                            std::max(needed.height(), canvas_->minimumHeight()));
    // needed_ is invalid until the first call has stored it, so that call never counts as growth.
    const bool grew = needed_.isValid() && (needed.width() > needed_.width() || needed.height() > needed_.height());
    if (sized_ && isVisible() && grew) {
        const QSize seen = scroll_->viewport()->size();
        // Only the missing part is added: 700 needed with 600 visible widens the window by 100.
        QSize grown = size() + QSize(std::max(0, needed.width() - seen.width()),
                                     std::max(0, needed.height() - seen.height()));
        if (mdiArea()) grown = grown.boundedTo(mdiArea()->viewport()->size());
        // The bound to the MDI area could make a window smaller than it is now; expandedTo
        // prevents that.
        resize(grown.expandedTo(size()));
    }
    needed_ = needed;
    if (w->Shown() && !isVisible()) {
        if (!sized_) {
            // The first showing takes the model's client size, the frame around it.
            resize(w->ClientWidth() + 24, w->ClientHeight() + 40);
            sized_ = true;
        }
        Show();
        if (mdiArea()) mdiArea()->setActiveSubWindow(this);
    } else if (!w->Shown() && isVisible()) {
        Hide();
    }
    PlaceToolBar();
    canvas_->update();
}

// Builds the caption from the counts of selected and copied items. In a distributable program the
// clipboard counts keep their initial values, and an empty answer falls back to the standard
// caption.
std::string PlotForm::CommandCaption(WindowCommand command) const {
    TPlotEditState state;
    if (const TPlotWindow* w = Model()) {
        state.SelectedTexts = SelectedPlotTexts(*w);
        state.SelectedObjects = SelectedPlotObjects(*w);
    }
    // Pasting is not offered in a distributable program.
    if (!Distributable) {
        state.ClipboardTexts = PlotClipboardTexts();
        state.ClipboardObjects = PlotClipboardObjects();
    }
    const std::string caption = PlotEditCaption(command, state);
    return caption.empty() ? StandardCommandCaption(command) : caption;
}

bool PlotForm::CanCut() const {
    const TPlotWindow* w = Model();
    return w && SelectedPlotTexts(*w) + SelectedPlotObjects(*w) > 0;
}

void PlotForm::Cut() {
    if (editor_->Mode() == PlotMode::AddingText) FinishTyping();
    editor_->CutItems();
}

bool PlotForm::CanPaste() const { return !Distributable && PlotClipboardTexts() + PlotClipboardObjects() > 0; }

void PlotForm::Paste() {
    if (!CanPaste()) return;
    if (editor_->Mode() == PlotMode::AddingText) FinishTyping();
    editor_->PasteItems();
}

void PlotForm::Copy() {
    TPlotWindow* w = Model();
    if (!w) return;
    // Selected texts or objects go to the plot clipboard, not a picture of the plot.
    if (editor_->CopyItems() || !w->HasPlot()) return;
    CopyPlotToClipboard(*w);
}

void PlotForm::OnActivated() {
    // Commands that are given no plot window fall back on this number.
    CurrentPlotWindow = number_;
    if (Printing) return;
    // The lines that follow their tables take what the tables hold now.
    if (TPlotWindow* w = Model(); w && CheckHotWire(*w)) canvas_->update();
}

void PlotForm::closeEvent(QCloseEvent* event) {
    if (editor_->Mode() == PlotMode::AddingText) FinishTyping();
    // The model is marked hidden after the base class has handled the close. Without that, the
    // next FollowModel would find Shown() true on a hidden window and open it again.
    ChildSubWindow::closeEvent(event);
    // Closing only hides the window; the model keeps its lines.
    if (TPlotWindow* w = Model(); w && w->Shown()) w->Hide();
}

void InstallPlotWindowViews() {
    SetPlotWindowViewHook([](int32_t number) {
        // The cast gives null when no window of that kind exists or it is not a PlotForm, and the
        // change is then simply not shown.
        if (auto* form = dynamic_cast<PlotForm*>(WindowOfKind(PlotWindowKind(number)))) form->FollowModel();
    });
}

}  // namespace qel
