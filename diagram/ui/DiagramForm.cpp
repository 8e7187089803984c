/*
 * Shows one diagram window and turns presses, keys and menu commands into changes of the shared
 * diagram model. The canvas paints the model and lays real widgets over it: a line editor,
 * drop-downs and the Calculate button. Sync rebuilds these from the model; a paint then measures
 * the items and moves the drop-downs to the new places. Typed text enters the model through
 * CommitEditor, so presses, Tab, choices and Undo call it first and stop when it refuses. The form
 * adds the clipboard and undo commands, and window 0 also installs the hooks for committing and
 * repainting.
 */
#include "diagram/ui/DiagramForm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramHooks.h"
#include "diagram/ui/DiagramEditHost.h"
#include "diagram/render/DiagramPainter.h"
#include "diagram/render/DiagramTextRenderer.h"
#include "diagram/ui/DiagramButtonsUi.h"
#include "diagram/ui/DiagramNavigation.h"
#include "diagram/ui/DiagramScrollArea.h"
#include "diagram/ui/DiagramScreenFit.h"
#include "diagram/view/DiagramItemClipboard.h"
#include "diagram/view/DiagramScrollExtent.h"
#include "diagram/view/DiagramOutput.h"
#include "diagram/view/DiagramPicturePaste.h"
#include "diagram/view/DiagramUndo.h"
#include "platform/PictureClipboard.h"
#include "platform/Platform.h"
#include "platform/qt/QtDrawingSurface.h"
#include "platform/qt/TextCodec.h"

namespace qel {

namespace {

diagram::TDiagramModel& Model() { return diagram::Diagram(); }

uint32_t Now() { return platform::Ticks().TickCount(); }

}  // namespace

DiagramCanvas::DiagramCanvas(QWidget* parent, int32_t window)
    : QWidget(parent), run_(Model()), editor_(new QLineEdit(this)), calculate_(new QPushButton(this)), window_(window) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    editor_->hide();
    editor_->setFrame(false);
    // The filter sees Tab, Return and the loss of focus before the line editor handles them.
    editor_->installEventFilter(this);
    calculate_->hide();
    calculate_->installEventFilter(this);
    connect(calculate_, &QPushButton::clicked, this, [this] { PressWindowCalculate(window_); });
    buttons_ = new DiagramButtonWidgets(this, window_);
    buttons_->WatchCalculate(calculate_);
    setFocusPolicy(Qt::ClickFocus);
    edit_ = new DiagramEditHost(this);
    // Runs last, because Sync calls buttons_ without testing it for null.
    Sync();
}

// Throws std::out_of_range for an index outside the list; a negative one turns into a huge size_t
// and fails the same way.
QRect DiagramCanvas::ItemRect(int32_t item) const {
    const diagram::TDiagramTextItem& t = Model().TextItems.at(static_cast<std::size_t>(item));
    // Without a measured edge the item reaches 60 to the right and 16 down, so it can still be
    // hit. QRect counts both corner points as inside: Left 10 gives right 70 and a width of 61.
    const int right = t.Bounds.Right == diagram::NotMeasured ? t.Bounds.Left + 60 : t.Bounds.Right;
    const int bottom = t.Bounds.Bottom == diagram::NotMeasured ? t.Bounds.Top + 16 : t.Bounds.Bottom;
    return QRect(QPoint(t.Bounds.Left, t.Bounds.Top), QPoint(right, bottom));
}

// While syncing_ is set, a change of a drop-down's entry is not taken for a choice by the user.
void DiagramCanvas::Sync() {
    syncing_ = true;
    diagram::TDiagramModel& d = Model();
    // Drop-down boxes: one per drop-down input of the main window.
    for (QComboBox* box : boxes_) box->deleteLater();
    // boxes_ and boxItems_ run in parallel: boxes_[k] shows the text item with index boxItems_[k],
    // so they are cleared and filled together. The old boxes live on until the event loop deletes
    // them, which matters if a box's own signal led here.
    boxes_.clear();
    boxItems_.clear();
    for (std::size_t i = 0; i < d.TextItems.size(); ++i) {
        const diagram::TDiagramTextItem& t = d.TextItems[i];
        if (t.WindowNumber != window_ || t.Kind != diagram::ItemInput || !t.HasDropDown) continue;
        auto* box = new QComboBox(this);
        // With FormatDisplay above 0 only the part before "//" is shown, so "Steam//2" reads
        // "Steam". Without "//" find gives npos and substr keeps the whole string.
        for (const std::string& s : t.DropDownStrings)
            box->addItem(platform::FromWindows1252(t.FormatDisplay > 0 ? s.substr(0, s.find("//")) : s));
        // Set before the signal is connected, so restoring the stored choice does not reach
        // Chosen.
        box->setCurrentIndex(t.ChoiceIndex);
        QFont font(QString::fromStdString(diagram::ItemFaceName(t.FontFace)));
        font.setPixelSize(std::max<int>(6, t.FontSize));
        box->setFont(font);
        box->adjustSize();
        // A negative NameWidth counts as 0 here; the next paint moves the box to the measured
        // place.
        box->move(t.Bounds.Left + std::max<int>(t.NameWidth, 0), t.Bounds.Top);
        box->installEventFilter(this);
        // The handler keeps the index, not the reference t, which would dangle once the list
        // reallocates.
        const int32_t item = static_cast<int32_t>(i);
        connect(box, &QComboBox::currentIndexChanged, this, [this, item](int entry) {
            if (!syncing_) Chosen(item, entry);
        });
        box->show();
        boxes_.push_back(box);
        boxItems_.push_back(item);
    }
    const diagram::TDiagramWindow* own = d.Window(window_);
    // When the model has no record for this window number, the main window's button is used.
    const diagram::TFormButton& calc = own ? own->Calculate : d.Main.Calculate;
    calculate_->setText(platform::FromWindows1252(calc.Caption));
    SetButtonGlyph(calculate_, diagram::CalculateGlyph(calc));
    if (calc.Visible) {
        // Bounds that are empty or reversed give the default size of 80 by 25; Left 10 and Right
        // 110 give a width of 100.
        const int w = calc.Bounds.Right > calc.Bounds.Left ? calc.Bounds.Right - calc.Bounds.Left : 80;
        const int h = calc.Bounds.Bottom > calc.Bounds.Top ? calc.Bounds.Bottom - calc.Bounds.Top : 25;
        calculate_->setGeometry(calc.Bounds.Left, calc.Bounds.Top, w, h);
        calculate_->show();
    } else {
        calculate_->hide();
    }
    // An entry still being typed keeps its editor and text through a Sync.
    if (run_.EditItem() < 0) editor_->hide();
    if (edit_) edit_->Sync();
    buttons_->Sync();
    syncing_ = false;
    update();
}

// Tests the index before using it, since the list may have become shorter. It looks only at the
// kind of item: a new drop-down or changed choices need a Sync of their own.
bool DiagramCanvas::BoxesCurrent() const {
    const diagram::TDiagramModel& d = Model();
    for (int32_t item : boxItems_) {
        if (item < 0 || static_cast<std::size_t>(item) >= d.TextItems.size()) return false;
        const diagram::TDiagramTextItem& t = d.TextItems[static_cast<std::size_t>(item)];
        if (t.WindowNumber != window_ || t.Kind != diagram::ItemInput || !t.HasDropDown) return false;
    }
    return true;
}

void DiagramCanvas::paintEvent(QPaintEvent*) {
    // Another window's editing may have removed or moved items since the last Sync.
    if (!BoxesCurrent()) Sync();
    // Done before the painter opens, so this paint already shows the fitted places. A refused fit
    // leaves fitPending_ set and is tried again at the next paint; after one success it is not
    // repeated.
    if (fitPending_ && FitDistributableDiagram(*this)) fitPending_ = false;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    platform::QtDrawingSurface surface(painter);
    diagram::TPaintRequest q;
    q.Window = window_;
    q.ClientWidth = ClientSize().width();
    q.ClientHeight = ClientSize().height();
    q.Items.ShowSubscripts = Preferences.ShowSubscripts != 0;
    q.Items.SolutionAvailable = SolutionAvailable != 0;
    q.EditMode = edit_ && edit_->EditMode();
    // Gives the painter the true width of the widget over an item, or 0 when the item has no box
    // here.
    q.BoxWidth = [this](std::size_t item) {
        for (std::size_t k = 0; k < boxItems_.size(); ++k)
            if (boxItems_[k] == static_cast<int32_t>(item)) return boxes_[k]->width();
        return 0;
    };
    const TIntRect painted = diagram::PaintDiagramWindow(surface, Model(), q);
    // The scroll range follows the content; it is changed after this paint.
    const TIntRect content = diagram::ContentWithButtons(Model(), window_, painted);
    // Telling the listener only of a change keeps paint and scroll range from setting each other
    // off endlessly. The call is queued because resizing the canvas in the middle of its own paint
    // must be avoided, and Qt drops it if the canvas is gone by then.
    if (!(content == content_)) {
        content_ = content;
        QMetaObject::invokeMethod(this, [this, content] {
            if (contentListener_) contentListener_(content);
        }, Qt::QueuedConnection);
    }
    // The boxes stand after their labels, measured now.
    for (std::size_t k = 0; k < boxItems_.size(); ++k) {
        const diagram::TDiagramTextItem& t = Model().TextItems[static_cast<std::size_t>(boxItems_[k])];
        // Uses the NameWidth left by the paint above, so this loop has to follow it.
        boxes_[k]->move(t.Bounds.Left + t.NameWidth, t.Bounds.Top);
    }
}

// Inside a scroll area the canvas's parent is the viewport and the grandparent is the area, so two
// steps up are tested. Elsewhere the canvas's own size counts.
QSize DiagramCanvas::ClientSize() const {
    QWidget* viewport = parentWidget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(viewport ? viewport->parentWidget() : nullptr))
        return area->viewport()->size();
    return size();
}

QRect DiagramCanvas::ViewRect() const {
    const QSize client = ClientSize();
    // Scrolling moves the canvas to a negative position in the viewport: at (-40, -100) the view
    // starts at (40, 100) of the diagram.
    return client == size() ? rect() : QRect(-pos(), client);
}

// Does nothing when run mode refuses the item, as the widget must not show without an open entry
// behind it.
void DiagramCanvas::OpenEditor(int32_t item) {
    if (!run_.Open(item)) return;
    const diagram::TDiagramTextItem& t = Model().TextItems[static_cast<std::size_t>(item)];
    QFont font(QString::fromStdString(diagram::ItemFaceName(t.FontFace)));
    font.setPixelSize(std::max<int>(6, t.FontSize));
    editor_->setFont(font);
    editor_->setText(platform::FromWindows1252(t.Text));
    // Text 100 pixels wide gives an editor of 116, and text 10 wide would give 26 and is raised to
    // 40. The offset of 3 to the left and up leaves a margin around the painted value.
    const int w = editor_->fontMetrics().horizontalAdvance(editor_->text()) + 10;
    editor_->setGeometry(t.Bounds.Left + t.NameWidth - 3, t.Bounds.Top - 3, std::max(w + 6, 40),
                         editor_->fontMetrics().height() + 6);
    editor_->show();
    editor_->raise();
    editor_->setFocus();
    // With everything selected, the first key typed replaces the old value.
    editor_->selectAll();
}

// Returns true when nothing is being typed, so callers can ask without checking first.
bool DiagramCanvas::CommitEditor() {
    if (run_.EditItem() < 0) return true;
    const int32_t item = run_.EditItem();
    if (!run_.Commit(platform::ToWindows1252(editor_->text()), Now())) {
        // The editor stays on the refused entry, all of it selected.
        editor_->show();
        editor_->setFocus();
        editor_->selectAll();
        return false;
    }
    (void)item;
    editor_->hide();
    update();
    return true;
}

// A refused entry swallows the press: nothing else opens until the value is accepted.
void DiagramCanvas::mousePressEvent(QMouseEvent* event) {
    if (!CommitEditor()) return;
    const QPoint p = event->position().toPoint();
    const diagram::TDiagramModel& d = Model();
    // The topmost item is the last one listed.
    for (int32_t i = static_cast<int32_t>(d.TextItems.size()) - 1; i >= 0; --i) {
        const diagram::TDiagramTextItem& t = d.TextItems[static_cast<std::size_t>(i)];
        if (t.WindowNumber != window_ || !ItemRect(i).contains(p)) continue;
        // The item takes the press even if it cannot be edited, so a hot area beneath it does not
        // open.
        OpenEditor(i);
        return;
    }
    OpenHotAreaAt(window_, p.x(), p.y());
}

// item is the input being left, or -1 when the focus comes from the Calculate button.
void DiagramCanvas::TabFrom(int32_t item) {
    if (!CommitEditor()) return;
    const int32_t next = run_.NextInput(window_, item);
    // From the last input the focus goes to the window's button when it has one.
    int32_t last = -1;
    // Leaves the highest index among this window's inputs. With inputs at 2, 5 and 9, Tab from 9
    // goes to the button, while from 5 it asks NextInput. With no inputs last stays -1, so Tab on
    // the button keeps the focus there.
    for (std::size_t i = 0; i < Model().TextItems.size(); ++i)
        if (Model().TextItems[i].Kind == diagram::ItemInput && Model().TextItems[i].WindowNumber == window_)
            last = static_cast<int32_t>(i);
    if (item == last && calculate_->isVisible()) {
        calculate_->setFocus();
        return;
    }
    if (next < 0) return;
    // An input with a drop-down gets the focus on its box; any other opens the line editor.
    for (std::size_t k = 0; k < boxItems_.size(); ++k)
        if (boxItems_[k] == next) {
            boxes_[k]->setFocus();
            return;
        }
    OpenEditor(next);
}

// Returning true for Tab stops Qt from moving the focus in its own order. Shift+Tab arrives as
// another key and is left to Qt.
bool DiagramCanvas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab) {
            if (watched == editor_) {
                // EditItem is read before TabFrom commits, while the entry is still open.
                TabFrom(run_.EditItem());
                return true;
            }
            for (std::size_t k = 0; k < boxes_.size(); ++k)
                if (watched == boxes_[k]) {
                    TabFrom(boxItems_[k]);
                    return true;
                }
            if (watched == calculate_) {
                TabFrom(-1);
                return true;
            }
        }
        if (watched == editor_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            CommitEditor();
            return true;
        }
    }
    // A hidden editor has nothing to commit. A refused value takes the focus back, and the event
    // itself still goes on to the editor.
    if (watched == editor_ && event->type() == QEvent::FocusOut && editor_->isVisible()) CommitEditor();
    return QWidget::eventFilter(watched, event);
}

// The open entry goes in first; if it is refused, the choice is not passed to the model.
void DiagramCanvas::Chosen(int32_t item, int32_t entry) {
    if (!CommitEditor()) return;
    const bool update = run_.Choose(item, entry);
    if (update && diagram::DiagramWindowHooks.UpdateOutputs) diagram::DiagramWindowHooks.UpdateOutputs();
    // The local variable update hides the widget's method of that name, hence this->.
    this->update();
}

DiagramForm::DiagramForm(QWidget* parent, int32_t window)
    : ChildSubWindow(wkDiagram, "Diagram Window", parent), canvas_(new DiagramCanvas(nullptr, window)) {
    scroll_ = new DiagramScrollArea(canvas_);
    // Reached through the canvas's queued call, so the scroll range changes after the paint has
    // ended.
    canvas_->SetContentListener([this](const TIntRect& content) { scroll_->SetContent(content); });
    SetContent(scroll_);
    resize(520, 380);
    if (window != 0) {
        navigation_ = new DiagramNavigation(scroll_, window);
        resize(300, 250);
        return;  // a child window: the main window takes the calculations' part
    }
    // Both hooks capture this form, so they may not outlive it; the destructor clears them.
    diagram::DiagramWindowHooks.CommitInputs = [this] { return canvas_->CommitEditor(); };
    diagram::DiagramWindowHooks.Repaint = [this] {
        canvas_->Sync();
        canvas_->update();
    };
}

DiagramForm::~DiagramForm() {
    // A child window installed no hooks and must leave the main window's in place.
    if (canvas_->WindowNumber() != 0) return;
    diagram::DiagramWindowHooks.CommitInputs = nullptr;
    diagram::DiagramWindowHooks.Repaint = nullptr;
}

// The captions follow the same tests as Copy and Paste, so the menu names what the command will
// do; a change to one needs the other.
std::string DiagramForm::CommandCaption(WindowCommand command) const {
    const bool selected = diagram::HasSelection(Model(), canvas_->WindowNumber());
    if (command == WindowCommand::Copy) return selected ? "Copy Items" : LoadMessageText(MsgMenuCopyDiagram);
    if (command == WindowCommand::Cut) return "Cut Items";
    if (command == WindowCommand::Paste)
        return diagram::ChooseDiagramPaste(diagram::DiagramItemCopies(), diagram::ClipboardOffersDiagramPicture()) ==
                       diagram::DiagramPaste::Picture
                   ? "Paste Diagram"
                   : "Paste Items";
    return {};
}

bool DiagramForm::CanSelectAll() const { return canvas_->EditHost()->EditMode(); }

void DiagramForm::SelectAll() { canvas_->EditHost()->Editing().SelectAll(); }

void DiagramForm::ToggleToolBar() { canvas_->EditHost()->ToggleToolBar(); }

bool DiagramForm::ToolBarShown() const { return canvas_->EditHost()->EditMode(); }
void DiagramForm::Copy() {
    const int32_t w = canvas_->WindowNumber();
    // The false keeps the selected items in the diagram, where Cut passes true. With nothing
    // selected the call fails and the picture is copied instead.
    if (diagram::CopySelectedItems(Model(), w, false, diagram::DiagramItemCopies())) {
        // The clipboard is emptied, so that Paste takes these items and no older picture.
        if (platform::PictureClipboard* clipboard = platform::CurrentPictureClipboard()) clipboard->Clear();
        canvas_->update();
        return;
    }
    diagram::CopyDiagramPicture(Model(), w, canvas_->ClientSize().width(), canvas_->ClientSize().height(),
                                !platform::Keys().IsKeyDown(platform::Key::Ctrl));
}

bool DiagramForm::CanCut() const { return diagram::HasSelection(Model(), canvas_->WindowNumber()); }

void DiagramForm::Cut() {
    // With nothing to cut, the clipboard and the saved mark stay as they were.
    if (!diagram::CopySelectedItems(Model(), canvas_->WindowNumber(), true, diagram::DiagramItemCopies())) return;
    if (platform::PictureClipboard* clipboard = platform::CurrentPictureClipboard()) clipboard->Clear();
    DocumentSaved = 0;
    // Removing items shifts the indices behind the drop-downs, so a repaint alone is not enough.
    canvas_->Sync();
}

bool DiagramForm::CanPaste() const {
    return diagram::ChooseDiagramPaste(diagram::DiagramItemCopies(), diagram::ClipboardOffersDiagramPicture()) !=
           diagram::DiagramPaste::Nothing;
}

void DiagramForm::Paste() {
    const int32_t w = canvas_->WindowNumber();
    const diagram::DiagramPaste what =
        diagram::ChooseDiagramPaste(diagram::DiagramItemCopies(), diagram::ClipboardOffersDiagramPicture());
    if (what == diagram::DiagramPaste::Picture) {
        if (!canvas_->CommitEditor()) return;
        // The whole model is copied after the commit, so undoing the paste takes back the picture
        // and not the value just typed.
        diagram::TDiagramModel before = Model();
        if (diagram::PasteDiagramPicture(Model(), w) != diagram::PicturePasteResult::Pasted) return;
        // A picture without a size takes the client area's at its first paint; it is
        // sized now, so that the paint does not change the diagram Undo compares with.
        if (diagram::TDiagramWindow* pasted = Model().Window(w); pasted && pasted->Picture && pasted->Picture->XExt == 0)
            diagram::PlacePicture(*pasted->Picture, canvas_->ClientSize().width(), canvas_->ClientSize().height(), 1.0);
        // Kept only after a successful paste; the old state is moved in and the new one is given
        // for the later comparison.
        diagram::DiagramUndo().Keep(w, std::move(before), Model());
    } else if (what != diagram::DiagramPaste::Items || !diagram::PasteItems(Model(), w, diagram::DiagramItemCopies())) {
        // Nothing was pasted, so the document does not become unsaved.
        return;
    }
    DocumentSaved = 0;
    canvas_->Sync();
    // A child's paste also refreshes the main window. For window 0 the hook would only repeat the
    // Sync above.
    if (w != 0 && diagram::DiagramWindowHooks.Repaint) diagram::DiagramWindowHooks.Repaint();
}

bool DiagramForm::CanUndo() const { return diagram::DiagramUndo().CanRestore(Model(), canvas_->WindowNumber()); }

void DiagramForm::Undo() {
    // Restore must judge the model with the typed value already in it.
    if (!canvas_->CommitEditor()) return;
    if (!diagram::DiagramUndo().Restore(Model(), canvas_->WindowNumber())) return;
    DocumentSaved = 0;
    canvas_->Sync();
    if (canvas_->WindowNumber() != 0 && diagram::DiagramWindowHooks.Repaint) diagram::DiagramWindowHooks.Repaint();
}

void DiagramForm::OnActivated() {
    // Refreshed before Sync, so that the widgets are built from the current inputs.
    canvas_->RunMode().RefreshInputs(canvas_->WindowNumber());
    canvas_->Sync();
    if (navigation_) navigation_->Sync();
}

}  // namespace qel
