/*
 * Puts a diagram's buttons on screen and carries out what the user does with them.
 * DiagramButtonWidgets::Sync builds push buttons from the shared diagram model; in run mode a
 * click goes to the action of the model's button, and in edit mode the event filter turns presses
 * and keys into moves and setup dialogs. Edits go to the model first and then through Changed(),
 * which marks the document unsaved and refreshes the windows, so widgets and references from
 * before an edit must be looked up again. The code also creates, shows, prints and forgets the
 * child windows, which are numbered from 1 by hot area, with 0 for the main window.
 * InstallDiagramButtonWindows must run first, as it sets the main form and the hooks through which
 * these actions are reached.
 */
#include "diagram/ui/DiagramButtonsUi.h"

#include "core/base/ProgramHooks.h"
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <map>
#include "core/base/ModelEvents.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/ui/DiagramButtonDlgs.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/ui/DiagramEditHost.h"
#include "diagram/view/ButtonPlacement.h"
#include "diagram/view/DiagramButtons.h"
#include "diagram/view/DiagramEditing.h"
#include "diagram/view/DiagramOutput.h"
#include "diagram/view/SetupTarget.h"
#include "platform/Platform.h"
#include "platform/PrintDevice.h"
#include "platform/ProgramLauncher.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/TextCodec.h"
#include "windows/print/PrintJob.h"

namespace qel {

namespace {

diagram::TDiagramModel& Model() { return diagram::Diagram(); }

// Negative, so they cannot collide with the other kinds, which are indexes into the model's
// Buttons list.
constexpr int KindHelp = -1, KindSave = -2, KindLoad = -3;

// Guarded pointers: a form destroyed by Qt reads as null here and in the map of children, so users
// test the pointer before following it.
QPointer<DiagramForm> mainForm;
constexpr int32_t SmallestKeptPlace = 50;
// The key is the hot area's number, counted from 1: child n shows HotAreas[n - 1]. An entry may
// hold null after its form is destroyed, and ShowWindow then makes a new one.
std::map<int32_t, QPointer<DiagramForm>> children;
std::function<std::string()> documentTitle;
// Registers the slot during static initialization. Within one source file that runs from top to
// bottom, so documentTitle has to stay defined above this line.
const bool documentTitleRegistered = [] {
    RegisterDesktopHookSlot("DiagramDocumentTitle", documentTitle);
    return true;
}();
// A program link asks once per document before it starts anything.
bool programsAllowed = false;

// Permission to start programs belongs to one document, so the next document has to ask again.
void ForgetAllowedPrograms(const TModelEventArgs&) { programsAllowed = false; }

// Decides between the two meanings of a mouse press on a button. A window is in edit mode while
// its tool bar is shown, but a distributable program is not, whatever the tool bar flag says. An
// unknown window counts as run mode.
bool EditMode(int32_t window) {
    const diagram::TDiagramWindow* w = Model().Window(window);
    return w && w->ToolBar.Visible && !Distributable;
}

// Call this after the model holds the edit. The refresh can replace the button widgets, which is
// why Drag and Nudge look their button up again before giving it the focus.
void Changed() {
    DocumentSaved = 0;
    diagram::RepaintDiagramWindows();
    for (auto& [n, child] : children)
        if (child) child->Canvas()->Sync();
}

QString Q(const std::string& s) { return platform::FromWindows1252(s); }

// The client area of a diagram window's canvas, and the part of the diagram in view.
QSize ClientOf(QWidget* w) {
    // A widget that is not a canvas gives its whole size, and a null one gives 400 by 300.
    if (auto* canvas = qobject_cast<DiagramCanvas*>(w)) return canvas->ClientSize();
    return w ? w->size() : QSize(400, 300);
}

TIntRect ViewOf(QWidget* w) {
    const QRect r = qobject_cast<DiagramCanvas*>(w) ? static_cast<DiagramCanvas*>(w)->ViewRect()
                                                    : QRect(QPoint(0, 0), ClientOf(w));
    // The right and bottom edges lie just past the last pixel. QRect::right() would be one less:
    // with left 10 and width 100 this gives 110, not 109.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// The tool bar's rectangle while it is shown: new buttons keep out from under it.
std::optional<TIntRect> ToolBarOf(QWidget* w) {
    auto* canvas = qobject_cast<DiagramCanvas*>(w);
    if (!canvas || !canvas->EditHost() || !canvas->EditHost()->EditMode()) return std::nullopt;
    // A bar in the strip above the diagram covers none of it.
    if (canvas->EditHost()->ToolBar()->parentWidget() != canvas) return std::nullopt;
    // The canvas is the bar's parent at this point, so this geometry is relative to the canvas.
    const QRect r = canvas->EditHost()->ToolBar()->geometry();
    return TIntRect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

// A form button just shown that never had a place gets a free one.
void PlaceIfNew(QWidget* parent, int32_t window, diagram::TFormButton& b, bool glyphEmpty) {
    diagram::PlaceFormButtonIfNew(Model(), window, b, diagram::SizeButtonCaption(b.Caption, glyphEmpty, DiagramCaptionWidth),
                                  ViewOf(parent), ToolBarOf(parent));
}

// Works on the last list entry, so call it straight after a button has been appended. The test for
// an empty list keeps size() - 1 from wrapping round to a huge index.
void PlaceLastButton(QWidget* parent) {
    if (!Model().Buttons.empty()) diagram::PlaceListedButton(Model(), Model().Buttons.size() - 1, ViewOf(parent), ToolBarOf(parent));
}

// Cancel gives nullopt, which keeps it distinct from a caption the user has deliberately emptied.
std::optional<std::string> AskCaption(QWidget* parent, int32_t titleId, const std::string& current) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent, Q(LoadMessageText(titleId)), Q(LoadMessageText(MsgButtonCaptionPrompt)),
                                                 QLineEdit::Normal, Q(current), &ok);
    if (!ok) return std::nullopt;
    return platform::ToWindows1252(answer);
}

// Waits for a started program, checking once a second; the user may stop waiting.
void WaitForProgram(int64_t id, const std::string& line) {
    // A program that has already ended needs no dialog.
    if (!platform::ProgramRunning(id)) return;
    QDialog wait(mainForm);
    wait.setWindowTitle("Qel");
    auto* layout = new QVBoxLayout(&wait);
    SetMessageParam(1, line);
    layout->addWidget(new QLabel(Q(LoadMessageText(MsgWaitingForProgram)), &wait));
    auto* stop = new QPushButton("Stop Waiting", &wait);
    stop->setObjectName("StopWaiting");
    layout->addWidget(stop);
    QObject::connect(stop, &QPushButton::clicked, &wait, &QDialog::reject);
    QTimer poll;
    // The dialog closes itself as accepted once the program is seen to have ended, which can be up
    // to about a second late.
    QObject::connect(&poll, &QTimer::timeout, &wait, [&wait, id] {
        if (!platform::ProgramRunning(id)) wait.accept();
    });
    poll.start(1000);
    // Any other ending, by the button or by closing the dialog, means the user stopped waiting
    // while the program may still run, so its id is released.
    if (wait.exec() != QDialog::Accepted) platform::ReleaseProgram(id);
}

// Returns false when the user refuses or the program cannot start, and true once it has started
// and the wait is over, even if the user cut the wait short. The exit status of the program plays
// no part.
bool RunProgram(const std::vector<std::string>& words, const std::string& line) {
    if (!programsAllowed && !AutomationRun) {
        SetMessageParam(1, line);
        if (ShowMessageDialog(LoadMessageText(MsgConfirmStartProgram), mkWarningYesNo, false) != platform::mrYes)
            return false;
        // Set after a yes, so a refusal leads to the same question at the next link. An automation
        // run skips the question without setting this flag.
        programsAllowed = true;
    }
    const platform::StartedProgram started = platform::StartProgram(words);
    if (started.Id < 0) {
        // A missing file uses the command line as the first parameter, other failures use the
        // error number: error 13 gives "13" as parameter 1 and the line as parameter 2.
        SetMessageParam(1, started.Missing ? line : std::to_string(started.Error));
        SetMessageParam(2, line);
        ShowMessageDialog(LoadMessageText(started.Missing ? ErrFileNotFound : ErrProgramStart), mkError, true);
        return false;
    }
    WaitForProgram(started.Id, line);
    return true;
}

DiagramForm* FormOf(int32_t window) { return window == 0 ? mainForm.data() : DiagramChildWindow(window); }

// Window 0 goes through a hook because the main form is not one of the children. Other numbers
// must name a hot area; anything else is ignored.
void ShowWindow(int32_t n) {
    if (!mainForm) return;
    if (n == 0) {
        if (diagram::DiagramWindowHooks.BringToFront) diagram::DiagramWindowHooks.BringToFront();
        return;
    }
    if (n < 1 || n > static_cast<int32_t>(Model().HotAreas.size())) return;
    // Indexing adds an empty entry for a window not shown before. The reference stays good while
    // the form is created, as std::map does not move its elements.
    QPointer<DiagramForm>& child = children[n];
    if (!child) {
        child = new DiagramForm(nullptr, n);
        if (QMdiArea* area = mainForm->mdiArea()) area->addSubWindow(child);
        // A window first shown comes up where its document keeps it (left, top,
        // width and height); a place this small was never kept.
        const TIntRect& place = Model().HotAreas[static_cast<std::size_t>(n - 1)].Window.Place;
        // Both sizes must exceed 50. A place of 10, 20, 300, 200 puts the window at (10, 20), 300
        // wide and 200 high, while one of 0, 0, 50, 400 fails on its width and leaves the geometry
        // alone.
        if (place.Right > SmallestKeptPlace && place.Bottom > SmallestKeptPlace)
            child->setGeometry(place.Left, place.Top, place.Right, place.Bottom);
    }
    // Done at each showing, not just on creation, so a hidden window whose hot area was renamed or
    // edited comes back up to date.
    child->setWindowTitle(Q(Model().HotAreas[static_cast<std::size_t>(n - 1)].Name));
    child->Canvas()->Sync();
    child->show();
    if (QMdiArea* area = child->mdiArea()) area->setActiveSubWindow(child);
    child->raise();
}

// The form is hidden and stays in the map, so showing it again reuses it with the geometry it had.
void HideWindow(int32_t n) {
    if (DiagramForm* f = FormOf(n)) f->hide();
}

// Printing stays 1 for the length of the job and must return to 0 on each path after it is set,
// including when no device opens or the job does not begin. The early return for a missing printer
// list or form therefore comes before the flag is set.
void PrintWindow(int32_t window) {
    platform::Printers* printers = platform::CurrentPrinters();
    DiagramForm* form = FormOf(window);
    if (!printers || !form) return;
    Printing = 1;
    std::unique_ptr<platform::PrintDevice> device = printers->OpenDevice({});
    const std::string file = documentTitle ? documentTitle() : std::string();
    // Declared after the device, so it is destroyed first and the device outlives the job that
    // prints on it.
    TPrintJob job;
    job.PrintDocumentFile = file;
    if (device && job.BeginPrintJob(*device, file.empty() ? "(Untitled)" : file, 1)) {
        job.AdvancePrintLines(1);
        diagram::PrintDiagramWindow(job, Model(), window, form->Canvas()->ClientSize().width(),
                                    form->Canvas()->ClientSize().height());
        job.EndPrintJob();
    }
    Printing = 0;
    // Repaints the canvas now that the flag is clear.
    form->Canvas()->update();
}

}  // namespace

// Measures with the same font, pixel size and weight that Sync gives its buttons. Change the two
// together, or captions will no longer fit the widths computed for them.
int32_t DiagramCaptionWidth(const std::string& text) {
    QFont font("MS Sans Serif");
    font.setPixelSize(11);
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(Q(text));
}

void SetButtonGlyph(QPushButton* button, diagram::TButtonGlyph glyph) {
    if (glyph == diagram::TButtonGlyph::None) {
        button->setIcon(QIcon());
        return;
    }
    QPixmap picture(diagram::ButtonGlyphSide, diagram::ButtonGlyphSide);
    // The transparent ground lets the button's own face show around the drawing.
    picture.fill(Qt::transparent);
    {
        // The inner block destroys the painter before the pixmap is used, since a pixmap should
        // not be copied into an icon while it is still being painted on.
        QPainter painter(&picture);
        platform::QtDrawingSurface surface(painter);
        diagram::DrawButtonGlyph(surface, glyph, 0, 0);
    }
    button->setIcon(QIcon(picture));
    button->setIconSize(picture.size());
}

// Being a child of the canvas, this object is deleted together with it.
DiagramButtonWidgets::DiagramButtonWidgets(QWidget* canvas, int32_t window)
    : QObject(canvas), canvas_(canvas), window_(window) {}

// Throws away the present buttons and builds new ones from the model, for this window alone.
// Button pointers kept from before the call are stale afterwards; WidgetOf finds the new widget
// for the same model button.
void DiagramButtonWidgets::Sync() {
    for (QPushButton* b : buttons_) {
        // Sync can be reached from an event of one of these very buttons, so they are hidden now
        // and deleted once control is back in the event loop. Deleting them here could destroy a
        // button that is still handling its event.
        b->hide();
        b->deleteLater();
    }
    buttons_.clear();
    kinds_.clear();
    diagram::TDiagramModel& d = Model();
    const diagram::TDiagramWindow* w = d.Window(window_);
    if (!w) return;
    const bool edit = EditMode(window_);
    auto add = [&](const TSmallRect& r, const std::string& caption, int kind, bool enabled, diagram::TButtonGlyph picture) {
        const bool glyph = picture != diagram::TButtonGlyph::None;
        auto* b = new QPushButton(Q(caption), canvas_);
        SetButtonGlyph(b, picture);
        QFont font("MS Sans Serif");
        font.setPixelSize(11);
        font.setBold(true);
        b->setFont(font);
        // Bounds without width or height stand for a button not yet sized. Left 40 and Right 40
        // takes the width measured from the caption, while Left 40 and Right 50 gives 10, which
        // setGeometry raises to the minimum of 20.
        const int width = r.Right > r.Left ? r.Right - r.Left
                                           : diagram::SizeButtonCaption(caption, !glyph, DiagramCaptionWidth);
        const int height = r.Bottom > r.Top ? r.Bottom - r.Top : diagram::ButtonHeight;
        b->setGeometry(r.Left, r.Top, std::max(width, 20), height);
        // In edit mode a button is enabled whatever run mode would say, because a disabled widget
        // cannot take the focus that the arrow keys need.
        b->setEnabled(edit || enabled);
        b->setAutoDefault(true);  // Enter on the focused button presses it in run mode
        b->installEventFilter(this);
        b->show();
        // The two lists run in parallel: kinds_[k] belongs to buttons_[k]. They must be filled and
        // cleared together.
        buttons_.push_back(b);
        kinds_.push_back(kind);
        // The handler keeps the kind, not a pointer into the model, and looks the window and
        // button up at each click. In edit mode a click does nothing, as presses there serve for
        // moving and setting up.
        connect(b, &QPushButton::clicked, this, [this, kind] {
            if (EditMode(window_)) return;
            diagram::TDiagramModel& m = Model();
            const diagram::TDiagramWindow* own = m.Window(window_);
            if (!own) return;
            if (kind == KindHelp) {
                diagram::PressHelp(*own, window_ == 0 ? "Diagram Window" : m.HotAreas[static_cast<std::size_t>(window_ - 1)].Name);
            } else if (kind == KindSave) {
                if (diagram::DiagramButtonHooks.SaveInputs) diagram::DiagramButtonHooks.SaveInputs();
            } else if (kind == KindLoad) {
                if (diagram::DiagramButtonHooks.LoadInputs) diagram::DiagramButtonHooks.LoadInputs();
            } else if (kind >= 0 && static_cast<std::size_t>(kind) < m.Buttons.size()) {
                // A copy, so the button's data stays whole even if the action it starts changes or
                // replaces the list.
                const diagram::TPlotButton button = m.Buttons[static_cast<std::size_t>(kind)];
                if (button.ButtonKind == diagram::ButtonPlot) diagram::PressPlotButton(m, button);
                else if (button.ButtonKind == diagram::ButtonLink) diagram::PressLinkButton(m, button);
                else if (diagram::DiagramButtonHooks.PrintWindow) diagram::DiagramButtonHooks.PrintWindow(window_);
            }
        });
    };
    // Saving inputs needs both a solution and at least one input, loading needs just an input, and
    // help needs neither.
    const bool solved = SolutionAvailable != 0, input = d.HasInput();
    if (w->Help.Visible) add(w->Help.Bounds, w->Help.Caption, KindHelp, true, diagram::HelpGlyph(w->Help));
    if (window_ == 0 && d.Save.Visible)
        add(d.Save.Bounds, d.Save.Caption, KindSave, solved && input, diagram::TButtonGlyph::None);
    if (window_ == 0 && d.Load.Visible) add(d.Load.Bounds, d.Load.Caption, KindLoad, input, diagram::TButtonGlyph::None);
    // The kind is the position in the whole list, not among the buttons shown. If button 0 belongs
    // to window 0 and button 1 to window 2, window 2 shows one button, of kind 1.
    for (std::size_t i = 0; i < d.Buttons.size(); ++i) {
        const diagram::TPlotButton& b = d.Buttons[i];
        if (b.WindowNumber != window_ || !b.Visible) continue;
        // A macro link waits for a solution; other listed buttons can be pressed at any time.
        const bool macro = b.ButtonKind == diagram::ButtonLink && b.LinkKind == diagram::LinkMacro;
        add(b.Bounds, b.Caption, static_cast<int>(i), !macro || solved, diagram::ButtonGlyph(b));
    }
}

// The Calculate button is made by the caller and is not part of buttons_, so Sync does not replace
// it. Watching it through the same filter lets it be dragged, nudged and set up like the others.
void DiagramButtonWidgets::WatchCalculate(QPushButton* calculate) {
    calculate_ = calculate;
    calculate->setAutoDefault(true);  // Enter on the focused button presses it
    calculate->installEventFilter(this);
}

// Handles a left-button drag from press to release, and returns true for events the button itself
// must not see. A press that is not the start of a drag returns false, leaving right clicks to
// eventFilter.
bool DiagramButtonWidgets::Drag(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // Screen coordinates, because the button moves under the pointer and positions relative to it
    // would shift with each move.
    const QPoint g = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (mouse->button() != Qt::LeftButton || !EditMode(window_)) return false;
        const std::optional<diagram::TButtonRef> ref = RefOf(watched);
        if (!ref) return false;
        // A press on a button ends the window's selection.
        if (auto* canvas = qobject_cast<DiagramCanvas*>(canvas_); canvas && canvas->EditHost()) {
            canvas->EditHost()->Editing().UnselectAll();
            canvas->update();
        }
        auto* pressed = static_cast<QPushButton*>(watched);
        // The widget's actual size goes along, since the model's bounds may be empty while Sync
        // has given the widget a measured size.
        if (!drag_.Begin(Model(), window_, *ref, {g.x(), g.y()}, {pressed->width(), pressed->height()})) return false;
        dragged_ = pressed;
        dragged_->setFocus();  // the arrow keys move it further
        return true;
    }
    // Ignores moves and releases that do not belong to a drag begun on this same button, such as
    // the pointer merely passing over it.
    if (!dragged_ || watched != dragged_.data() || !drag_.Active()) return false;
    if (type == QEvent::MouseMove) {
        const TSmallRect r = drag_.Move({g.x(), g.y()});
        dragged_->move(r.Left, r.Top);
        return true;
    }
    // Letting go of another mouse button in mid-drag is swallowed, and the drag goes on.
    if (mouse->button() != Qt::LeftButton) return true;
    // The drag's pointer is cleared and its button noted before End, because Changed() may replace
    // the widget. When End reports a move, the focus goes to the new widget for the same button,
    // so the arrow keys carry on from there.
    dragged_ = nullptr;
    const diagram::TButtonRef ref = drag_.Button();
    if (drag_.End({g.x(), g.y()})) {
        Changed();
        if (QPushButton* again = WidgetOf(ref)) again->setFocus();
    }
    return true;
}

// Translates a widget into the model button it stands for, or nullopt for a widget this object
// does not look after. Calculate is tested first because it is not in buttons_.
std::optional<diagram::TButtonRef> DiagramButtonWidgets::RefOf(QObject* watched) const {
    diagram::TButtonRef ref;
    if (watched && watched == calculate_) {
        ref.Kind = diagram::DraggedButton::Calculate;
        return ref;
    }
    const auto it = std::find(buttons_.begin(), buttons_.end(), watched);
    if (it == buttons_.end()) return std::nullopt;
    const int kind = kinds_[static_cast<std::size_t>(it - buttons_.begin())];
    ref.Kind = kind == KindHelp   ? diagram::DraggedButton::Help
               : kind == KindSave ? diagram::DraggedButton::Save
               : kind == KindLoad ? diagram::DraggedButton::Load
                                  : diagram::DraggedButton::Listed;
    // The index counts just for listed buttons. The fixed ones get 0, so WidgetOf can compare kind
    // and index in the same way for all kinds.
    ref.Index = kind >= 0 ? static_cast<std::size_t>(kind) : 0;
    return ref;
}

// The reverse of RefOf, used after a refresh to find the new widget. It gives null when the button
// is no longer shown.
QPushButton* DiagramButtonWidgets::WidgetOf(const diagram::TButtonRef& ref) const {
    if (ref.Kind == diagram::DraggedButton::Calculate) return calculate_;
    for (std::size_t k = 0; k < buttons_.size(); ++k) {
        const std::optional<diagram::TButtonRef> r = RefOf(buttons_[k]);
        if (r && r->Kind == ref.Kind && r->Index == ref.Index) return buttons_[k];
    }
    return nullptr;
}

// Moves the focused button by one pixel, as a whole drag in a single step: it begins at (0, 0) and
// ends at the step, so Right ends at (1, 0).
bool DiagramButtonWidgets::Nudge(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !EditMode(window_)) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const TPoint step = key == Qt::Key_Left    ? TPoint{-1, 0}
                        : key == Qt::Key_Right ? TPoint{1, 0}
                        : key == Qt::Key_Up    ? TPoint{0, -1}
                        : key == Qt::Key_Down  ? TPoint{0, 1}
                                               : TPoint{};
    if (step == TPoint{}) return false;
    const std::optional<diagram::TButtonRef> ref = RefOf(watched);
    if (!ref) return false;
    diagram::TButtonDrag nudge;
    if (nudge.Begin(Model(), window_, *ref, {0, 0}) && nudge.End(step)) {
        Changed();
        if (QPushButton* again = WidgetOf(*ref)) again->setFocus();
    }
    // The key counts as used even when the button did not move; otherwise QPushButton would take
    // the arrow as a wish to move the focus to a neighbouring button.
    return true;
}

// Sees events before the watched buttons do. Drag and Nudge come first, and the right press they
// leave alone opens the setup dialog in edit mode.
bool DiagramButtonWidgets::eventFilter(QObject* watched, QEvent* event) {
    if (Drag(watched, event) || Nudge(watched, event)) return true;
    if (watched == calculate_ && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && EditMode(window_)) {
        CalcButtonSetup(canvas_, window_);
        if (auto* canvas = qobject_cast<DiagramCanvas*>(canvas_)) canvas->Sync();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton &&
        EditMode(window_)) {
        for (std::size_t k = 0; k < buttons_.size(); ++k) {
            if (buttons_[k] != watched) continue;
            // Copied out before a setup dialog runs, since the refresh after an edit can clear
            // kinds_ and buttons_. For the same reason the loop returns as soon as it has handled
            // its button and does not go on to the next.
            const int kind = kinds_[k];
            if (kind == KindHelp) HelpButtonSetup(canvas_, window_);
            else if (kind == KindSave) {
                if (auto a = AskCaption(canvas_, MsgSaveButtonCaption, Model().Save.Caption)) {
                    diagram::ApplySaveCaption(Model(), *a, DiagramCaptionWidth);
                    Changed();
                }
            } else if (kind == KindLoad) {
                if (auto a = AskCaption(canvas_, MsgLoadButtonCaption, Model().Load.Caption)) {
                    diagram::ApplyLoadCaption(Model(), *a, DiagramCaptionWidth);
                    Changed();
                }
            } else {
                PlotOrLinkButtonSetup(canvas_, static_cast<std::size_t>(kind));
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// A number that names no window is ignored.
void PressWindowCalculate(int32_t window) {
    if (const diagram::TDiagramWindow* w = Model().Window(window)) diagram::PressCalculate(*w);
}

// Goes through the list from the end, so where areas overlap the later one wins. The area's number
// is also the number of its child window, so k is passed straight to ShowWindow.
void OpenHotAreaAt(int32_t window, int32_t x, int32_t y) {
    const diagram::TDiagramModel& d = Model();
    for (int32_t k = static_cast<int32_t>(d.HotAreas.size()); k >= 1; --k) {
        const diagram::THotArea& a = d.HotAreas[static_cast<std::size_t>(k - 1)];
        if (a.HostWindow != window || !a.Enabled) continue;
        // The right and bottom edges are outside the area: with Left 10 and Right 20, x from 10 to
        // 19 hits and 20 does not.
        if (x < a.Bounds.Left || x >= a.Bounds.Right || y < a.Bounds.Top || y >= a.Bounds.Bottom) continue;
        if (diagram::DiagramButtonHooks.ShowWindow) diagram::DiagramButtonHooks.ShowWindow(k);
        return;
    }
}

void MakeCalcButtonClick(QWidget* parent, int32_t window) {
    diagram::TDiagramWindow* w = Model().Window(window);
    if (!w) return;
    const bool placed = w->Calculate.Bounds.Right > w->Calculate.Bounds.Left;
    if (!placed && !w->Calculate.Visible) {
        // A hidden button without a width is marked visible just long enough for PlaceIfNew to
        // treat it as newly shown. Visible is then put back, so that ToggleCalcButton starts from
        // the hidden state.
        w->Calculate.Visible = true;
        PlaceIfNew(parent, window, w->Calculate, w->Calculate.GlyphEmpty);
        w->Calculate.Visible = false;
    }
    const TIntRect view = ViewOf(parent);
    diagram::ToggleCalcButton(*w, view.Right, view.Bottom, DiagramCaptionWidth);
    Changed();
}

// The save button exists on the main diagram window alone, as in Sync. It has no picture, so its
// width is measured for the caption only.
void MakeSaveButtonClick(QWidget* parent, int32_t window) {
    if (window != 0) return;
    Model().Save.Visible = !Model().Save.Visible;
    PlaceIfNew(parent, window, Model().Save, true);
    Changed();
}

void MakeLoadButtonClick(QWidget* parent, int32_t window) {
    if (window != 0) return;
    Model().Load.Visible = !Model().Load.Visible;
    PlaceIfNew(parent, window, Model().Load, true);
    Changed();
}

void CalcButtonSetup(QWidget* parent, int32_t window) {
    const diagram::TDiagramWindow* opened = Model().Window(window);
    if (!opened || Distributable) return;
    // The dialog runs an event loop in which the model may change, so the pointer from before it
    // is not used again. This copy supplies the starting values and lets WindowStillAt check that
    // the same window is still there.
    const diagram::TDiagramWindow before = *opened;
    std::string caption = before.Calculate.Caption;
    int16_t action = before.Calculate.Tag;
    // The dialog asks whether to show the bitmap while the model stores whether the glyph is
    // empty, hence the negation.
    bool bitmap = !before.Calculate.GlyphEmpty, skip = before.SecondButtonFlag != 0;
    CalcButtonDlg dialog(caption, action, bitmap, skip, parent);
    const int result = dialog.exec();
    diagram::TDiagramWindow* w = diagram::WindowStillAt(Model(), window, before);
    if (!w) return;
    // Delete just hides the button; its caption and action stay in the model.
    if (result == diagram::CalcDialogDeleted) w->Calculate.Visible = false;
    else if (result == QDialog::Accepted) diagram::ApplyCalcButton(*w, caption, action, bitmap, skip, DiagramCaptionWidth);
    else return;
    Changed();
}

void HelpButtonSetup(QWidget* parent, int32_t window) {
    const diagram::TDiagramWindow* opened = Model().Window(window);
    if (!opened) return;
    const diagram::TDiagramWindow before = *opened;
    std::string caption = before.Help.Caption, file = before.Help.HelpFile;
    bool bitmap = !before.Help.GlyphEmpty;
    HelpButtonInfoDlg dialog(caption, file, bitmap, parent);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    diagram::TDiagramWindow* w = diagram::WindowStillAt(Model(), window, before);
    if (!w) return;
    // Accepted also covers Delete, which arrives here as an empty caption and file name. Cancel is
    // not a plain return: the button is sized again from its stored caption, and Changed() still
    // runs.
    if (accepted) diagram::ApplyHelpButton(*w, caption, file, bitmap, DiagramCaptionWidth);
    else diagram::SizeButton(w->Help.Bounds, w->Help.Caption, w->Help.GlyphEmpty, DiagramCaptionWidth);
    Changed();
}

void AddHelpBtnClick(QWidget* parent, int32_t window) {
    diagram::TDiagramWindow* w = Model().Window(window);
    if (!w) return;
    w->Help.Visible = !w->Help.Visible;
    PlaceIfNew(parent, window, w->Help, w->Help.GlyphEmpty);
    // The setup dialog opens just when the button has been turned on. The window pointer must not
    // be used after it, because the model may change while the dialog is open.
    if (w->Help.Visible) HelpButtonSetup(parent, window);
    Changed();
}

namespace {

// Without the hook no plot counts as having curves.
bool PlotHasCurves(int32_t plot) {
    return diagram::DiagramButtonHooks.PlotHasCurves && diagram::DiagramButtonHooks.PlotHasCurves(plot);
}

}  // namespace

// The dialog writes the chosen plot into the state at once, but the state is local, so anything
// other than OK drops it. The button must be added before PlaceLastButton, which works on the end
// of the list.
void PlotButtonClick(QWidget* parent, int32_t window) {
    diagram::TPlotButtonDialogModel state;
    state.Open(PlotHasCurves);
    DiagPlotButtonDlg dialog(state, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    diagram::AddPlotButton(Model(), window, state, DiagramCaptionWidth);
    PlaceLastButton(parent);
    Changed();
}

// Follows the same order as PlotButtonClick: open the state, ask, append, place, refresh.
void QELLinkClick(QWidget* parent, int32_t window) {
    diagram::TLinkButtonDialogModel state;
    state.Open(Model());
    DiagLinkButtonDlg dialog(state, parent);
    if (dialog.exec() != QDialog::Accepted) return;
    diagram::AddLinkButton(Model(), window, state, DiagramCaptionWidth);
    PlaceLastButton(parent);
    Changed();
}

void MakePrintButtonClick(QWidget* parent, int32_t window) {
    const TIntRect view = ViewOf(parent);
    const diagram::TDiagramWindow* w = Model().Window(window);
    // Read before the toggle, which may change the model. Both coordinates must be at least 1 to
    // count as a remembered place, so (0, 40) does not. A button just made without one is given a
    // free place.
    const bool remembered = w && w->PrintButtonLeft >= 1 && w->PrintButtonTop >= 1;
    if (diagram::TogglePrintButton(Model(), window, view.Right, view.Bottom,
                                   diagram::SizeButtonCaption(w ? w->PrintCaption : "Print", false, DiagramCaptionWidth)) &&
        !remembered)
        PlaceLastButton(parent);
    Changed();
}

// Opens the dialog that fits the button's kind; a kind that is neither plot nor link is treated as
// a print button and asked for its caption alone. An index past the end is ignored.
void PlotOrLinkButtonSetup(QWidget* parent, std::size_t index) {
    diagram::TDiagramModel& d = Model();
    if (index >= d.Buttons.size()) return;
    // The button is found again after its dialog: the list may have changed meanwhile.
    const diagram::TPlotButton before = d.Buttons[index];
    int result = QDialog::Rejected;
    if (before.ButtonKind == diagram::ButtonPlot) {
        diagram::TPlotButtonDialogModel state;
        // The button's present values go into the state before Open, whereas PlotButtonClick opens
        // a blank state for a new button.
        state.PlotNumber = before.Tag;
        state.Caption = before.Caption;
        state.ShowBitmap = before.GlyphIndex > 0;
        state.Open(PlotHasCurves);
        DiagPlotButtonDlg dialog(state, parent);
        result = dialog.exec();
        diagram::TPlotButton* b = diagram::ButtonStillAt(d, index, before);
        if (!b) return;
        if (result == QDialog::Accepted) diagram::ApplyPlotButton(*b, state, DiagramCaptionWidth);
    } else if (before.ButtonKind == diagram::ButtonLink) {
        diagram::TLinkButtonDialogModel state;
        state.LinkKind = before.LinkKind;
        state.Target = before.Target;
        state.Caption = before.Caption;
        state.GlyphIndex = before.GlyphIndex;
        state.Open(d);
        DiagLinkButtonDlg dialog(state, parent);
        result = dialog.exec();
        diagram::TPlotButton* b = diagram::ButtonStillAt(d, index, before);
        if (!b) return;
        if (result == QDialog::Accepted) diagram::ApplyLinkButton(*b, state, DiagramCaptionWidth);
    } else {
        if (Distributable) return;
        const auto answer = AskCaption(parent, MsgPrintButtonCaption, before.Caption);
        diagram::TPlotButton* b = diagram::ButtonStillAt(d, index, before);
        if (!answer || !b) return;
        b->Caption = *answer;
        diagram::SizeButton(b->Bounds, b->Caption, false, DiagramCaptionWidth);
        result = QDialog::Accepted;
    }
    // The index may be used here because ButtonStillAt has just found the same button at it.
    // Erasing moves later buttons down, so with 2 gone the old 3 becomes 2, and the kinds held by
    // the widgets are wrong until Changed() has refreshed them.
    if (result == diagram::ButtonDialogDeleted) d.Buttons.erase(d.Buttons.begin() + static_cast<std::ptrdiff_t>(index));
    else if (result != QDialog::Accepted) return;
    Changed();
}

// Returns false when the user cancels, and true after OK or Delete.
bool RunHotAreaDialog(QWidget* parent, int32_t area) {
    const std::size_t before = Model().HotAreas.size();
    ModifyHotAreaDlg dialog(Model(), area, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    // A changed count is the sign of Delete, as both buttons end as accepted. The remaining areas
    // may have new numbers, so child windows filed under the old ones are dropped, and the given
    // area is not used to index the list.
    if (Model().HotAreas.size() != before) {
        DocumentSaved = 0;
        ForgetDiagramChildWindows();
    } else if (DiagramForm* child = DiagramChildWindow(area)) {
        child->setWindowTitle(Q(Model().HotAreas[static_cast<std::size_t>(area - 1)].Name));
    }
    Changed();
    return true;
}

// Sets the main form before anything else, since the hooks and listeners installed below reach the
// windows through it.
void InstallDiagramButtonWindows(DiagramForm* main) {
    mainForm = main;
    ForgetDiagramChildWindows();
    ListenToModelEvent(ModelEvent::NewModel, ForgetAllowedPrograms);
    // The document going takes its diagram from the screen: the main window, kept
    // for the next document, is hidden, and leaves edit mode with the diagram reset.
    ListenToModelEvent(ModelEvent::ModelResetting, [](const TModelEventArgs&) {
        if (mainForm) mainForm->Hide();
    });
    ListenToModelEvent(ModelEvent::NewModel, [](const TModelEventArgs&) {
        // Child windows are tied to the hot areas of the document that is gone, so they are
        // dropped before the main canvas is rebuilt.
        ForgetDiagramChildWindows();
        if (mainForm) mainForm->Canvas()->Sync();
    });
    // Through these hooks the diagram code can open, hide and print windows and start programs
    // without knowing the widgets. The button clicks and OpenHotAreaAt above go through them too.
    diagram::DiagramButtonHooks.ShowWindow = ShowWindow;
    diagram::DiagramButtonHooks.HideWindow = HideWindow;
    diagram::DiagramButtonHooks.RunProgram = RunProgram;
    diagram::DiagramButtonHooks.PrintWindow = PrintWindow;
    // A window that has no form yet is given the main form's client size, and 800 by 600 serves
    // when there is no main form either.
    diagram::DiagramButtonHooks.ClientArea = [](int32_t window) {
        DiagramForm* form = FormOf(window);
        if (!form) form = mainForm;
        return form ? TIntRect{0, 0, form->Canvas()->ClientSize().width(), form->Canvas()->ClientSize().height()}
                    : TIntRect{0, 0, 800, 600};
    };
}

// PrintWindow asks this function for the job's name. With no function set, or an empty answer, the
// job is called (Untitled).
void SetDiagramDocumentTitle(std::function<std::string()> title) { documentTitle = std::move(title); }

void SetAllDiagramToolBars(bool show) {
    // An open text editor has to accept its contents first; if it does not, no tool bar changes.
    if (!mainForm || !mainForm->Canvas()->CommitEditor()) return;
    diagram::SetDiagramToolBars(Model(), show, Distributable != 0);
    std::vector<DiagramForm*> forms{mainForm.data()};
    for (auto& [n, child] : children)
        if (child) forms.push_back(child.data());
    for (DiagramForm* form : forms) {
        // Selections end in each open window before it is rebuilt for the new mode.
        form->Canvas()->EditHost()->Editing().UnselectAll();
        form->Canvas()->Sync();
        form->Canvas()->update();
    }
}

// Looks up with find rather than indexing, so asking about a window adds no empty entry. The
// answer is null for a window not shown yet as well as for one already destroyed.
DiagramForm* DiagramChildWindow(int32_t n) {
    auto it = children.find(n);
    return it == children.end() ? nullptr : it->second.data();
}

// The map is emptied at once while the forms are deleted later from the event loop, so this may be
// called during an event of one of them. A later ShowWindow then builds a new form.
void ForgetDiagramChildWindows() {
    for (auto& [n, child] : children)
        if (child) child->deleteLater();
    children.clear();
}

}  // namespace qel
