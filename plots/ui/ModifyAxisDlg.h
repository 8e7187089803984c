// The Modify Axis Information dialog: shows plots/dialogs/ModifyAxis and hands every
// change to it. Boxes carry their form names as object names ("MinVE", "IntervalV").
#pragma once
#include <QDialog>
#include <memory>
#include "plots/model/ModifyAxisDialogModel.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qel {

class ModifyAxisDlg : public QDialog {
    Q_OBJECT
public:
    ModifyAxisDlg(TPlotWindow& window, int32_t axis, QWidget* parent = nullptr);
    TModifyAxisDialogModel& Model() { return model_; }
    void accept() override;
    void reject() override;

private:
    void ShowFields();
    void ReadFields();
    void Refuse(TAxisBox box);
    void SwitchTo(int32_t axis);

    TModifyAxisDialogModel model_;
    QRadioButton* axes_[3]{};
    QCheckBox* autoScale_;
    QLineEdit *min_, *max_, *interval_, *minor_, *size_;
    QCheckBox *logTicks_, *grid_, *zero_, *showScale_, *bold_, *italic_;
    QRadioButton *linear_, *log_;
    QPushButton *toggle_, *format_, *digits_;
    QComboBox *font_, *color_;
    QGroupBox* display_;
    QWidget* intervalLabel_ = nullptr;
    bool showing_ = false;
};

// Opens the dialog on plot window number (1..10) with the axis preselected (1 X, 2 left
// Y, 3 right Y); after OK the window's automatically updated lines are refreshed.
// True when it closed with OK.
bool OpenModifyAxisDialog(int32_t window, int32_t axis, QWidget* parent = nullptr);

}  // namespace qel
