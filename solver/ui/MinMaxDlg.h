// "Find Minimum or Maximum": the objective variable, the independent variables (as
// many as the model has degrees of freedom), minimise or maximise, the method, the
// function-call limit and the tolerance; for Min/Max Table also the run range and
// whether each run starts from the previous solution. OK fills MinMaxSettings once
// every independent variable has bounds.
#pragma once
#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

namespace qel {

class MinMaxDlg : public QDialog {
    Q_OBJECT
public:
    // Reads the candidates from the structure that PrepareMinMax analysed.
    explicit MinMaxDlg(bool tableMode, QWidget* parent = nullptr);

    QListWidget* ListBox1() const { return listBox1_; }
    QListWidget* ListBox2() const { return listBox2_; }
    QRadioButton* MinimizeB() const { return minimize_; }
    QRadioButton* MaximizeB() const { return maximize_; }
    QRadioButton* Algorithm1() const { return algorithm1_; }
    QRadioButton* Algorithm2() const { return algorithm2_; }
    QLineEdit* MaxItV() const { return maxItV_; }
    QLineEdit* TolV() const { return tolV_; }
    QLineEdit* FirstV() const { return firstV_; }
    QLineEdit* LastV() const { return lastV_; }
    QCheckBox* Update() const { return update_; }
    QLabel* Select() const { return select_; }
    QLabel* Label2() const { return label2_; }
    QPushButton* BoundsB() const { return boundsB_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }
    const std::vector<int16_t>& Candidates() const { return candidates_; }

private:
    void FormActivate();
    void ListBox1Click();
    void ListBox2Click(QListWidgetItem* focused);
    void BoundsBClick();
    void OKBtnClick();
    void CancelBtnClick();
    // The selected items of ListBox2 in list order (at most ten) into the settings.
    void ReadIndependent();
    int32_t SelectedCount() const;
    // Focus to the edit, its text selected, a beep; the dialog stays open.
    void Reject(QLineEdit* edit);

    bool tableMode_;
    std::vector<int16_t> candidates_;
    QListWidget* listBox1_ = nullptr;
    QListWidget* listBox2_ = nullptr;
    QRadioButton* minimize_ = nullptr;
    QRadioButton* maximize_ = nullptr;
    QGroupBox* method_ = nullptr;
    QRadioButton* algorithm1_ = nullptr;
    QRadioButton* algorithm2_ = nullptr;
    QLineEdit* maxItV_ = nullptr;
    QLineEdit* tolV_ = nullptr;
    QLabel* select_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* firstL_ = nullptr;
    QLabel* lastL_ = nullptr;
    QLineEdit* firstV_ = nullptr;
    QLineEdit* lastV_ = nullptr;
    QCheckBox* update_ = nullptr;
    QPushButton* boundsB_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

// Shows the dialog modally (Min/Max: table mode off) and returns the modal result
// in the platform's numbers (OK 1, Cancel 2); installed as the dispatcher's hook.
int32_t RunMinMaxDialog();
void InstallQtMinMaxDialog();

}  // namespace qel
