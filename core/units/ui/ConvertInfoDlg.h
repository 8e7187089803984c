// The Unit Conversion Information dialog (menu Options > "Unit &Conversion Info"): the
// groups of the unit table, the units of the chosen group, and the size of a chosen
// unit in base units. A thin view over ConvertInfoDialogModel.
#pragma once
#include <QDialog>
#include "core/units/ConvertInfoDialogModel.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace qel {

// The Unit Conversion Information dialog.
class TConvertInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit TConvertInfoDlg(QWidget* parent = nullptr);

    QListWidget* DimensionBox() const { return dimensionBox_; }
    QListWidget* UnitsBox() const { return unitsBox_; }
    QLabel* ConvValue() const { return convValue_; }
    const ConvertInfoDialogModel& Model() const { return model_; }

    // Fills the lists from the unit table and selects the group chosen last.
    void FormActivate();

private slots:
    void DimensionBoxClick(int row);
    void UnitsBoxClick(int row);

private:
    void ShowDimensions();
    void ShowUnits();

    ConvertInfoDialogModel model_;
    QListWidget* dimensionBox_ = nullptr;
    QListWidget* unitsBox_ = nullptr;
    QLabel* convValue_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};

// The dialog while it is shown; nil otherwise.
extern TConvertInfoDlg* ConvertInfoDlg;

// The menu command: creates the dialog, shows it modally and frees it.
void UnitConversionInfo(QWidget* parent);

}  // namespace qel
