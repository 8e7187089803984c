/*
 * Lays a mouse-transparent widget over a diagram canvas and connects the canvas to the editing
 * object that decides what each press, move and key does. An event filter on the canvas turns Qt
 * events into calls on that object, which answers through a set of callbacks for dialogs, repaints
 * and commits. The tool bar sends its own mouse events to its parent and starts drawing, text or
 * button commands. After a change, Sync brings the bar, the in-place editor and the drop-downs in
 * line with edit or run mode, and the overlay paints handles, frames and hints over the diagram.
 */
#include "diagram/ui/DiagramEditHost.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "diagram/ui/DiagTextDlg.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/ui/DiagramScrollArea.h"
#include "diagram/view/DiagramButtons.h"
#include "diagram/view/DiagramOutput.h"
#include "diagram/view/DiagramTextDialogModel.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "plots/ui/AllignDlg.h"
#include "plots/ui/PlotObjectDlgs.h"
#include "windows/ChildWindowCommands.h"

namespace qel {

namespace {

// Name becomes the Qt object name, and the host finds the button by that same string to connect or
// enable it, so a change here must be made in the lookups too. Label is read as UTF-8.
struct ToolButtonRow {
    const char* Name;
    const char* Label;
    const char* Hint;
};

// The tool bar's buttons with their hints; the last seven make the window's buttons.
const ToolButtonRow kToolButtons[] = {
    {"TextButton", "T", "Add text"},
    {"lineButton", "/", "Add line"},
    {"BoxButton", "\u25A1", "Add rectangle "},
    {"CircleButton", "\u25CB", "Add ellipse"},
    {"AlignButton", "\u2261", "Align"},
    {"MakeCalcButton", "Calc", "Show/Hide Calculate Button"},
    {"PlotButton", "Plot", "Add plot access button"},
    {"MakePrintButton", "Print", "Show/Hide Print Button"},
    {"MakeSaveButton", "Save", "Show/Hide Save Inputs Button"},
    {"MakeLoadButton", "Load", "Show/Hide Load Inputs Button"},
    {"AddHelpBtn", "?", "Add Help button"},
    {"QELLink", "Link", "Add file link button"},
};

diagram::TDiagramKeys KeysOf(Qt::KeyboardModifiers m) { return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0}; }

uint32_t Now() { return platform::Ticks().TickCount(); }

// The converted value is split as red, green, blue from the high byte down: 0xFF8000 gives red
// 255, green 128, blue 0.
QColor ColorOf(int32_t value) {
    const uint32_t rgb = ColorValueToRGB(value);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Corners may come in either order, as when a frame is pulled up or to the left: Left 30 and Right
// 10 give a rectangle from 10 to 30. QRect counts both corner points, so that one is 21 wide.
QRect RectOf(const TIntRect& r) {
    return QRect(QPoint(std::min(r.Left, r.Right), std::min(r.Top, r.Bottom)),
                 QPoint(std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)));
}

}  // namespace

// The parent must not be null, because the mouse handlers pass their events to it.
DiagramToolBar::DiagramToolBar(QWidget* parent) : QFrame(parent) {
    setObjectName("ToolBar");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 2, 2, 2);
    row->setSpacing(1);
    for (const ToolButtonRow& b : kToolButtons) {
        auto* button = new QToolButton(this);
        button->setObjectName(b.Name);
        button->setText(QString::fromUtf8(b.Label));
        button->setToolTip(b.Hint);
        button->setAutoRaise(true);
        row->addWidget(button);
    }
    auto* close = new QToolButton(this);
    close->setObjectName("CloseToolBar");
    close->setText(QString::fromUtf8("\u00D7"));
    close->setAutoRaise(true);
    row->addWidget(close);
    row->addStretch();  // the buttons keep their size in a strip across the window
    // The lookup goes by object name, so it works only after the loop has made the buttons. Align
    // stays off until the host finds that the selection allows it.
    Button("AlignButton")->setEnabled(false);
    // The host reads the bar's width and height even while the bar is hidden, so it needs its
    // laid-out size from the start.
    adjustSize();
}

// Gives null when no child carries the name. The close button, which is not in the table, is found
// the same way.
QToolButton* DiagramToolBar::Button(const char* name) const { return findChild<QToolButton*>(name); }

// Sends the event on to the parent with the position in the parent's coordinates. The type is
// copied from the event, which is why the move and release handlers can simply call this one.
void DiagramToolBar::mousePressEvent(QMouseEvent* event) {
    QMouseEvent mapped(event->type(), mapToParent(event->position()), event->globalPosition(), event->button(),
                       event->buttons(), event->modifiers());
    // With the canvas as parent, the event meets the host's event filter there and is handled like
    // a press on the diagram itself. sendEvent returns only after delivery, so an event on the
    // stack will do.
    QCoreApplication::sendEvent(parentWidget(), &mapped);
}

void DiagramToolBar::mouseMoveEvent(QMouseEvent* event) { mousePressEvent(event); }

void DiagramToolBar::mouseReleaseEvent(QMouseEvent* event) { mousePressEvent(event); }

DiagramEditHost::DiagramEditHost(DiagramCanvas* canvas)
    : QWidget(canvas), canvas_(canvas), editing_(diagram::Diagram(), canvas->WindowNumber()),
      bar_(new DiagramToolBar(canvas)) {
    // The overlay covers the whole canvas. Without this attribute it would take the mouse events
    // itself and the filter on the canvas would not see them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(canvas->rect());
    canvas->installEventFilter(this);
    // Moves are wanted with no button down as well, so that the cursor can follow what lies under
    // the mouse.
    canvas->setMouseTracking(true);
    bar_->hide();

    diagram::TDiagramEditView view;
    // Both layers are redrawn, since handles and frames are on the overlay and the objects on the
    // canvas. The Align button is set here too, so it keeps up with the selection between calls of
    // Sync.
    view.Repaint = [this] {
        update();
        canvas_->update();
        if (QToolButton* align = bar_->Button("AlignButton")) align->setEnabled(editing_.AlignEnabled());
    };
    view.CommitInputs = [this] { return canvas_->CommitEditor(); };
    view.OpenInput = [this](int32_t item) { canvas_->OpenEditor(item); };
    // Cancel gives no value, while OK on an empty field gives an empty string, so the caller can
    // tell them apart. Text is Windows-1252 on the editing side and is converted both ways here.
    view.AskText = [this](const std::string& caption, const std::string& prompt) -> std::optional<std::string> {
        QInputDialog box(canvas_);
        box.setWindowTitle(platform::FromWindows1252(caption));
        box.setLabelText(platform::FromWindows1252(prompt));
        box.setTextEchoMode(QLineEdit::Normal);
        // Asked while the diagram is edited (a hot area's name): F1 opens that page.
        SetHelpTopic(&box, HelpTopic::DiagramEditing);
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return platform::ToWindows1252(box.textValue());
    };
    // The item is either one text or the marker for the whole selection. For the marker, -1 is
    // passed as the item and the first selected text goes in the next argument. The selection is
    // dropped however the dialog ended.
    view.TextDialog = [this](int32_t item) {
        const bool several = item == diagram::TextDialogOnSelection;
        RunDiagramTextDialog(canvas_, editing_.Window(), several ? -1 : item, several ? editing_.FirstSelectedText() : -1,
                             canvas_->ClientSize().width(), canvas_->ClientSize().height());
        editing_.UnselectAll();
        canvas_->Sync();
    };
    view.ObjectDialog = [this](bool line) {
        if (line) RunDiagramLineDialog(canvas_, diagram::Diagram().Objects, editing_.Window());
        else RunDiagramBoxDialog(canvas_, diagram::Diagram().Objects, editing_.Window());
        canvas_->Sync();
    };
    view.AlignDialog = [this](int32_t n, int32_t& h, int32_t& v) { return RunAlignmentDialog(canvas_, n, h, v); };
    view.ShowChildWindow = [](int32_t area) {
        if (diagram::DiagramButtonHooks.ShowWindow) diagram::DiagramButtonHooks.ShowWindow(area);
    };
    view.ModifyHotAreaDlg = [this](int32_t area) {
        if (RunHotAreaDialog(canvas_, area)) canvas_->Sync();
    };
    // The Ctrl key is read at the moment of the call, and the canvas is synced only when the fit
    // reports true.
    view.FitToScreen = [this] {
        if (diagram::FitWindowToScreen(diagram::Diagram(), editing_.Window(), canvas_->ClientSize().width(), canvas_->ClientSize().height(),
                                       platform::Keys().IsKeyDown(platform::Key::Ctrl)))
            canvas_->Sync();
    };
    // The search climbs from the canvas through its parents and stops at the first that offers the
    // commands and can cut now. One that offers them but cannot cut is passed over.
    view.Cut = [this] {
        // The window's Cut when it has one, else the selection simply goes.
        for (QWidget* w = canvas_; w; w = w->parentWidget())
            if (auto* commands = dynamic_cast<ChildWindowCommands*>(w); commands && commands->CanCut()) {
                commands->Cut();
                canvas_->Sync();
                // Leaving here keeps the deletion below from running after the window's own Cut.
                return;
            }
        editing_.DeleteSelection();
        canvas_->Sync();
    };
    // Handed over once every callback is filled in. The callbacks capture this host, so they may
    // be called only while it lives.
    editing_.SetView(view);

    connect(bar_->Button("TextButton"), &QToolButton::clicked, this, &DiagramEditHost::AddText);
    // The cursor is otherwise refreshed only by mouse events on the canvas, so it is set here to
    // show the drawing state at once. The next two buttons do the same.
    connect(bar_->Button("lineButton"), &QToolButton::clicked, this, [this] { editing_.BeginObject(DrawLine); ShowCursor(); });
    connect(bar_->Button("BoxButton"), &QToolButton::clicked, this, [this] { editing_.BeginObject(DrawRectangle); ShowCursor(); });
    connect(bar_->Button("CircleButton"), &QToolButton::clicked, this, [this] { editing_.BeginObject(DrawEllipse); ShowCursor(); });
    connect(bar_->Button("AlignButton"), &QToolButton::clicked, this, [this] { editing_.Align(); });
    connect(bar_->findChild<QToolButton*>("CloseToolBar"), &QToolButton::clicked, this, &DiagramEditHost::ToggleToolBar);
    // The window's buttons, each made or shown by its own command.
    const auto command = [this](const char* name, std::function<void(QWidget*, int32_t)> run) {
        // The function is captured by value because the connection outlives this call. The sync
        // afterwards shows whatever the command changed in the window's buttons.
        connect(bar_->Button(name), &QToolButton::clicked, this, [this, run] {
            run(canvas_, editing_.Window());
            canvas_->Sync();
        });
    };
    command("MakeCalcButton", MakeCalcButtonClick);
    command("PlotButton", PlotButtonClick);
    command("MakePrintButton", MakePrintButtonClick);
    command("MakeSaveButton", MakeSaveButtonClick);
    command("MakeLoadButton", MakeLoadButtonClick);
    command("AddHelpBtn", AddHelpBtnClick);
    command("QELLink", QELLinkClick);
}

// Size, scroll position and bar size are handed over first, so that the toggle works with the
// present geometry rather than that of the last event.
void DiagramEditHost::ToggleToolBar() {
    editing_.SetClientSize(canvas_->ClientSize().width(), canvas_->ClientSize().height());
    editing_.SetViewOrigin(canvas_->ViewRect().left(), canvas_->ViewRect().top());
    editing_.SetToolBarSize(bar_->width(), bar_->height());
    // Only the way into edit mode commits the value being typed. If the commit is refused, the
    // mode stays as it was and the user can correct the value.
    if (!editing_.EditMode() && !canvas_->CommitEditor()) return;
    editing_.ToggleToolBar();
    canvas_->Sync();
}

// Can be called at any time: it reads the mode from the editing object and sets each widget from
// it, without changing the mode. If the window has no model entry and no scroll area, the bar
// keeps its position.
void DiagramEditHost::Sync() {
    const diagram::TDiagramWindow* w = diagram::Diagram().Window(editing_.Window());
    const bool edit = editing_.EditMode();
    // In a window the bar stands in a strip above the diagram, where it hides none of
    // it; a canvas on its own keeps the bar where the diagram places it.
    DiagramScrollArea* area = nullptr;
    // The nearest scroll area above the canvas wins, and the search ends there.
    for (QWidget* up = canvas_->parentWidget(); up && !area; up = up->parentWidget())
        area = dynamic_cast<DiagramScrollArea*>(up);
    if (area) area->SetToolStrip(edit ? bar_ : nullptr);
    else if (w) bar_->move(w->ToolBar.Bounds.Left, w->ToolBar.Bounds.Top);
    bar_->setVisible(edit);
    if (edit) {
        bar_->raise();
        canvas_->Editor()->hide();
    }
    // The in-place editor and the drop-downs work in run mode only.
    canvas_->Editor()->setEnabled(!edit);
    for (QComboBox* box : canvas_->DropDowns()) box->setEnabled(!edit);
    // A bar in its strip takes no presses on the diagram.
    if (area) editing_.SetToolBarSize(0, 0);
    else editing_.SetToolBarSize(bar_->width(), bar_->height());
    if (QToolButton* align = bar_->Button("AlignButton")) align->setEnabled(edit && editing_.AlignEnabled());
    // Save and Load buttons belong to the main window only.
    for (const char* name : {"MakeSaveButton", "MakeLoadButton"}) bar_->Button(name)->setEnabled(editing_.Window() == 0);
    // The order matters: the overlay goes above the canvas's other children first, then the bar,
    // so that the overlay's painting does not cover the bar.
    raise();
    bar_->raise();
    update();
}

// Compiles the equations before the dialog opens, and opens it only if that gave no error. The
// button is held down for the whole run.
void DiagramEditHost::AddText() {
    QToolButton* button = bar_->Button("TextButton");
    button->setDown(true);
    // Cleared first, so that the test after the compile sees only an error from this compile.
    ErrorCode = 0;
    // Kept across the compile and the dialog and put back at the end, so adding a text leaves the
    // flag as it found it, also when the compile fails.
    const uint8_t solved = SolutionAvailable;
    EnsureEquationsCompiled(EquationWindow().Text(), 1);
    if (ErrorCode == 0) {
        // The new text goes where the user last clicked on empty ground, if so.
        if (const std::optional<TPoint> place = editing_.TakeTextPlace()) diagram::PlaceNextDiagramText(editing_.Window(), *place);
        editing_.UnselectAll();
        if (RunDiagramTextDialog(canvas_, editing_.Window(), -1, -1, canvas_->ClientSize().width(), canvas_->ClientSize().height())) {
            if (QWidget* top = canvas_->window()) top->raise();
        }
    }
    ErrorCode = 0;
    SolutionAvailable = solved;
    button->setDown(false);
    canvas_->Sync();
}

// Must be called after each step that may change the editing state. States without a shape of
// their own go back to the cursor the canvas inherits.
void DiagramEditHost::ShowCursor() {
    switch (editing_.Cursor()) {
        case diagram::DiagramCursor::Drag: canvas_->setCursor(Qt::ClosedHandCursor); break;
        case diagram::DiagramCursor::MultiDrag: canvas_->setCursor(Qt::DragMoveCursor); break;
        case diagram::DiagramCursor::SizeAll: canvas_->setCursor(Qt::SizeAllCursor); break;
        case diagram::DiagramCursor::SizeWE: canvas_->setCursor(Qt::SizeHorCursor); break;
        case diagram::DiagramCursor::SizeNS: canvas_->setCursor(Qt::SizeVerCursor); break;
        case diagram::DiagramCursor::Hand: canvas_->setCursor(Qt::PointingHandCursor); break;
        case diagram::DiagramCursor::Cross: canvas_->setCursor(Qt::CrossCursor); break;
        default: canvas_->unsetCursor(); break;
    }
}

// Only for the four mouse event types, since the event is cast without a check. Presses count for
// the left and right buttons, releases for the left alone; the cursor and the overlay are
// refreshed in every case.
void DiagramEditHost::Forward(QEvent* event) {
    auto* m = static_cast<QMouseEvent*>(event);
    const QPoint q = m->position().toPoint();
    const TPoint p{q.x(), q.y()};
    const diagram::TDiagramKeys keys = KeysOf(m->modifiers());
    editing_.SetClientSize(canvas_->ClientSize().width(), canvas_->ClientSize().height());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton || m->button() == Qt::RightButton)
                editing_.Press(p, m->button() == Qt::RightButton, keys, Now());
            break;
        case QEvent::MouseButtonDblClick:
            // The double click, then the press that comes with it.
            if (m->button() != Qt::LeftButton) break;
            editing_.DoubleClick(keys);
            // Qt sends a double click in place of the second press, so that press is made up here;
            // the release that follows then has its partner.
            editing_.Press(p, false, keys, Now());
            break;
        case QEvent::MouseMove: editing_.Move(p, keys, Now()); break;
        case QEvent::MouseButtonRelease:
            if (m->button() == Qt::LeftButton) editing_.Release(p, keys);
            break;
        default: break;
    }
    ShowCursor();
    update();
}

// Returning true ends the event here, and false lets the canvas have it too.
bool DiagramEditHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched != canvas_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::Resize:
            // The overlay is not in a layout, so it has to follow the canvas's size by hand.
            setGeometry(canvas_->rect());
            editing_.SetClientSize(canvas_->ClientSize().width(), canvas_->ClientSize().height());
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            Forward(event);
            // Mouse events stop here in run mode as well as in edit mode, so the canvas's own
            // mouse handlers do not get them.
            return true;
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            // Keys outside the list are still passed on as Other, together with Shift and Ctrl.
            // The canvas gets the key only when the editing object did not use it.
            diagram::DiagramKey key = diagram::DiagramKey::Other;
            switch (k->key()) {
                case Qt::Key_Left: key = diagram::DiagramKey::Left; break;
                case Qt::Key_Up: key = diagram::DiagramKey::Up; break;
                case Qt::Key_Right: key = diagram::DiagramKey::Right; break;
                case Qt::Key_Down: key = diagram::DiagramKey::Down; break;
                case Qt::Key_Delete: key = diagram::DiagramKey::Delete; break;
                case Qt::Key_Escape: key = diagram::DiagramKey::Escape; break;
                default: break;
            }
            const bool used = editing_.KeyDown(key, KeysOf(k->modifiers()));
            if (used) canvas_->Sync();
            return used;
        }
        case QEvent::KeyRelease:
            editing_.KeyUp(KeysOf(static_cast<QKeyEvent*>(event)->modifiers()));
            return false;
        default: return false;
    }
}

void DiagramEditHost::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const diagram::TDiagramModel& d = diagram::Diagram();
    const int32_t window = editing_.Window();
    if (editing_.EditMode()) {
        // The grab squares of the selected objects.
        p.setPen(Qt::black);
        p.setBrush(Qt::black);
        // An all-zero handle is skipped as unused. Right and Bottom lie just outside the square,
        // hence the minus one: Left 10 and Right 16 give corners at 10 and 15.
        for (const TDrawObject& o : d.Objects) {
            if (o.DiagramWindow != window || !o.Selected) continue;
            for (const TSmallRect& h : o.Handles)
                if (!(h == TSmallRect{})) p.drawRect(QRect(QPoint(h.Left, h.Top), QPoint(h.Right - 1, h.Bottom - 1)));
        }
    }
    // Drops the black fill of the handles, which would otherwise fill the frames below.
    p.setBrush(Qt::NoBrush);
    if (editing_.HotAreasShown())
        for (const diagram::THotArea& a : d.HotAreas) {
            if (a.HostWindow != window) continue;
            p.setPen(QPen(a.Enabled ? Qt::blue : Qt::gray, 1, Qt::DashLine));
            p.drawRect(RectOf(a.Bounds));
        }
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    if (editing_.BandShown()) p.drawRect(RectOf(editing_.Band()));
    if (editing_.PictureFrameShown()) {
        // Works on a copy and adds the shift to both corners, so the frame moves with the drag
        // while its size and the stored box stay the same.
        TIntRect r = editing_.PictureBox();
        const TPoint s = editing_.PictureShift();
        p.drawRect(RectOf({r.Left + s.X, r.Top + s.Y, r.Right + s.X, r.Bottom + s.Y}));
    }
    // The object being drawn is shown dotted in its own line colour. A line keeps its two end
    // points as they are, because sorting them as RectOf does could flip its slope.
    if (editing_.RubberObjectShown()) {
        const TDrawObject& o = editing_.RubberObject();
        p.setPen(QPen(ColorOf(o.LineColor), 1, Qt::DotLine));
        const TSmallRect& b = o.Bounds;
        if (o.Kind == DrawLine) p.drawLine(b.Left, b.Top, b.Right, b.Bottom);
        else if (o.Kind == DrawEllipse) p.drawEllipse(RectOf(SmallRectToRect(b)));
        else p.drawRect(RectOf(SmallRectToRect(b)));
    }
    if (!editing_.Hint().empty()) {
        const QString hint = platform::FromWindows1252(editing_.Hint());
        const QRect box = p.fontMetrics().boundingRect(hint).adjusted(-3, -2, 3, 2);
        // Puts the lower left corner of the hint at HintAt. With a box whose left is -3 and bottom
        // 5, and HintAt at 100, 50, the shift is 103 and 45, which brings left to 100 and bottom
        // to 50.
        const QRect at = box.translated(editing_.HintAt().X - box.left(), editing_.HintAt().Y - box.bottom());
        p.fillRect(at, QColor(255, 255, 225));
        p.setPen(Qt::black);
        p.drawRect(at);
        p.drawText(at, Qt::AlignCenter, hint);
    }
}

}  // namespace qel
