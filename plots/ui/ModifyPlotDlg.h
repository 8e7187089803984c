// The Modify Plot dialog and its "Modify Automatic Plot Data" dialog: they show
// plots/dialogs/ModifyPlot and PlotDataChoice and hand every change to them. Boxes
// carry their form names as object names ("PlotListBox", "Width", "XChange").
#pragma once
#include <QDialog>
#include "plots/model/ModifyPlotDialogModel.h"
#include "plots/model/PlotDataChoiceDialogModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace qel {

class PlotDataChoiceDlg : public QDialog {
    Q_OBJECT
public:
    PlotDataChoiceDlg(const TPlotDataChoiceDialogModel& choice, QWidget* parent = nullptr);
    TPlotDataChoiceDialogModel& Choice() { return choice_; }
    void accept() override;

private:
    void ShowChoice();
    void ReadChoice();
    TPlotDataChoiceDialogModel choice_;
    QRadioButton* tables_[4]{};
    QSpinBox *first_, *last_, *run_;
    QListWidget *xList_, *yList_;
};

class ModifyPlotDlg : public QDialog {
    Q_OBJECT
public:
    ModifyPlotDlg(TPlotWindow& window, int32_t pixelsPerInch, QWidget* parent = nullptr);
    TModifyPlotDialogModel& Model() { return model_; }
    void accept() override;
    void reject() override;
    // Apply; false (after the refusal is shown) when something was refused.
    bool ApplyChanges();

private:
    void ShowAll();
    void ReadAll();
    bool Refuse(TModifyPlotRefusal refusal);
    void OpenDataChoice();

    TModifyPlotDialogModel model_;
    QLineEdit* title_;
    QListWidget* list_;
    QComboBox *line_, *color_, *symbol_, *borderLine_, *borderColor_, *gridLine_, *gridColor_;
    QSlider* size_;
    QSpinBox* step_;
    QCheckBox *spline_, *autoUpdate_, *errorBars_, *exchange_, *white_, *legend_;
    QPushButton* data_;
    QLineEdit *width_, *height_;
    QLabel *widthUnit_, *heightUnit_;
    QGroupBox *lineGroup_, *gridGroup_;
    bool showing_ = false;
};

// Opens Modify Plot on plot window number (1..10); after it closes the window's
// automatically updated lines are refreshed. True when it closed with OK.
bool OpenModifyPlotDialog(int32_t window, QWidget* parent = nullptr);

}  // namespace qel
