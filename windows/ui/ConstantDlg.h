// "Constants": the named constants in a grid sorted by a click on a column title,
// Paste into the Equations window, Add through "Add New Constant", Store and Done.
// Its rules are in windows/ConstantsDialogModel; this shows them.
#pragma once
#include <array>
#include <cstdint>
#include <QDialog>
#include <QSize>
#include "windows/ConstantsDialogModel.h"

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qel {

class EquationWindowServices;

// The New Constant dialog of the Constants dialog.
class NewConstDlg : public QDialog {
    Q_OBJECT
public:
    explicit NewConstDlg(QWidget* parent = nullptr);
    QLineEdit* NameE() const { return name_; }
    QLineEdit* DescriptE() const { return description_; }
    QLineEdit* SIValueE() const { return siValue_; }
    QLineEdit* SIUnitsE() const { return siUnits_; }
    QLineEdit* EngValueE() const { return enValue_; }
    QLineEdit* EngUnitsE() const { return enUnits_; }
    QPushButton* ConvertBtn() const { return convert_; }
    QPushButton* OKBtn() const { return ok_; }
    // The constant made by OK.
    const TNamedConstant& Constant() const { return constant_; }

private:
    NewConstantEntries Taken() const;
    void ShowValues(const NewConstantEntries& e);
    void ReturnTo(NewConstantField field);
    void ConvertClick();
    void OKBtnClick();

    QLineEdit* name_ = nullptr;
    QLineEdit* description_ = nullptr;
    QLineEdit* siValue_ = nullptr;
    QLineEdit* siUnits_ = nullptr;
    QLineEdit* enValue_ = nullptr;
    QLineEdit* enUnits_ = nullptr;
    QPushButton* convert_ = nullptr;
    QPushButton* ok_ = nullptr;
    TNamedConstant constant_;
};

// The Constants dialog.
class ConstantDlg : public QDialog {
    Q_OBJECT
public:
    ConstantDlg(EquationWindowServices& editor, QWidget* parent = nullptr);

    ConstantsDialogModel& Model() { return model_; }
    QTableWidget* Grid() const { return grid_; }
    QPushButton* PasteBtn() const { return paste_; }
    QPushButton* AddBtn() const { return add_; }
    QPushButton* StoreBtn() const { return store_; }
    QPushButton* CancelBtn() const { return cancel_; }

    // Done, Cancel, Escape and the close box undo additions.
    void reject() override;

private:
    void Fill();
    // The widths given (the first opening's, or the last opening's), each widened to
    // show every name, description and value whole, and the dialog at least the size
    // given and as wide as its columns.
    void FitColumns(const std::array<int, 3>& widths, QSize size);
    void AddBtnClick();

    ConstantsDialogModel model_;
    EquationWindowServices& editor_;
    QTableWidget* grid_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* store_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Options > Constants: the dialog over the constants read at start-up.
void ConstantsCommand(EquationWindowServices& editor, QWidget* parent);

}  // namespace qel
