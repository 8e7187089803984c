// "New Parametric Table" (and "Insert/Delete Variables" in mode 1): the variables of
// the equations and the variables of the table in two lists, moved between them with
// Add and Remove, double clicks or drags, the table list reordered by a drag within
// it, and the number of runs of a new table. The lists and what OK makes of them are
// TNewTableModel's; this shows them.
#pragma once
#include <QDialog>
#include <QPoint>
#include <cstdint>
#include <vector>
#include "tables/NewParametricTable.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace qel {

class NewTableDlg : public QDialog {
    Q_OBJECT
public:
    explicit NewTableDlg(uint8_t insertDeleteMode, QWidget* parent = nullptr);

    TNewTableModel& Model() { return model_; }
    QListWidget* VarList() const { return varList_; }
    QListWidget* TableList() const { return tableList_; }
    QPushButton* IncludeBtn() const { return includeBtn_; }
    QPushButton* ExcludeBtn() const { return excludeBtn_; }
    QLineEdit* Runs() const { return runs_; }
    QLabel* RunsLabel() const { return runsLabel_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormActivate();
    // The lists shown from the model, and the model's selections from the lists.
    void ShowLists();
    void TakeSelections();
    void SetButtons();
    void IncludeBtnClick();
    void ExcludeBtnClick();
    void ListClicked(NewTableList list);
    void DropAt(NewTableList on, const QPoint& globalPos);
    void OKBtnClick();
    void CancelBtnClick();
    NewTableList ListOf(QObject* viewport) const;
    // Whether a press or double click at time on list belongs to the double click
    // that the noted first click began.
    bool AfterFirstClick(NewTableList list, ulong time) const;

    TNewTableModel model_;
    QListWidget* varList_ = nullptr;
    QListWidget* tableList_ = nullptr;
    QPushButton* includeBtn_ = nullptr;
    QPushButton* excludeBtn_ = nullptr;
    QLabel* runsLabel_ = nullptr;
    QLineEdit* runs_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    // The drag between the lists: where the button went down and which list drags.
    NewTableList pressedList_ = NewTableList::None;
    NewTableList dragList_ = NewTableList::None;
    QPoint pressPoint_;
    QListWidgetItem* pressedSelected_ = nullptr;
    // The first click of a possible double click: its list, the row under it, the
    // list's selection before it and its time.
    struct TFirstClick {
        NewTableList List = NewTableList::None;
        int Row = -1;
        std::vector<bool> SelectedBefore;
        ulong Time = 0;
    } firstClick_;
};

}  // namespace qel
