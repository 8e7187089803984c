// The draw grid of a table window: paints the visible cells of its table through
// QPainter (headers with names and units, row labels, the run marker, data cells in
// their styles and colours), keeps the in-place editor over the current cell, and
// passes presses, keys and edits to the window's display-free model.
#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <functional>
#include "tables/TableWindowModel.h"

class QDialog;
class QLineEdit;
class QMenu;
class QSpinBox;

namespace qel {

class TableGridWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    TableGridWidget(TTableWindowModel& model, QWidget* parent = nullptr);

    // The grid font from the preferences and the sizes that follow from it.
    void SetFont();
    // Scroll bars and the editor follow the model; the viewport repaints.
    void Refresh();
    // The cells painted by the last paint (the benchmark counts them).
    int64_t CellsPainted() const { return cellsPainted_; }
    QLineEdit* Editor() const { return editor_; }
    bool EditorOpen() const;
    // Opens the in-place editor on the current cell with its text (or the given one).
    void OpenEditor(const QString* startText = nullptr);
    // The popups (tests trigger their items); the row popup of the pressed row header.
    QMenu* CellMenu() const { return cellMenu_; }
    QMenu* RowMenu() const { return rowMenu_; }
    QSpinBox* RunSelector() const { return runSelector_; }
    // Whether popups are shown (exec'd) when asked; tests prepare them only.
    bool runPopups = true;
    // The table was deleted by a command of the grid.
    std::function<void()> tableDeleted;
    // A column border was dragged: the window fits its grid again.
    std::function<void()> widthsChanged;
    // Runs a dialog the grid opens (unset: modally); tests drive the dialog here.
    std::function<int(QDialog&)> runDialog;
    // The Format dialog of a column (a right press on its header); true when the
    // table went with its last column.
    bool OpenFormatDialog(int32_t column);
    // Alter Values of a numeric column, from the header's icon or the cell popup.
    void OpenAlterValues(int32_t column, bool fromIcon);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintCell(QPainter& p, int32_t col, int32_t row);
    void PaintHeader(QPainter& p, int32_t col, const QRect& r);
    void PaintCorner(QPainter& p, const QRect& r);
    int DrawName(QPainter& p, const std::string& name, int x, int y, bool draw);
    int DrawUnits(QPainter& p, const std::string& units, int x, int y, bool draw);
    void UpdateScrollBars();
    // The window fits the grid again once the event that widened a column is done.
    void RefitSoon();
    void PlaceEditor();
    void CloseEditor();
    void BuildMenus();
    void ShowCellMenu(const QPoint& at);
    void ShowRowMenu(const QPoint& at);
    // Commits the edit; a refused text puts the editor back on its cell.
    bool CommitEdit();
    void AfterCommand(bool deleted);
    int RunDialog(QDialog& dialog);
    int ColumnBorderAt(int x, int y) const;

    TTableWindowModel& model_;
    QFont font_;
    QLineEdit* editor_ = nullptr;
    QMenu* cellMenu_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    QSpinBox* runSelector_ = nullptr;
    int64_t cellsPainted_ = 0;
    int resizingColumn_ = -1;
    int resizeStartX_ = 0, resizeStartWidth_ = 0;
    bool syncingScroll_ = false;
    bool refitPending_ = false;  // a column grew while painting: the window fits it next
    bool tellingRefusal_ = false;  // the message on a refused text is up
};

}  // namespace qel
