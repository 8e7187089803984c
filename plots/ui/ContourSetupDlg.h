// "Setup for Plot Window n": the Contour Plot dialog. Its rules are
// TContourSetupDialogModel's; this shows them, and while the plot is computed shows the
// progress with an Abort button that answers between the steps.
#pragma once
#include <QDialog>
#include <array>
#include "plots/contour/ContourSetupDialogModel.h"

class QCheckBox;
class QGroupBox;
class QToolButton;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QWidget;

namespace qel {

// The widget pointers are owned by Qt's parent chain, so they need no deletion here. Arrays are
// indexed directly by axis (1 X, 2 Y, 3 contour variable) or by table kind, with slot 0 left null.
class ContourSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit ContourSetupDlg(int32_t window, QWidget* parent = nullptr);

    // A change made through this reference is not shown until the next Refresh(), and the Take()
    // that the handlers run before it replaces the entry texts with those in the boxes.
    TContourSetupDialogModel& Model() { return model_; }
    QListWidget* List(int32_t axis) const { return lists_[static_cast<std::size_t>(axis)]; }
    QLineEdit* MinEdit(int32_t axis) const { return min_[static_cast<std::size_t>(axis)]; }
    QLineEdit* MaxEdit(int32_t axis) const { return max_[static_cast<std::size_t>(axis)]; }
    QLineEdit* IntervalEdit(int32_t axis) const { return interval_[static_cast<std::size_t>(axis)]; }
    QRadioButton* BandsButton() const { return bands_; }
    // Axis 1 or 2: log_ has three slots, so 3 is out of range here, unlike for the edits above.
    QRadioButton* LogButton(int32_t axis) const { return log_[static_cast<std::size_t>(axis)]; }
    QRadioButton* TableDataButton() const { return tableMode_; }
    QRadioButton* ColumnDataButton() const { return columnsMode_; }
    QLineEdit* FirstColumnEdit() const { return firstCol_; }
    QLineEdit* LastColumnEdit() const { return lastCol_; }
    QLineEdit* FirstRowEdit() const { return firstRow_; }
    QLineEdit* LastRowEdit() const { return lastRow_; }
    // The label format panels of axis 1 or 2: the style letter and the digits, each
    // opening its menu.
    QToolButton* StyleBox(int32_t axis) const { return style_[static_cast<std::size_t>(axis)]; }
    QToolButton* DigitBox(int32_t axis) const { return digits_[static_cast<std::size_t>(axis)]; }
    QCheckBox* GridBox(int32_t axis) const { return grid_[static_cast<std::size_t>(axis)]; }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* AbortBtn() const { return abort_; }

    void OKBtnClick();

private:
    void Refresh();
    // Call it before changing the model, or the Refresh() that follows loses typed text.
    void Take();
    // Null for an entry with no edit of its own.
    QLineEdit* EntryEdit(TContourEntry entry) const;

    TContourSetupDialogModel model_;
    // True while Refresh() sets widgets; the toggled and row handlers return at once then.
    bool refreshing_ = false;
    // Set by Abort, cleared at the start of OKBtnClick(), and read by the progress callback
    // between steps.
    bool aborted_ = false;
    // Kinds run from 1 to 4, hence five slots.
    std::array<QRadioButton*, 5> tables_{};
    std::array<QListWidget*, 4> lists_{};
    std::array<QLineEdit*, 4> min_{}, max_{}, interval_{};
    std::array<QRadioButton*, 3> log_{};
    std::array<QRadioButton*, 3> linear_{};
    std::array<QToolButton*, 3> style_{};
    std::array<QToolButton*, 3> digits_{};
    std::array<QCheckBox*, 3> grid_{};
    QGroupBox* columnsBox_ = nullptr;
    QLineEdit* firstCol_ = nullptr;
    QLineEdit* lastCol_ = nullptr;
    QRadioButton* columnsMode_ = nullptr;
    QRadioButton* tableMode_ = nullptr;
    QRadioButton* lines_ = nullptr;
    QRadioButton* bands_ = nullptr;
    QCheckBox* labels_ = nullptr;
    QLineEdit* firstRow_ = nullptr;
    QLineEdit* lastRow_ = nullptr;
    QSlider* resolution_ = nullptr;
    QSlider* smoothing_ = nullptr;
    // Shown while OKBtnClick() computes; Abort hides it early.
    QWidget* progressPanel_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* abort_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace qel
