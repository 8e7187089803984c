// "Curve Fit Plotted Data": fits one curve of a plot window with a polynomial of
// order 0 to 6, an exponential, a power law, a logarithm or a typed equation, then
// adds the fitted curve (and its equation) to the plot. OK reads "Fit" until a fit
// succeeded and "Plot" after; every change of form, order, curve, names or equation
// returns it to "Fit". The logic is TCurveFitDialogModel's; this only shows it.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include "tables/fit/CurveFitDialogModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace qel {

class CurveFitDlg : public QDialog {
    Q_OBJECT
public:
    explicit CurveFitDlg(TCurveFitSource source, QWidget* parent = nullptr);
    ~CurveFitDlg() override;

    TCurveFitDialogModel& Session() { return *session_; }
    // The plot windows that hold a plot, by number with their list texts, offered in
    // the "Plot window" box above the curves (the window shown first is current);
    // choosing another lists its curves from sourceOf.
    using PlotWindowChoices = std::vector<std::pair<int32_t, std::string>>;
    void OfferPlotWindows(const PlotWindowChoices& windows, int32_t current,
                          std::function<TCurveFitSource(int32_t)> sourceOf);
    // The plot window whose curves are listed (0 when none was offered).
    int32_t PlotWindowNumber() const { return windowNumber_; }
    QComboBox* PlotWindowBox() const { return windowBox_; }
    QListWidget* ListBox() const { return list_; }
    QRadioButton* FormButton(int32_t kind) const { return forms_[static_cast<std::size_t>(kind - 1)]; }
    QSpinBox* SpinDIG() const { return order_; }
    QLineEdit* XName() const { return xName_; }
    QLineEdit* YName() const { return yName_; }
    QCheckBox* LegendBox() const { return legendBox_; }
    QCheckBox* CopyBox() const { return copyBox_; }
    QLabel* PaintEqn() const { return paintEqn_; }
    QLabel* StaleNote() const { return staleNote_; }
    QPlainTextEdit* UserEqn() const { return userEqn_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* StatsBtn() const { return statsBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }

    // The drawn equation as rich text: "\u" superscripts, "\d" subscripts, every
    // minus sign as the dash of character 150.
    static QString EquationHtml(const std::string& text);

private:
    void ChoosePlotWindow(int32_t number);
    void Refresh();
    void OKBtnClick();
    void StatsBtnClick();
    // The equation box or the memo by the form; the memo, when the user equation form
    // was just chosen, gets the focus with its text selected (not while it is typed
    // in, nor while the names are).
    void ShowForm(bool chosen = false);
    // The memo's prompt names the X and Y now chosen.
    void RefreshPrompt();

    std::unique_ptr<TCurveFitDialogModel> session_;
    QLabel* windowLabel_ = nullptr;
    QComboBox* windowBox_ = nullptr;
    int32_t windowNumber_ = 0;
    std::function<TCurveFitSource(int32_t)> sourceOf_;
    QListWidget* list_ = nullptr;
    std::array<QRadioButton*, 5> forms_{};
    QSpinBox* order_ = nullptr;
    QLineEdit* xName_ = nullptr;
    QLineEdit* yName_ = nullptr;
    QCheckBox* legendBox_ = nullptr;
    QCheckBox* copyBox_ = nullptr;
    QLabel* paintEqn_ = nullptr;
    QLabel* staleNote_ = nullptr;
    QPlainTextEdit* userEqn_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* statsBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    bool filling_ = false;
};

// The statistics dialog of Curve Fit.
// "Curve Fit Statistics": the points, rms, bias and R^2 (or the iterations) and the
// coefficients with their standard errors; OK with "Copy to Clipboard" copies the
// selected rows.
class CFStatsDlg : public QDialog {
    Q_OBJECT
public:
    CFStatsDlg(const std::vector<std::string>& lines, const std::vector<TStatsRow>& rows, QWidget* parent);
    QTableWidget* Grid() const { return grid_; }
    QCheckBox* Clipbox() const { return clipbox_; }

private:
    std::vector<TStatsRow> rows_;
    QTableWidget* grid_ = nullptr;
    QCheckBox* clipbox_ = nullptr;
};

// The Guess values dialog of Curve Fit.
// The guess values, bounds, iteration limit and tolerance of a typed equation: one
// row for each coefficient it uses, labelled by the coefficient's own number.
class CFGuessDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFGuessDlg(QWidget* parent);
    QTableWidget* Grid() const { return grid_; }
    QLineEdit* MaxIt() const { return maxIt_; }
    QLineEdit* Tol() const { return tol_; }

private:
    void OKBtnClick();
    QTableWidget* grid_ = nullptr;
    QLineEdit* maxIt_ = nullptr;
    QLineEdit* tol_ = nullptr;
};

}  // namespace qel
