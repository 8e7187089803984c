/*
 * Builds the window that shows a running calculation and turns user actions into flags the
 * calculation can collect. The constructor creates each widget once and files it in items_ under
 * its ProgressItem value, so the setters find their target by index. Clicks and activation changes
 * only set bits in events_; nothing is called back into the calculation. The calculation therefore
 * has to let Qt deliver events, through ProcessMessages or WaitForMessages, and then call
 * TakeEvents, which hands over the flags and clears them. A click also ends a wait in progress
 * through waitLoop_.
 */
#include "solver/ui/CalculationProgressDlg.h"

#include <algorithm>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include "platform/qt/TextCodec.h"

namespace qel {

using platform::FromWindows1252;
using platform::ProgressItem;

namespace {

// One row describes how the constructor makes one label: the slot it takes in items_, its Qt
// object name, and its look.
struct LabelStyle {
    ProgressItem item;
    const char* objectName;
    const char* color;  // nullptr: the default text colour
    bool centred;
};

// Only the text labels are listed here. The two buttons, the grid and the bevel need other widget
// classes, so the constructor makes them by hand and files them in the same array. An item that is
// given no widget keeps the null pointer items_ starts with.
constexpr LabelStyle LabelStyles[] = {
    {ProgressItem::Summary, "Summary", "blue", true},
    {ProgressItem::SubProgram, "SubProgram", "red", true},
    {ProgressItem::BlockL, "BlockL", "blue", false},
    {ProgressItem::BlockV, "BlockV", "blue", false},
    {ProgressItem::IterLabel, "IterLabel", "blue", false},
    {ProgressItem::LabelRight, "LabelRight", "blue", false},
    {ProgressItem::TimeV, "TimeV", nullptr, false},
    {ProgressItem::Seconds, "seconds", nullptr, false},
    {ProgressItem::Residual, "Residual", nullptr, false},
    {ProgressItem::ResidualV, "residualV", nullptr, false},
    {ProgressItem::VarChange, "VarChange", nullptr, false},
    {ProgressItem::VarChangeV, "VarChangeV", nullptr, false},
    {ProgressItem::MinMaxVar, "MinMaxVar", "green", false},
    {ProgressItem::MinMaxVal, "MinMaxVal", "green", false},
    {ProgressItem::FuncCalls, "FuncCalls", nullptr, false},
    {ProgressItem::FuncCallsV, "FuncCallsV", nullptr, false},
    {ProgressItem::GridLabel1, "GridLabel1", "blue", true},
    {ProgressItem::GridLabel2, "GridLabel2", "blue", true},
};

// Space the grid needs beyond its rows (its frame).
constexpr int GridFrameExtra = 4;

}  // namespace

CalculationProgressDlg::CalculationProgressDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ProgressDlg"));
    setWindowTitle(QStringLiteral("Calculation Progress"));
    // Single border, no border icons: the window goes away only when the calculation ends.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The font is set on the dialog so that the child widgets inherit it and need no font of their
    // own.
    QFont bold = font();
    bold.setPointSize(8);
    bold.setBold(true);
    setFont(bold);

    for (const LabelStyle& style : LabelStyles) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(style.objectName));
        if (style.color)
            label->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(QString::fromLatin1(style.color)));
        if (style.centred) label->setAlignment(Qt::AlignCenter);
        items_[static_cast<int>(style.item)] = label;
    }
    abort_ = new QPushButton(QStringLiteral("Abort"), this);
    abort_->setObjectName(QStringLiteral("Abort"));
    continue_ = new QPushButton(QStringLiteral("Continue"), this);
    continue_->setObjectName(QStringLiteral("Continue"));
    continue_->setDefault(true);
    // Continue starts hidden and appears when SetItemVisible is called for it; BringToFront tests
    // that visibility before giving it the focus.
    continue_->setVisible(false);
    items_[static_cast<int>(ProgressItem::Abort)] = abort_;
    items_[static_cast<int>(ProgressItem::Continue)] = continue_;

    grid_ = new QTableWidget(0, 2, this);
    grid_->setObjectName(QStringLiteral("Grid"));
    grid_->horizontalHeader()->setVisible(false);
    grid_->verticalHeader()->setVisible(false);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid is for display only: disabled, it takes no clicks, selection or focus. The style
    // sheet below names the button colours explicitly, so the text does not depend on the greyed
    // look of a disabled widget.
    grid_->setEnabled(false);
    // No scroll bars are needed because SetGridRows fixes the height to fit the rows exactly.
    grid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_->setStyleSheet(QStringLiteral(
        "QTableWidget { background-color: palette(button); color: palette(button-text); }"
        "QTableWidget::item { padding-left: 5px; padding-top: 2px; }"));
    grid_->setVisible(false);
    items_[static_cast<int>(ProgressItem::Grid)] = grid_;

    bevel_ = new QFrame(this);
    bevel_->setObjectName(QStringLiteral("Bevel"));
    bevel_->setFrameShape(QFrame::Box);
    bevel_->setFrameShadow(QFrame::Sunken);
    items_[static_cast<int>(ProgressItem::Bevel)] = bevel_;

    // Gives the layout code the widgets just filed in items_. It must come after the items are
    // filled, since a layout cannot take a null widget.
    auto label = [this](ProgressItem item) { return items_[static_cast<int>(item)]; };
    auto* blockRow = new QHBoxLayout;
    blockRow->addStretch();
    blockRow->addWidget(label(ProgressItem::BlockL));
    blockRow->addWidget(label(ProgressItem::BlockV));
    blockRow->addWidget(label(ProgressItem::IterLabel));
    blockRow->addWidget(label(ProgressItem::LabelRight));
    blockRow->addStretch();

    // A layout installed on bevel_ makes the widgets added to it children of bevel_, although they
    // were created with the dialog as parent. Hiding the Bevel item therefore hides all ten
    // figures with it, whatever their own visibility was set to.
    auto* figures = new QGridLayout(bevel_);
    const std::pair<ProgressItem, ProgressItem> pairs[] = {
        {ProgressItem::TimeV, ProgressItem::Seconds},
        {ProgressItem::Residual, ProgressItem::ResidualV},
        {ProgressItem::VarChange, ProgressItem::VarChangeV},
        {ProgressItem::MinMaxVar, ProgressItem::MinMaxVal},
        {ProgressItem::FuncCalls, ProgressItem::FuncCallsV},
    };
    int row = 0;
    // Each pair takes one grid row, the name right-aligned in column 0 and its value left-aligned
    // in column 1, so the two meet in the middle.
    for (const auto& [name, value] : pairs) {
        figures->addWidget(label(name), row, 0, Qt::AlignRight);
        figures->addWidget(label(value), row, 1, Qt::AlignLeft);
        ++row;
    }

    auto* gridTitles = new QHBoxLayout;
    gridTitles->addWidget(label(ProgressItem::GridLabel1));
    gridTitles->addWidget(label(ProgressItem::GridLabel2));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(abort_);
    buttons->addWidget(continue_);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label(ProgressItem::Summary));
    layout->addWidget(label(ProgressItem::SubProgram));
    layout->addLayout(blockRow);
    layout->addWidget(bevel_);
    layout->addLayout(buttons);
    layout->addLayout(gridTitles);
    layout->addWidget(grid_);
    // The form grows and shrinks with what it shows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(abort_, &QPushButton::clicked, this, &CalculationProgressDlg::AbortClicked);
    connect(continue_, &QPushButton::clicked, this, &CalculationProgressDlg::ContinueClicked);
}

// The override cursor belongs to the application and not to this window, so a wait cursor still
// set here would outlive the dialog. The call does nothing when the cursor was already restored.
CalculationProgressDlg::~CalculationProgressDlg() { SetBusyCursor(false); }

// Returns null for an item that is not a label, such as a button, the grid or the bevel.
QLabel* CalculationProgressDlg::Label(ProgressItem item) const { return qobject_cast<QLabel*>(Item(item)); }

// The size is settled first because centring uses it. The centre is that of the available area of
// the primary screen, which leaves out task bars; without a screen the window is shown where it
// is.
void CalculationProgressDlg::Show() {
    adjustSize();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
}

void CalculationProgressDlg::Hide() { hide(); }

void CalculationProgressDlg::SetCaption(const std::string& caption) { setWindowTitle(FromWindows1252(caption)); }

// Text applies to labels and buttons. For the grid, the bevel or an empty slot both casts give
// null and the call does nothing.
void CalculationProgressDlg::SetText(ProgressItem item, const std::string& text) {
    QWidget* w = Item(item);
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(FromWindows1252(text));
    else if (auto* b = qobject_cast<QPushButton*>(w))
        b->setText(FromWindows1252(text));
}

void CalculationProgressDlg::SetItemVisible(ProgressItem item, bool visible) {
    if (QWidget* w = Item(item)) w->setVisible(visible);
}

void CalculationProgressDlg::SetGridRows(const std::vector<platform::ProgressGridRow>& rows) {
    const int count = static_cast<int>(rows.size());
    // The height is worked out only when the number of rows changes. With 3 rows of 30 pixels it
    // becomes 4 + 90 = 94. Lowering the row count also deletes the cells of the rows that go.
    if (grid_->rowCount() != count) {
        grid_->setRowCount(count);
        int height = GridFrameExtra;
        for (int r = 0; r < count; ++r) height += grid_->rowHeight(r);
        grid_->setFixedHeight(height);
    }
    for (int r = 0; r < count; ++r) {
        for (int c = 0; c < 2; ++c) {
            const QString text = FromWindows1252(rows[r][c]);
            // Existing cells are reused from one update to the next; a new item is made only where
            // a row was just added. The grid owns the items it is given.
            if (QTableWidgetItem* cell = grid_->item(r, c)) {
                if (cell->text() != text) cell->setText(text);
            } else {
                grid_->setItem(r, c, new QTableWidgetItem(text));
            }
        }
    }
}

void CalculationProgressDlg::BringToFront(bool takeFocus) {
    raise();
    if (takeFocus) {
        activateWindow();
        if (continue_->isVisible()) continue_->setFocus();
    }
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. busyCursor_
// remembers whether this window has pushed one: two calls with true push once, and a false without
// an earlier true leaves the cursors of others alone.
void CalculationProgressDlg::SetBusyCursor(bool busy) {
    if (busy == busyCursor_) return;
    busyCursor_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// Handles the events that are waiting and returns without blocking.
void CalculationProgressDlg::ProcessMessages() { QApplication::processEvents(); }

// Blocks until a click or until maxMs has passed, while Qt goes on handling events. A click not
// yet collected by TakeEvents makes it return at once, so a click that came before the wait is not
// slept through. Activation changes are recorded but do not end the wait.
void CalculationProgressDlg::WaitForMessages(uint32_t maxMs) {
    if (events_.abortClicked || events_.continueClicked) return;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // QTimer takes a signed int. The cap of one day, 86,400,000 ms, fits in it, whereas a very
    // large uint32_t such as 4,294,967,295 would turn negative in the cast.
    timer.start(static_cast<int>(std::min<uint32_t>(maxMs, 24u * 3600u * 1000u)));
    // Waits may nest when a window handled meanwhile starts another calculation.
    QEventLoop* outer = waitLoop_;
    // The click handlers quit the loop that waitLoop_ points to, the innermost one. Putting the
    // outer pointer back afterwards matters twice: later clicks reach the outer wait again, and no
    // pointer to the local loop is left once this function returns.
    waitLoop_ = &loop;
    loop.exec();
    waitLoop_ = outer;
}

// Copies and clears in one step, so each event is reported once. Several events since the last
// call arrive together, and activated and deactivated can both be set.
platform::ProgressEvents CalculationProgressDlg::TakeEvents() {
    platform::ProgressEvents e = events_;
    events_ = {};
    return e;
}

// The flag is what counts; quitting the loop only shortens a wait. Outside a wait waitLoop_ is
// null and the flag stays until TakeEvents.
void CalculationProgressDlg::AbortClicked() {
    events_.abortClicked = true;
    if (waitLoop_) waitLoop_->quit();
}

void CalculationProgressDlg::ContinueClicked() {
    events_.continueClicked = true;
    if (waitLoop_) waitLoop_->quit();
}

// Refuses close requests from the window system, such as Alt+F4, as the empty reject() does for
// Esc. Hide() is the way to take the window off the screen.
void CalculationProgressDlg::closeEvent(QCloseEvent* event) { event->ignore(); }

void CalculationProgressDlg::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            events_.activated = true;
        else
            events_.deactivated = true;
    }
    // The base class still has to see the event, since this override only listens.
    QDialog::changeEvent(event);
}

void InstallQtProgressWindows() {
    // The dialog gets no parent, so the unique_ptr is its only owner and no parent widget can
    // delete it as well.
    platform::InstallProgressWindowFactory([] { return std::make_unique<CalculationProgressDlg>(); });
}

}  // namespace qel
