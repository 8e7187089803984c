// "Linear Regression": fits one column of a table as a polynomial in up to six
// others, with cross terms when asked, over a range of rows. Before the fit a click
// on a term of the drawn equation chooses it and Exclude (Include) takes it out of
// the fit (puts it back); after the fit OK reads "Copy" (the numeric equation to the
// clipboard) and Cancel "Done". The logic is TLinearRegression's, RegressionRows' and
// TRegressionEquationPicture's; this only shows it.
#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include "tables/fit/LinearRegression.h"
#include "tables/fit/RegressionEquationPicture.h"
#include "tables/fit/RegressionRows.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;

namespace qel {

class TTableForm;
class RegressionImage;
class CFStatsDlg;

class LinearRegressionDlg : public QDialog {
    Q_OBJECT
public:
    explicit LinearRegressionDlg(QWidget* parent = nullptr);

    TLinearRegression& Regression() { return regression_; }
    QListWidget* ListBox1() const { return dependent_; }
    QListWidget* ListBox2() const { return independents_; }
    QRadioButton* TableButton(int32_t kind) const { return tables_[static_cast<std::size_t>(kind - 1)]; }
    QLineEdit* FromRowV() const { return fromRow_; }
    QLineEdit* ToRowV() const { return toRow_; }
    QSpinBox* SpinDIG() const { return order_; }
    QCheckBox* CrossTermsBox() const { return cross_; }
    // The drawn equation: presses on it choose terms, in its own pixels.
    QWidget* Image() const;
    QScrollArea* ScrollBox() const { return scrollBox_; }
    const TRegressionEquationPicture& Picture() const { return picture_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* StatsBtn() const { return statsBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }
    QPushButton* ExcludeBtn() const { return excludeBtn_; }
    // "Linear Regression Coefficients" of the fit, as Stats shows it.
    std::unique_ptr<CFStatsDlg> MakeStatsDialog();

private:
    void ChooseTable(int32_t kind);
    void MakeEqn();
    void DrawEqn();
    void ImagePressed(int32_t x, int32_t y);
    void ShowExcludeBtn();
    void OKBtnClick();
    void StatsBtnClick();
    TTableForm* Table() const;

    TLinearRegression regression_;
    int32_t tableKind_ = 0;
    TRegressionRange range_;
    QListWidget* dependent_ = nullptr;
    QListWidget* independents_ = nullptr;
    std::array<QRadioButton*, 4> tables_{};
    QLineEdit* fromRow_ = nullptr;
    QLineEdit* toRow_ = nullptr;
    QSpinBox* order_ = nullptr;
    QCheckBox* cross_ = nullptr;
    QScrollArea* scrollBox_ = nullptr;
    RegressionImage* image_ = nullptr;
    TRegressionEquationPicture picture_;
    int32_t laidOutWidth_ = -1;
    QPushButton* okBtn_ = nullptr;
    QPushButton* statsBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* excludeBtn_ = nullptr;
    bool filling_ = false;
};

}  // namespace qel
