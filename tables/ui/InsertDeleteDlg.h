// "Insert or Delete ..." for runs of the Parametric table, rows of the Lookup table or
// columns of the Lookup table: insert or delete, at the top (left), at the bottom
// (right) or after a number, and how many. OK changes the table (a refused entry
// keeps the dialog open); the table's undo copy made on opening lets Undo reverse
// the whole change; Cancel drops it.
#pragma once
#include <QDialog>
#include <cstdint>
#include "tables/TableReshape.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qel {

// What the dialog inserts and deletes.
enum class TReshapeItems { ParametricRuns, LookupRows, LookupColumns };

class InsertDeleteDlg : public QDialog {
    Q_OBJECT
public:
    explicit InsertDeleteDlg(TReshapeItems items, QWidget* parent = nullptr);

    QRadioButton* InsertButton() const { return insert_; }
    QRadioButton* DeleteButton() const { return delete_; }
    QRadioButton* Attop() const { return atTop_; }
    QRadioButton* Atbottom() const { return atBottom_; }
    QRadioButton* AfterRow() const { return afterRow_; }
    QLineEdit* AfterRowEdit() const { return afterRowEdit_; }
    QLineEdit* CountEdit() const { return countEdit_; }
    QPushButton* OKBtn() const { return okBtn_; }
    QPushButton* CancelBtn() const { return cancelBtn_; }

private:
    void ModeChanged();
    void OKBtnClick();
    void CancelBtnClick();
    int32_t TableKind() const;

    TReshapeItems items_;
    QRadioButton* insert_ = nullptr;
    QRadioButton* delete_ = nullptr;
    QRadioButton* atTop_ = nullptr;
    QRadioButton* atBottom_ = nullptr;
    QRadioButton* afterRow_ = nullptr;
    QLineEdit* afterRowEdit_ = nullptr;
    QLineEdit* countEdit_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
};

}  // namespace qel
