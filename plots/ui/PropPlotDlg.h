// "Property Plot Information": the substance, the diagram kind and the lines of
// constant properties to draw. Its rules and data are TPropPlotDialogModel's; this
// shows them and hands every click to it.
#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include "plots/property/PropPlotDialogModel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qel {

// The Property Plot dialog.
class PropPlotDlg : public QDialog {
    Q_OBJECT
public:
    using HelpHandler = std::function<void(const FunctionHelpRequest&)>;
    explicit PropPlotDlg(HelpHandler help = {}, QWidget* parent = nullptr, TFluidObjectMaker make = {});

    TPropPlotDialogModel& Model() { return model_; }
    QListWidget* List() const { return list_; }
    QRadioButton* KindButton(int32_t kind) const { return kinds_[static_cast<std::size_t>(kind)]; }
    QCheckBox* SlotCheck(int32_t slot) const { return checks_[static_cast<std::size_t>(slot)]; }
    QLineEdit* SlotEdit(int32_t slot) const { return edits_[static_cast<std::size_t>(slot)]; }
    QGroupBox* Group(int32_t group) const { return group == 1 ? group1_ : group2_; }
    QCheckBox* QualityBox() const { return quality_; }
    QLineEdit* TLowEdit() const { return tLow_; }
    QLineEdit* THighEdit() const { return tHigh_; }
    QLineEdit* PressureEdit() const { return pressure_; }
    QPushButton* OKBtn() const { return ok_; }

    // OK: builds the plot; a refused entry keeps the dialog open with the focus on it.
    void OKBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    void Take();
    QLineEdit* EntryEdit(int32_t entry) const;

    TPropPlotDialogModel model_;
    HelpHandler help_;
    bool refreshing_ = false;
    QListWidget* list_ = nullptr;
    QGroupBox* kindGroup_ = nullptr;
    std::array<QRadioButton*, 7> kinds_{};
    QGroupBox* group1_ = nullptr;
    QGroupBox* group2_ = nullptr;
    std::array<QCheckBox*, 21> checks_{};
    std::array<QLineEdit*, 21> edits_{};
    std::array<QLabel*, 21> units_{};
    QCheckBox* quality_ = nullptr;
    QGroupBox* pressureGroup_ = nullptr;
    QGroupBox* temperatureGroup_ = nullptr;
    QLineEdit* pressure_ = nullptr;
    QLabel* pressureUnits_ = nullptr;
    QLineEdit* tLow_ = nullptr;
    QLineEdit* tHigh_ = nullptr;
    QLabel* tempUnits1_ = nullptr;
    QLabel* tempUnits2_ = nullptr;
    QCheckBox* mollier_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace qel
