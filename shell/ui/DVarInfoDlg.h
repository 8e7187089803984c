// "Default Variable Information": the guess, bounds, display format and units that a
// new variable takes from the first letter of its name, one row per letter. Its rules
// are in windows/DefaultVariableInfo; this shows them. Options > Default Info.
#pragma once
#include <QDialog>
#include "windows/DefaultVariableInfo.h"

class QMenu;
class QPushButton;
class QTableWidget;

namespace qel {

class MainFrame;

// The Default Info dialog.
class DVarInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit DVarInfoDlg(QWidget* parent = nullptr);

    DefaultVariableInfo& Info() { return info_; }
    QTableWidget* Grid() const { return grid_; }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* StoreBtn() const { return store_; }
    QPushButton* LoadBtn() const { return load_; }
    QPushButton* CancelBtn() const { return cancel_; }
    QMenu* StyleMenu() const { return styleMenu_; }
    QMenu* DigitMenu() const { return digitMenu_; }

    void reject() override;

private:
    void ShowRow(int32_t row);
    void ShowAll();
    void CellChanged(int row, int column);
    void CurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void CellPressed(int row, int column);
    // A cell being typed in hands its text over before a button acts.
    void CommitEdit();
    void ReturnToBadCell();

    DefaultVariableInfo info_;
    QTableWidget* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QMenu* styleMenu_ = nullptr;
    QMenu* digitMenu_ = nullptr;
    int32_t menuRow_ = -1;
    bool filling_ = false;
};

// Options > Default Info: the dialog, modal; the Solution window shows the changes.
void DefaultInfoCommand(MainFrame& frame);

}  // namespace qel
