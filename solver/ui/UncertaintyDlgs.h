// "Determine Propagation of Uncertainty" (the calculated variable and the measured
// ones, and for the table command the run range) and "Uncertainties of Measured
// Variables" (a grid of the measured variables in which each uncertainty is typed
// as an absolute value or as a fraction of the value).
#pragma once
#include <QDialog>
#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace qel {

// The Uncertainty Propagation dialog.
class UncertDlg : public QDialog {
    Q_OBJECT
public:
    // Table mode follows UncertaintyTableMode.
    explicit UncertDlg(QWidget* parent = nullptr);

    QListWidget* ListBox1() const { return listBox1_; }
    QListWidget* ListBox2() const { return listBox2_; }
    QPushButton* SetUncertB() const { return setUncertB_; }
    QPushButton* OK() const { return ok_; }
    QPushButton* Cancel() const { return cancel_; }
    QLineEdit* FirstV() const { return firstV_; }
    QLineEdit* LastV() const { return lastV_; }
    // The variable index an item carries.
    static int32_t ItemVariable(const QListWidget* list, int row);

private:
    void FormActivate();
    void ListBox2Click();
    void SetUncertBClick();
    void OKClick();
    // The selected measured variables, in list order.
    std::vector<int32_t> SelectedMeasured() const;
    bool ReadRunRange();

    bool tableMode_;
    QListWidget* listBox1_ = nullptr;
    QListWidget* listBox2_ = nullptr;
    QPushButton* setUncertB_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QLabel* firstL_ = nullptr;
    QLabel* lastL_ = nullptr;
    QLineEdit* firstV_ = nullptr;
    QLineEdit* lastV_ = nullptr;
};

class MeasuredUncertaintiesDlg : public QDialog {
    Q_OBJECT
public:
    // Grid columns.
    enum Column { VariableCol = 0, ValueCol = 1, UnitsCol = 2, AbsoluteCol = 3, RelativeCol = 4 };

    explicit MeasuredUncertaintiesDlg(QWidget* parent = nullptr);

    QTableWidget* Grid() const { return grid_; }
    QPushButton* OK() const { return ok_; }
    QPushButton* Cancel() const { return cancel_; }

private:
    void FormActivate();
    void FillRow(int row);
    void GridSetEditText(int row, int col);
    void GridSelectCell(int row, int col);
    void GridMouseDown(int row, int col);
    void OKClick();
    void CancelClick();

    QTableWidget* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool editError_ = false;
    bool filling_ = false;
    int errorRow_ = 0, errorCol_ = 0;
    std::array<long double, 31> uncertaintyBackup_{};
    std::array<uint8_t, 31> relativeBackup_{};
};

}  // namespace qel
