#include "tables/ui/TableWindow.h"

#include <algorithm>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QScrollBar>
#include "core/base/RunState.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "tables/OpenTables.h"
#include "tables/TableClipboard.h"
#include "tables/TableGridLayout.h"
#include "tables/TableWindowSpot.h"
#include "tables/ui/TableGridWidget.h"

namespace qel {

namespace {

std::string CaptionOf(const TTableForm& table) {
    if (!table.Caption.empty()) return table.Caption;
    switch (table.Kind()) {
        case ParametricTableKind: return "Parametric Table";
        case LookupTableKind: return table.LookupFile.empty() ? "Lookup Table" : "Lookup Table: " + table.LookupFile;
        case ArraysTableKind: return "Arrays Table";
        default: return "Integral Table";
    }
}

bool ClipboardHasText() {
    const std::optional<std::string> text = platform::ClipboardText().GetText();
    return text && !text->empty();
}

// Shift as the key or click that runs the command had it (Ctrl+Shift+C carries it),
// or as the keyboard has it now: a question to the system after the event may come
// when a quick hand has let go already.
bool ShiftHeld() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier) ||
           platform::Keys().IsKeyDown(platform::Key::Shift);
}

}  // namespace

TableWindow::TableWindow(TTableForm& table, QMdiArea* area)
    : ChildSubWindow(TableKindToTag(table.Kind()), CaptionOf(table)), table_(&table), area_(area) {
    setObjectName(QString::fromLatin1(CaptionOf(table).c_str()).remove(' '));
    model_ = std::make_unique<TTableWindowModel>(table);
    grid_ = new TableGridWidget(*model_);
    grid_->tableDeleted = [] {};
    grid_->widthsChanged = [this] { FitToGrid(); };
    SetContent(grid_);
    table.View = this;
    SetWindowOfKind(Kind(), this);
    if (area_) {
        area_->addSubWindow(this);
        // The Arrays table opens at (40, 20), the others one under another.
        const int step = 24 * (table.Kind() - 1);
        move(table.Kind() == ArraysTableKind ? QPoint(40, 20) : QPoint(step, step));
        const QSize room = area_->viewport()->size();
        resize(std::max(room.width() - x(), 200), std::max(room.height() - y(), 150));
    }
    hide();
    FitToGrid();
}

TableWindow::~TableWindow() {
    if (table_ && table_->View == this) table_->View = nullptr;
}

void TableWindow::FitToGrid() {
    if (!table_ || isMaximized() || !area_) return;
    const QSize room = area_->viewport()->size();
    const QScrollBar* vertical = grid_->verticalScrollBar();
    const QScrollBar* horizontal = grid_->horizontalScrollBar();
    const int barWidth = vertical->sizeHint().width(), barHeight = horizontal->sizeHint().height();
    // The frame around the cells without the scroll bars the grid shows now: a bar
    // that comes or goes with this fit is in the client size fitted.
    const int frameWidth = width() - grid_->viewport()->width() - (vertical->isVisibleTo(grid_) ? barWidth : 0);
    const int frameHeight = height() - grid_->viewport()->height() - (horizontal->isVisibleTo(grid_) ? barHeight : 0);
    const TGridFit fit = FitTableWindow(model_->Grid(), std::max(room.width() - x() - frameWidth, 100),
                                        std::max(room.height() - y() - frameHeight, 80), barWidth, barHeight);
    grid_->setVerticalScrollBarPolicy(fit.VerticalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    grid_->setHorizontalScrollBarPolicy(fit.HorizontalBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    resize(fit.ClientWidth + frameWidth, fit.ClientHeight + frameHeight);
    model_->StoreWidths();
    grid_->Refresh();
}

void TableWindow::MoveClearOf(const QRect& cover) {
    if (!table_ || !area_ || isMaximized() || isMinimized()) return;
    const QSize room = area_->viewport()->size();
    const TWindowSpot spot =
        SpotClearOf(WindowRect(), {cover.top(), cover.left(), cover.width(), cover.height()}, room.width(), room.height());
    if (!spot.Move) return;
    move(spot.Left, spot.Top);
    FitToGrid();
}

void TableWindow::TableChanged() {
    if (!table_) return;
    const bool counts = model_->SyncCounts();
    if (counts) FitToGrid();
    model_->FollowRunRange();
    // A saved Lookup table names its new file.
    setWindowTitle(platform::FromWindows1252(CaptionOf(*table_)));
    grid_->Refresh();
}

void TableWindow::TableGone() {
    // The table is being destroyed: this window goes too and never touches it again.
    table_ = nullptr;
    SetWindowOfKind(Kind(), nullptr);
    if (ActiveChild() == this) SetActiveChild(nullptr);
    hide();
    if (area_) area_->removeSubWindow(this);
    deleteLater();
}

TTableWindowRect TableWindow::WindowRect() const {
    const QRect r = geometry();
    return {r.top(), r.left(), r.width(), r.height()};
}

void TableWindow::ClientSize(int32_t& width, int32_t& height) const {
    width = grid_->width();
    height = grid_->height();
}

void TableWindow::PlaceWindow(const TTableWindowRect& rect) {
    if (rect.Width <= 0 || rect.Height <= 0 || isMaximized()) return;
    // A place from a file made on another screen is kept within the main window.
    QRect place(rect.Left, rect.Top, rect.Width, rect.Height);
    if (area_) {
        const QSize room = area_->viewport()->size();
        place.setSize(place.size().boundedTo(room).expandedTo(QSize(100, 80)));
        place.moveTo(std::clamp(place.left(), 0, std::max(room.width() - place.width(), 0)),
                     std::clamp(place.top(), 0, std::max(room.height() - place.height(), 0)));
    }
    setGeometry(place);
}

void TableWindow::ShowInFront() {
    if (!table_) return;
    // The window may hold more or fewer rows than when it was last fitted.
    FitToGrid();
    Show();
    if (area_) area_->setActiveSubWindow(this);
    raise();
}

void TableWindow::OnActivated() {
    if (table_) model_->Activated(ActivateTick());
}

void TableWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    // Ctrl held: the table goes with its window; otherwise the window only hides.
    if (table_ && platform::Keys().IsKeyDown(platform::Key::Ctrl)) {
        if (!model_->Commit()) return;
        DeleteTable(*table_);
        return;
    }
    if (table_ && !model_->Commit()) return;
    Hide();
}

void TableWindow::showEvent(QShowEvent* event) {
    ChildSubWindow::showEvent(event);
    // Laid out now: the window fits the grid it shows.
    FitToGrid();
}

bool TableWindow::GridFocused() const { return grid_->hasFocus() || grid_->EditorOpen(); }

bool TableWindow::Can(WindowCommand command) const {
    return table_ && model_->CanRun(command, GridFocused(), command == WindowCommand::Paste && ClipboardHasText());
}

void TableWindow::RunCommandHere(WindowCommand command) {
    if (!Can(command)) return;
    if (model_->Run(command, command == WindowCommand::Copy && ShiftHeld())) return;  // the table is gone
    grid_->Refresh();
}

bool TableWindow::CanUndo() const { return Can(WindowCommand::Undo); }
void TableWindow::Undo() { RunCommandHere(WindowCommand::Undo); }
bool TableWindow::CanCut() const { return Can(WindowCommand::Cut); }
void TableWindow::Cut() { RunCommandHere(WindowCommand::Cut); }
bool TableWindow::CanCopy() const { return Can(WindowCommand::Copy); }
void TableWindow::Copy() { RunCommandHere(WindowCommand::Copy); }
bool TableWindow::CanPaste() const { return Can(WindowCommand::Paste); }
void TableWindow::Paste() { RunCommandHere(WindowCommand::Paste); }
bool TableWindow::CanClear() const { return Can(WindowCommand::Clear); }
void TableWindow::Clear() { RunCommandHere(WindowCommand::Clear); }
bool TableWindow::CanSelectAll() const { return Can(WindowCommand::SelectAll); }
void TableWindow::SelectAll() { RunCommandHere(WindowCommand::SelectAll); }

std::string TableWindow::CommandCaption(WindowCommand command) const {
    if (!table_) return {};
    return model_->Caption(command, ShiftHeld());
}

void InstallTableWindows(QMdiArea* area) {
    if (!area) {
        MakeTableView = nullptr;
        return;
    }
    MakeTableView = [area](TTableForm& table) { new TableWindow(table, area); };
    for (int32_t kind = ParametricTableKind; kind <= IntegralTableKind; ++kind)
        if (TTableForm* table = TableFormOf(kind); table && !table->View) new TableWindow(*table, area);
}

TableWindow* TableWindowOfKind(int32_t tableKind) {
    return dynamic_cast<TableWindow*>(WindowOfKind(TableKindToTag(tableKind)));
}

}  // namespace qel
