// A table window: the Parametric, Lookup, Arrays or Integral table shown as a child
// window of the main window, its grid drawn by TableGridWidget from the table's
// display-free window model. It comes and goes with its table: closing it hides it,
// closing it with Ctrl held deletes the table; the Edit commands of the main window
// act on its selection.
#pragma once
#include <memory>
#include "tables/TableView.h"
#include "tables/TableWindowModel.h"
#include "windows/ui/ChildSubWindow.h"

class QMdiArea;
class QRect;

namespace qel {

class TableGridWidget;

class TableWindow : public ChildSubWindow, public TTableView {
    Q_OBJECT
public:
    TableWindow(TTableForm& table, QMdiArea* area);
    ~TableWindow() override;

    // The table shown; nullptr once it is gone.
    TTableForm* Table() const { return table_; }
    TTableWindowModel* Model() const { return model_.get(); }
    TableGridWidget* Grid() const { return grid_; }
    // Fits the window to its grid within the main window's room (not when maximised).
    void FitToGrid();
    // Another window came up over this one (the Solution window after Solve): this
    // one moves beside or under it, fitted to the room there, so both stay in sight.
    void MoveClearOf(const QRect& cover);

    // TTableView.
    void TableChanged() override;
    void TableGone() override;
    TTableWindowRect WindowRect() const override;
    void ClientSize(int32_t& width, int32_t& height) const override;
    void PlaceWindow(const TTableWindowRect& rect) override;
    void ShowInFront() override;

    // The Edit commands.
    bool CanUndo() const override;
    void Undo() override;
    bool CanCut() const override;
    void Cut() override;
    bool CanCopy() const override;
    void Copy() override;
    bool CanPaste() const override;
    void Paste() override;
    bool CanClear() const override;
    void Clear() override;
    bool CanSelectAll() const override;
    void SelectAll() override;
    std::string CommandCaption(WindowCommand command) const override;

protected:
    void OnActivated() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool Can(WindowCommand command) const;
    void RunCommandHere(WindowCommand command);
    bool GridFocused() const;

    TTableForm* table_;
    QMdiArea* area_;
    std::unique_ptr<TTableWindowModel> model_;
    TableGridWidget* grid_ = nullptr;
};

// Every table kept open gets its window in the main window's area from now on (and
// those open now); nullptr: tables get no window.
void InstallTableWindows(QMdiArea* area);
// The window of a table kind (1..4), nullptr when none.
TableWindow* TableWindowOfKind(int32_t tableKind);

}  // namespace qel
