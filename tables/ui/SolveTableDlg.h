// "Solve Table": the run range of the Parametric table to solve and three options
// (update the guesses from each run's solution, stop at the first warning, take the
// diagram's inputs). OK checks the range and solves the runs.
#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qel {

class SolveTableDlg : public QDialog {
    Q_OBJECT
public:
    // diagramInputs: the main diagram has an input item, whose values the runs may take.
    explicit SolveTableDlg(bool diagramInputs, QWidget* parent = nullptr);

    QLineEdit* FirstV() const { return firstV_; }
    QLineEdit* LastV() const { return lastV_; }
    QCheckBox* UpdateGuessBox() const { return updateGuessBox_; }
    QCheckBox* StoponWarningBox() const { return stopOnWarningBox_; }
    QCheckBox* UseDiagramW() const { return useDiagramW_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }

private:
    void FormActivate(bool diagramInputs);
    void OKBtnClick();
    // Focus to the edit, its text selected, a beep; the dialog stays open.
    void Reject(QLineEdit* edit);

    QLineEdit* firstV_ = nullptr;
    QLineEdit* lastV_ = nullptr;
    QCheckBox* updateGuessBox_ = nullptr;
    QCheckBox* stopOnWarningBox_ = nullptr;
    QCheckBox* useDiagramW_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

}  // namespace qel
