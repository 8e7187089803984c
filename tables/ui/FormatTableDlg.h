// The Format dialog of a table column (a right click on its header): the display
// style and digits with an example, the background colour, the title and units, the
// position the column moves to, and Delete. With several columns selected it sets
// only their format and colour. Its rules live in TColumnFormatDialogModel.
#pragma once
#include <QDialog>
#include <memory>
#include "tables/ColumnFormatDialogModel.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace qel {

class FormatTableDlg : public QDialog {
    Q_OBJECT
public:
    // The dialog's result for its Delete button (the column went).
    static constexpr int DeleteResult = 6;

    FormatTableDlg(TTableForm& table, int32_t column, const TGridRect& selection, QWidget* parent = nullptr);
    ~FormatTableDlg() override;

    TColumnFormatDialogModel& Session() { return *session_; }
    QLineEdit* Title() const { return title_; }
    QLineEdit* Units() const { return units_; }
    QPushButton* Stylebox() const { return stylebox_; }
    QPushButton* DigitBox() const { return digitBox_; }
    QMenu* StylePopUp() const { return stylePopUp_; }
    QMenu* DigitPopUp() const { return digitPopUp_; }
    QComboBox* ColorBox() const { return colorBox_; }
    QLineEdit* ColEdit() const { return colEdit_; }
    QGroupBox* FormatGroup() const { return formatGroup_; }
    QGroupBox* HeaderGroup() const { return headerGroup_; }
    QGroupBox* PositionGroup() const { return positionGroup_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* DeleteBtn() const { return deleteBtn_; }

    // The grid's selection after OK.
    TGridRect Selection() const { return session_->Selection(); }

private:
    void ShowExample();
    void OKBtnClick();
    void DeleteBtnClick();

    std::unique_ptr<TColumnFormatDialogModel> session_;
    QLineEdit* title_ = nullptr;
    QLineEdit* units_ = nullptr;
    QGroupBox* headerGroup_ = nullptr;
    QGroupBox* formatGroup_ = nullptr;
    QGroupBox* positionGroup_ = nullptr;
    QPushButton* stylebox_ = nullptr;
    QPushButton* digitBox_ = nullptr;
    QLabel* digitLabel_ = nullptr;
    QMenu* stylePopUp_ = nullptr;
    QMenu* digitPopUp_ = nullptr;
    QComboBox* colorBox_ = nullptr;
    QLineEdit* colEdit_ = nullptr;
    QToolButton* spinUp_ = nullptr;
    QToolButton* spinDown_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* deleteBtn_ = nullptr;
};

}  // namespace qel
