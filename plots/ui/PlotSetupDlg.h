// "Plot Setup": table, X and Y columns, rows, both axes, line, symbol, colour or bar
// style and the options of new plot lines. Its rules are in plots/setup/PlotSetup;
// this shows them and hands every click to it.
#pragma once
#include <QDialog>
#include "plots/setup/PlotSetupDialogModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace qel {

class PlotSetupDlg : public QDialog {
    Q_OBJECT
public:
    PlotSetupDlg(int32_t window, bool barPlot, bool overlay, QWidget* parent = nullptr);

    TPlotSetupDialogModel& Model() { return model_; }
    // Shows the model again after it was changed directly (pictures, scripts).
    void RefreshFromModel() { Refresh(); }
    QListWidget* ListBoxX() const { return listX_; }
    QListWidget* ListBoxY() const { return listY_; }
    QRadioButton* TableButton(int32_t kind) const { return tables_[kind]; }
    QLineEdit* FromRowV() const { return fromRow_; }
    QLineEdit* ToRowV() const { return toRow_; }
    // Axis 0 X, 1 Y.
    QLineEdit* MinV(int axis) const { return axes_[axis].min; }
    QLineEdit* MaxV(int axis) const { return axes_[axis].max; }
    QLineEdit* IntervalV(int axis) const { return axes_[axis].interval; }
    QRadioButton* LogButton(int axis) const { return axes_[axis].log; }
    QRadioButton* LinearButton(int axis) const { return axes_[axis].linear; }
    QCheckBox* GridBox(int axis) const { return axes_[axis].grid; }
    QToolButton* StyleBox(int axis) const { return axes_[axis].style; }
    QToolButton* DigitBox(int axis) const { return axes_[axis].digits; }
    QCheckBox* UseLeftScaleBox() const { return useLeft_; }
    QGroupBox* YScaleBox() const { return sideBox_; }
    QRadioButton* LeftRB() const { return leftRB_; }
    QRadioButton* RightRB() const { return rightRB_; }
    QCheckBox* SmoothingBox() const { return spline_; }
    QCheckBox* AutoUpdate() const { return autoUpdate_; }
    QCheckBox* LegendBox() const { return legend_; }
    QCheckBox* ErrorBarsCB() const { return errorBars_; }
    QComboBox* LineBox() const { return lineBox_; }
    QComboBox* SymbolBox() const { return symbolBox_; }
    QComboBox* BarBox() const { return barBox_; }
    QComboBox* ColorBox() const { return colorBox_; }
    QSpinBox* ParametricRow() const { return run_; }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* CancelBtn() const { return cancel_; }

private:
    struct AxisControls {
        QGroupBox* group = nullptr;
        QLineEdit* min = nullptr;
        QLineEdit* max = nullptr;
        QLineEdit* interval = nullptr;
        QLabel* intervalLabel = nullptr;
        QRadioButton* linear = nullptr;
        QRadioButton* log = nullptr;
        QToolButton* style = nullptr;
        QToolButton* digits = nullptr;
        QLabel* formatLabel = nullptr;
        QCheckBox* grid = nullptr;
    };
    void BuildAxis(int axis, QGroupBox* group);
    // Shows the model's fields; the widgets' own signals are held meanwhile.
    void Refresh();
    // The edits and boxes that only OK reads go to the model.
    void TakeEntries();
    void OKBtnClick();

    TPlotSetupDialogModel model_;
    bool refreshing_ = false;
    QListWidget* listX_ = nullptr;
    QListWidget* listY_ = nullptr;
    QRadioButton* tables_[5] = {};
    QSpinBox* run_ = nullptr;
    QLineEdit* fromRow_ = nullptr;
    QLineEdit* toRow_ = nullptr;
    AxisControls axes_[2];
    QCheckBox* useLeft_ = nullptr;
    QGroupBox* sideBox_ = nullptr;
    QRadioButton* leftRB_ = nullptr;
    QRadioButton* rightRB_ = nullptr;
    QCheckBox* spline_ = nullptr;
    QCheckBox* autoUpdate_ = nullptr;
    QCheckBox* legend_ = nullptr;
    QCheckBox* errorBars_ = nullptr;
    QLabel* lineLabel_ = nullptr;
    QLabel* symbolLabel_ = nullptr;
    QComboBox* lineBox_ = nullptr;
    QComboBox* symbolBox_ = nullptr;
    QComboBox* barBox_ = nullptr;
    QComboBox* colorBox_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Plot Setup on the window, modal over parent; true when it made lines.
bool RunPlotSetupDialog(int32_t window, bool barPlot, bool overlay, QWidget* parent);

}  // namespace qel
