// "Specify Unit System": SI or English, mass or mole basis, degrees or radians, the
// pressure and the temperature unit of the document, in five groups of two buttons.
// Its rules are in shell/UnitSystemDialogModel; this shows them.
#pragma once
#include <QDialog>
#include <array>
#include "shell/UnitSystemDialogModel.h"

class QPushButton;
class QRadioButton;

namespace qel {

class MainFrame;

// The Unit System dialog.
class UnitSysDlg : public QDialog {
    Q_OBJECT
public:
    explicit UnitSysDlg(QWidget* parent = nullptr);

    UnitSystemDialogModel& Model() { return model_; }
    QRadioButton* Button(UnitGroup group, int32_t button) const {
        return buttons_[static_cast<std::size_t>(group)][button != 0 ? 1 : 0];
    }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* StoreBtn() const { return store_; }
    QPushButton* CancelBtn() const { return cancel_; }

private:
    // The captions of the pressure and temperature buttons follow the unit system.
    void FixSIEng();

    UnitSystemDialogModel model_;
    std::array<std::array<QRadioButton*, 2>, UnitGroupCount> buttons_{};
    QPushButton* ok_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Options > Unit System.
void UnitSystemCommand(MainFrame& frame);

}  // namespace qel
