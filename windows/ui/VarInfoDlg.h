// "Variable Information": the guess, bounds, display format and units of the used
// variables of CurrentModule in a grid. Its rules are in windows/VariableInfo; this
// shows them. Opened by Options > Variable Info and by Min/Max for the bounds of its
// independent variables.
#pragma once
#include <QDialog>
#include <memory>
#include <vector>
#include "windows/VariableInfo.h"

class QCheckBox;
class QComboBox;
class QMenu;
class QPushButton;
class QTableWidget;

namespace qel {

// The Variable Information dialog.
class VarInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit VarInfoDlg(QWidget* parent = nullptr);

    // The module shown.
    VariableInfo& Info() { return *info_; }
    QComboBox* BlocksBox() const { return module_; }
    QTableWidget* Grid() const { return grid_; }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* CancelBtn() const { return cancel_; }
    QPushButton* UpdateBtn() const { return update_; }
    QPushButton* PrintBtn() const { return print_; }
    QCheckBox* ShowArrayElmtsCB() const { return showElements_; }
    QMenu* StyleMenu() const { return styleMenu_; }
    QMenu* DigitMenu() const { return digitMenu_; }
    QMenu* ShowMenu() const { return showMenu_; }
    // The row the format menus act on (the row of the press that opened them).
    void SetMenuRow(int32_t row) { menuRow_ = row; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The column widths for the dialog's width; the units take the rest.
    void FitColumns();
    // Every row again, after the rows shown changed.
    void ShowAllRows();
    void ShowRow(int32_t row);
    void CellChanged(int row, int column);
    void CurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void CellPressed(int row, int column);
    void OKBtnClick();
    // OK, then the rows printed as the dialog closes.
    void PrintBtnClick();
    // Beeps and puts the selection on the model's bad cell, which is then forgotten.
    void ReturnToBadCell();
    void ShowMenuChecks();

    // OK for every module: each checked first, then each written.
    bool AcceptAll();

    std::vector<std::unique_ptr<VariableInfo>> modules_;
    VariableInfo* info_ = nullptr;
    QComboBox* module_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* update_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* openFile_ = nullptr;
    QPushButton* saveFile_ = nullptr;
    QCheckBox* showElements_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QMenu* digitMenu_ = nullptr;
    QMenu* showMenu_ = nullptr;
    int32_t menuRow_ = -1;
    bool filling_ = false;
};

// The dialog as Min/Max's Bounds button and the Variable Info command open it: true
// on OK.
bool RunVarInfoDialog();
void InstallQtVariableInfoDialog();

}  // namespace qel
