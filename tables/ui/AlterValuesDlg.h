// "Alter Parametric Table Values" (Tables menu): a column of the Parametric table
// from a list, a run range, and the runs cleared or set to a series. Apply changes
// the table and stays open; OK changes it and closes; Cancel gives the table back as
// it was when the dialog opened. Its rules live in TParametricAlterDialogModel.
#pragma once
#include <QDialog>
#include <memory>
#include "tables/ParametricAlterDialogModel.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qel {

class AlterValuesDlg : public QDialog {
    Q_OBJECT
public:
    explicit AlterValuesDlg(TTableForm& table, QWidget* parent = nullptr);
    ~AlterValuesDlg() override;

    QLineEdit* FirstRunV() const { return firstRunV_; }
    QLineEdit* LastRunV() const { return lastRunV_; }
    QListWidget* ListBox() const { return listBox_; }
    QRadioButton* ClearValues() const { return clearValues_; }
    QRadioButton* SetValues() const { return setValues_; }
    QLineEdit* FirstValue() const { return firstValue_; }
    QComboBox* LastIncBox() const { return lastIncBox_; }
    QLineEdit* IncorLast() const { return incOrLast_; }
    QPushButton* ApplyBtn() const { return apply_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }

private:
    void FillFirstValue();
    void EnableValueControls();
    bool FillTable();

    std::unique_ptr<TParametricAlterDialogModel> session_;
    QLineEdit* firstRunV_ = nullptr;
    QLineEdit* lastRunV_ = nullptr;
    QListWidget* listBox_ = nullptr;
    QRadioButton* clearValues_ = nullptr;
    QRadioButton* setValues_ = nullptr;
    QLabel* firstValueLabel_ = nullptr;
    QLineEdit* firstValue_ = nullptr;
    QComboBox* lastIncBox_ = nullptr;
    QLineEdit* incOrLast_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

}  // namespace qel
