// "Tolerances": the stop criteria of the solver on one page, the step control of
// INTEGRAL on the other. Its rules are in shell/TolerancesDialogModel; this shows them.
#pragma once
#include <QDialog>
#include "shell/TolerancesDialogModel.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace qel {

class MainFrame;

// The Tolerances dialog.
class StopCritDlg : public QDialog {
    Q_OBJECT
public:
    explicit StopCritDlg(QWidget* parent = nullptr);

    TolerancesDialogModel& Model() { return model_; }
    QTabWidget* Pages() const { return pages_; }
    QLineEdit* Edit(ToleranceEntry entry) const;
    QRadioButton* FixedRB() const { return fixedRB_; }
    QRadioButton* VariableRB() const { return variableRB_; }
    QSpinBox* FixedEdit() const { return fixedEdit_; }
    QSpinBox* IntervalEdit() const { return intervalEdit_; }
    QSpinBox* MinEdit() const { return minEdit_; }
    QSpinBox* MaxEdit() const { return maxEdit_; }
    QGroupBox* StepGroup() const { return stepGroup_; }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* StoreBtn() const { return store_; }
    QPushButton* CancelBtn() const { return cancel_; }

    // Escape and the close box cancel as Cancel does.
    void reject() override;
    void done(int result) override;

private:
    void Show(const ToleranceEntries& e);
    ToleranceEntries Taken() const;
    // The fixed step enables its spin; variable steps their interval and the group.
    void FixStepControls();
    // After a refused entry: its page in front, the focus in it with its text selected.
    void ReturnTo(ToleranceEntry entry);
    void OKBtnClick();
    void StoreClick();

    TolerancesDialogModel model_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* iters_ = nullptr;
    QLineEdit* relResid_ = nullptr;
    QLineEdit* chgVars_ = nullptr;
    QLineEdit* elapsed_ = nullptr;
    QRadioButton* fixedRB_ = nullptr;
    QRadioButton* variableRB_ = nullptr;
    QSpinBox* fixedEdit_ = nullptr;
    QSpinBox* intervalEdit_ = nullptr;
    QGroupBox* stepGroup_ = nullptr;
    QSpinBox* minEdit_ = nullptr;
    QSpinBox* maxEdit_ = nullptr;
    QLineEdit* halveEdit_ = nullptr;
    QLineEdit* doubleEdit_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Options > Tolerances.
void TolerancesCommand(MainFrame& frame);

}  // namespace qel
