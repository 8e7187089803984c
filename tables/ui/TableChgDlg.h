// "Alter Values" of one column (the header's icon or the cell popup): a row range,
// and the rows cleared or set to a series from a first value by a last value, an
// increment or a multiplier. OK applies the change; an entry that cannot be read
// is selected, the error sound given and the dialog stays open. Its rules live in
// TColumnAlterDialogModel.
#pragma once
#include <QDialog>
#include <memory>
#include "tables/ColumnAlterDialogModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qel {

// The Alter Values dialog of a table column.
class TableChgDlg : public QDialog {
    Q_OBJECT
public:
    TableChgDlg(TTableForm& table, int32_t column, const TGridRect& selection, bool fromIcon,
                      QWidget* parent = nullptr);
    ~TableChgDlg() override;

    QLineEdit* FirstRunV() const { return firstRunV_; }
    QLineEdit* LastRunV() const { return lastRunV_; }
    QLineEdit* FirstValue() const { return firstValue_; }
    QLineEdit* IncorLast() const { return incOrLast_; }
    QRadioButton* ClearValues() const { return clearValues_; }
    QRadioButton* SetValues() const { return setValues_; }
    QComboBox* LastIncBox() const { return lastIncBox_; }
    QPushButton* OKBtn() const { return okBtn_; }

private:
    void ShowValueControls();
    void OKBtnClick();

    std::unique_ptr<TColumnAlterDialogModel> session_;
    QLineEdit* firstRunV_ = nullptr;
    QLineEdit* lastRunV_ = nullptr;
    QLineEdit* firstValue_ = nullptr;
    QLineEdit* incOrLast_ = nullptr;
    QRadioButton* clearValues_ = nullptr;
    QRadioButton* setValues_ = nullptr;
    QComboBox* lastIncBox_ = nullptr;
    QLabel* firstValueLabel_ = nullptr;
    QLabel* units1_ = nullptr;
    QLabel* units2_ = nullptr;
    QPushButton* okBtn_ = nullptr;
};

// Shows the selected entry refused: its text selected, the focus on it, the sound.
void RefuseEntry(QLineEdit* edit);
// The entry an alter dialog's OK refused is shown so (the sound alone without a
// column); true when nothing was refused.
bool ShowAlterEntryRefused(TAlterEntry refused, QLineEdit* firstRow, QLineEdit* lastRow, QLineEdit* firstValue,
                           QLineEdit* secondValue);

}  // namespace qel
