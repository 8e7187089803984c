// "New Lookup Table": the number of columns (1 to 500) and of rows of a new, empty
// Lookup table. OK checks both (the error sound and the focus on the entry refused)
// and makes the table; Cancel drops the open table's undo copy.
#pragma once
#include <QDialog>
#include <cstdint>

class QLineEdit;
class QPushButton;

namespace qel {

class NewLookupDlg : public QDialog {
    Q_OBJECT
public:
    explicit NewLookupDlg(QWidget* parent = nullptr);

    QLineEdit* Columns() const { return columns_; }
    QLineEdit* Rows() const { return rows_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }
    // The size of the table made on OK.
    int32_t RowCount() const { return rowCount_; }
    int32_t ColumnCount() const { return columnCount_; }

private:
    void OKBtnClick();
    void CancelBtnClick();

    QLineEdit* columns_ = nullptr;
    QLineEdit* rows_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    int32_t rowCount_ = 0;
    int32_t columnCount_ = 0;
};

}  // namespace qel
