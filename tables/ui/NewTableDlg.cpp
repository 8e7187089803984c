/*
 * Moves variables between the list of the equations and the list of the table, by buttons, double
 * clicks or dragging. The model decides what the moves do and which buttons are enabled, while the
 * widgets hold the live selection. Handlers therefore follow one pattern: TakeSelections() copies
 * the selection into the model, the model acts, and ShowLists() fills both lists again. An event
 * filter on the two viewports adds dragging and its own treatment of double clicks, remembering
 * the press between events.
 */
#include "tables/ui/NewTableDlg.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"

namespace qel {

// F1 in New Parametric Table opens this help page.

namespace {

// A drag starts once the mouse moved this far (across plus down) with the button down.
constexpr int DragStartDistance = 5;

// MultiSelection makes a click toggle one entry and leave the others. The viewport gets a name
// too, such as "VarListView" for "VarList", as it is the widget that receives the mouse events.
QListWidget* NamedList(const char* name, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->viewport()->setObjectName(QString::fromLatin1(name) + QStringLiteral("View"));
    return list;
}

QPushButton* NamedButton(const char* name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// The list shows the entries again where the user had scrolled it: a list that
// jumped back to its top between the two clicks of a double click would take the
// second click on another entry.
void Fill(QListWidget* list, const std::vector<TNewTableEntry>& entries) {
    // Selecting entries would otherwise signal SetButtons(), which reads both lists back into the
    // model while the other list may still show its old entries.
    const QSignalBlocker block(list);
    const int scrolled = list->verticalScrollBar()->value();
    list->clear();
    for (const TNewTableEntry& e : entries) {
        auto* item = new QListWidgetItem(platform::FromWindows1252(e.Name), list);
        item->setSelected(e.Selected);
    }
    // Laid out now, so that the scroll bar has its range back before it is set.
    list->doItemsLayout();
    // The scroll bar limits the value to its range, so a list that became shorter ends at its last
    // position.
    list->verticalScrollBar()->setValue(scrolled);
}

std::vector<bool> SelectionOf(const QListWidget* list) {
    std::vector<bool> selected;
    for (int i = 0; i < list->count(); ++i) selected.push_back(list->item(i)->isSelected());
    return selected;
}

// Copies row by row and stops at the shorter of the two, so a list and a model of different
// lengths do no harm to the indexing.
void Take(const QListWidget* list, std::vector<TNewTableEntry>& entries) {
    for (int i = 0; i < list->count() && i < static_cast<int>(entries.size()); ++i)
        entries[static_cast<std::size_t>(i)].Selected = list->item(i)->isSelected();
}

}  // namespace

NewTableDlg::NewTableDlg(uint8_t insertDeleteMode, QWidget* parent) : QDialog(parent), model_(insertDeleteMode) {
    SetHelpTopic(this, HelpTopic::TablesMenu);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    auto* label1 = new QLabel(QStringLiteral("Variables in equations"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    auto* dstLabel = new QLabel(QStringLiteral("Variables in table"), this);
    dstLabel->setObjectName(QStringLiteral("DstLabel"));
    varList_ = NamedList("VarList", this);
    tableList_ = NamedList("TableList", this);
    includeBtn_ = NamedButton("IncludeBtn", QStringLiteral("Add"), this);
    includeBtn_->setToolTip(QStringLiteral("Include variable in table"));
    excludeBtn_ = NamedButton("ExcludeBtn", QStringLiteral("Remove"), this);
    excludeBtn_->setToolTip(QStringLiteral("Remove variable from table"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(includeBtn_);
    moves->addWidget(excludeBtn_);
    moves->addStretch();
    lists->addWidget(label1, 0, 0);
    lists->addWidget(dstLabel, 0, 2);
    lists->addWidget(varList_, 1, 0);
    lists->addLayout(moves, 1, 1);
    lists->addWidget(tableList_, 1, 2);
    layout->addLayout(lists);
    auto* bottom = new QHBoxLayout;
    runsLabel_ = new QLabel(QStringLiteral("No. of Runs"), this);
    runsLabel_->setObjectName(QStringLiteral("RunsLabel"));
    runs_ = new QLineEdit(this);
    runs_->setObjectName(QStringLiteral("Runs"));
    runs_->setMaximumWidth(80);
    okBtn_ = NamedButton("OKBtn", QStringLiteral("OK"), this);
    okBtn_->setDefault(true);
    cancelBtn_ = NamedButton("CancelBtn", QStringLiteral("Cancel"), this);
    bottom->addWidget(runsLabel_);
    bottom->addWidget(runs_);
    bottom->addStretch();
    bottom->addWidget(okBtn_);
    bottom->addWidget(cancelBtn_);
    layout->addLayout(bottom);

    connect(includeBtn_, &QPushButton::clicked, this, [this] { IncludeBtnClick(); });
    connect(excludeBtn_, &QPushButton::clicked, this, [this] { ExcludeBtnClick(); });
    // Covers the clicks the list handles itself. A press on a selected entry is held back by
    // eventFilter(), which calls ListClicked() on release instead.
    connect(varList_, &QListWidget::itemClicked, this, [this] { ListClicked(NewTableList::Variables); });
    connect(tableList_, &QListWidget::itemClicked, this, [this] { ListClicked(NewTableList::Table); });
    connect(varList_, &QListWidget::itemSelectionChanged, this, [this] { SetButtons(); });
    connect(tableList_, &QListWidget::itemSelectionChanged, this, [this] { SetButtons(); });
    connect(okBtn_, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // Mouse events arrive at the viewport and not at the list widget, so the filter is installed
    // there.
    varList_->viewport()->installEventFilter(this);
    tableList_->viewport()->installEventFilter(this);
    // Comes last, because it fills the lists and sets widgets that have to exist by then.
    FormActivate();
}

// Loads the model's starting state into the widgets. Activate() runs first, as the caption, the
// runs entry and the lists are read from the model after it.
void NewTableDlg::FormActivate() {
    model_.Activate();
    setWindowTitle(platform::FromWindows1252(model_.Caption()));
    runsLabel_->setVisible(model_.RunsShown());
    runs_->setVisible(model_.RunsShown());
    runs_->setText(platform::FromWindows1252(model_.Runs));
    ShowLists();
    pressedList_ = dragList_ = NewTableList::None;
}

// Deletes and recreates the items of both lists, so no QListWidgetItem pointer may be used after
// this call.
void NewTableDlg::ShowLists() {
    Fill(varList_, model_.VarList());
    Fill(tableList_, model_.TableList());
    SetButtons();
}

void NewTableDlg::TakeSelections() {
    Take(varList_, model_.VarList());
    Take(tableList_, model_.TableList());
}

// Reads the selection first, since the model judges the three buttons by its own Selected flags.
void NewTableDlg::SetButtons() {
    TakeSelections();
    okBtn_->setEnabled(model_.OKEnabled());
    includeBtn_->setEnabled(model_.AddEnabled());
    excludeBtn_->setEnabled(model_.RemoveEnabled());
}

void NewTableDlg::IncludeBtnClick() {
    TakeSelections();
    model_.Include();
    // The entries of a drag begun in this list have just been moved, so that drag is dropped.
    if (dragList_ == NewTableList::Variables) dragList_ = NewTableList::None;
    ShowLists();
}

void NewTableDlg::ExcludeBtnClick() {
    TakeSelections();
    model_.Exclude();
    if (dragList_ == NewTableList::Table) dragList_ = NewTableList::None;
    ShowLists();
}

// Lets the model react to a click in one list, then shows both lists again, as its answer may
// concern either.
void NewTableDlg::ListClicked(NewTableList list) {
    TakeSelections();
    model_.Clicked(list);
    ShowLists();
}

NewTableList NewTableDlg::ListOf(QObject* viewport) const {
    if (viewport == varList_->viewport()) return NewTableList::Variables;
    if (viewport == tableList_->viewport()) return NewTableList::Table;
    return NewTableList::None;
}

// Passes a finished drag to the model. It reads the source from dragList_, so the caller keeps
// that set during the call. The target stays 0 unless the drop is on the table list.
void NewTableDlg::DropAt(NewTableList on, const QPoint& globalPos) {
    TakeSelections();
    int32_t target = 0;
    if (on == NewTableList::Table) {
        // The row under the drop point: its height into the list, from the top row shown.
        const QPoint at = tableList_->viewport()->mapFromGlobal(globalPos);
        // An empty list reports -1 as its row height; the limit of 1 keeps the division valid.
        // With rows 16 high, a drop at y = 40 and row 3 on top, the target is 40 / 16 + 3 = 5.
        const int height = std::max(1, tableList_->sizeHintForRow(0));
        const QModelIndex top = tableList_->indexAt(QPoint(0, 0));
        target = at.y() / height + (top.isValid() ? top.row() : 0);
    }
    model_.Drop(dragList_, on, target, tableList_->currentRow());
    ShowLists();
}

// True when time lies within the double click interval after the noted press in the same list.
// With an interval of 500, presses at 1000 and 1350 belong together and one at 1600 does not.
bool NewTableDlg::AfterFirstClick(NewTableList list, ulong time) const {
    return firstClick_.List == list && time - firstClick_.Time <= static_cast<ulong>(QApplication::doubleClickInterval());
}

// Follows a press through to a drag, a click or a double click. Returning true keeps the event
// from the list, so its own selection handling does not run; the other events go on as usual.
bool NewTableDlg::eventFilter(QObject* watched, QEvent* event) {
    const NewTableList list = ListOf(watched);
    if (list == NewTableList::None) return QDialog::eventFilter(watched, event);
    QListWidget* widget = list == NewTableList::Variables ? varList_ : tableList_;
    switch (event->type()) {
    case QEvent::MouseButtonDblClick: {
        // A double click moves the entry its first click was on, with the entries
        // selected before it: what its two clicks toggled on the way does not count.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const bool paired = AfterFirstClick(list, mouse->timestamp());
        // The first click may have refilled the list, so the entry is found by its noted row and
        // not by the pointer position. If that press was below the entries, the row is -1, item()
        // gives null and nothing moves.
        QListWidgetItem* item = paired ? widget->item(firstClick_.Row) : widget->itemAt(mouse->position().toPoint());
        if (item) {
            if (paired) {
                for (int i = 0; i < widget->count() && i < static_cast<int>(firstClick_.SelectedBefore.size()); ++i)
                    widget->item(i)->setSelected(firstClick_.SelectedBefore[static_cast<std::size_t>(i)]);
            }
            item->setSelected(true);
            if (list == NewTableList::Variables) IncludeBtnClick();
            else ExcludeBtnClick();
        }
        // Clears the press, so that the release that follows neither drops nor unselects, and the
        // note, so that a quick third press starts a new one.
        pressedList_ = dragList_ = NewTableList::None;
        pressedSelected_ = nullptr;
        firstClick_ = {};
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A press that may start a double click notes where it was and what was
        // selected; the second press of the pair keeps that note.
        if (!AfterFirstClick(list, mouse->timestamp()) && mouse->button() == Qt::LeftButton) {
            const QListWidgetItem* under = widget->itemAt(mouse->position().toPoint());
            // Stores a row number and not an item pointer, because a click refills the lists and
            // deletes the items.
            firstClick_ = {list, under ? widget->row(under) : -1, SelectionOf(widget), mouse->timestamp()};
        }
        pressedList_ = list;
        pressPoint_ = mouse->position().toPoint();
        // A press on a selected entry may start a drag of the selection: it is
        // unselected only when the button comes up without a drag.
        QListWidgetItem* item = widget->itemAt(pressPoint_);
        pressedSelected_ = mouse->button() == Qt::LeftButton && item && item->isSelected() ? item : nullptr;
        if (pressedSelected_) {
            // Makes the entry current without touching the selection. The current row matters, as
            // DropAt() hands the one of the table list to the model.
            widget->setCurrentItem(item, QItemSelectionModel::NoUpdate);
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The distance has to exceed 5: from (10, 10) a move to (13, 12) adds up to 5 and is still
        // a click, while (14, 12) makes 6 and starts the drag.
        if (dragList_ == NewTableList::None && pressedList_ == list && (mouse->buttons() & Qt::LeftButton) &&
            (mouse->position().toPoint() - pressPoint_).manhattanLength() > DragStartDistance)
            dragList_ = list;
        // While dragging the selection stays as it is.
        if (dragList_ != NewTableList::None) return true;
        break;
    }
    case QEvent::MouseButtonRelease: {
        // Where the button came up decides the drop: the list under the point.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // The viewport pressed keeps receiving the mouse until the button is up, even outside its
        // area, so both lists are tested with the global point.
        NewTableList on = NewTableList::None;
        if (varList_->viewport()->rect().contains(varList_->viewport()->mapFromGlobal(global))) on = NewTableList::Variables;
        if (tableList_->viewport()->rect().contains(tableList_->viewport()->mapFromGlobal(global))) on = NewTableList::Table;
        const NewTableList dragged = dragList_;
        QListWidgetItem* pressed = pressedSelected_;
        // The state is copied and cleared first, so that each way out below leaves no press or
        // drag behind.
        pressedList_ = dragList_ = NewTableList::None;
        pressedSelected_ = nullptr;
        if (dragged != NewTableList::None) {
            // Set again just for DropAt(), which reads the source list from it. A release outside
            // both lists ends the drag with no change.
            dragList_ = dragged;
            if (on != NewTableList::None) DropAt(on, global);
            dragList_ = NewTableList::None;
            return true;
        }
        // The list never saw this press, so the click is completed here: unselect the entry, then
        // report it. The pointer is not used after ListClicked(), which recreates the items.
        if (pressed) {
            pressed->setSelected(false);
            ListClicked(list);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void NewTableDlg::OKBtnClick() {
    TakeSelections();
    // The runs text has to be in the model before OK() checks it. A refusal keeps the dialog open.
    model_.Runs = platform::ToWindows1252(runs_->text());
    if (!model_.OK()) {
        // A refused number of runs: back to the entry.
        if (model_.RunsShown()) {
            runs_->setFocus();
            runs_->selectAll();
        }
        return;
    }
    accept();
}

void NewTableDlg::CancelBtnClick() {
    // The model is told before the dialog closes, so that it can end its own part of the change.
    model_.Cancel();
    reject();
}

}  // namespace qel
