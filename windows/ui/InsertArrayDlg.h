// Insert/Modify Array: the values of a one- or two-dimensional array typed in a grid
// and written into the Equations window as a block of assignments. Its rules are in
// windows/InsertArray; this shows them.
#pragma once
#include <QDialog>
#include "windows/InsertArray.h"

class QComboBox;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;

namespace qel {

class InsertArrayDlg : public QDialog {
    Q_OBJECT
public:
    // editor: the Equations text OK writes into; lineWidth: its window's width in pixels.
    InsertArrayDlg(EquationWindowServices& editor, int32_t lineWidth, QWidget* parent = nullptr);

    InsertArray& Model() { return model_; }
    QComboBox* NameList() const { return names_; }
    QSpinBox* RowEdit() const { return rows_; }
    QSpinBox* ColEdit() const { return columns_; }
    QTableWidget* Grid() const { return grid_; }
    QToolButton* CopyButton() const { return copy_; }
    QToolButton* PasteButton() const { return paste_; }
    QPushButton* OKBtn() const { return ok_; }

    void CopyButtonClick();
    void PasteButtonClick();
    void OKBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::string CurrentName() const;
    void NameChosen(int index);
    void ShowGrid();
    void UpdateArrayHeadings();
    void SizeChanged();
    // Grows the dialog to show every column and row where the screen has room.
    void FitToGrid();
    // Copy needs more than one selected cell; Paste text on the clipboard.
    void UpdateButtons();
    // Edits in the grid go to the model's cells.
    void TakeGridCells();

    InsertArray model_;
    EquationWindowServices& editor_;
    int32_t lineWidth_;
    QComboBox* names_ = nullptr;
    QSpinBox* rows_ = nullptr;
    QSpinBox* columns_ = nullptr;
    QTableWidget* grid_ = nullptr;
    QToolButton* copy_ = nullptr;
    QToolButton* paste_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool filling_ = false;
};

// Edit > Insert/Modify Array: compiles the equations quietly (a failure shows
// nothing), runs the dialog, and leaves the equations to be compiled again.
void InsertArrayCommand(EquationWindowServices& editor, int32_t lineWidth, QWidget* parent);

}  // namespace qel
