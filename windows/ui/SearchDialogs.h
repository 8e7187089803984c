// The Find and Replace dialogs: made once, kept for the whole run so that their texts
// and options persist, and shared by the windows that search. Their rules are in
// windows/EquationSearch; these show them.
#pragma once
#include <QDialog>
#include "windows/EquationSearch.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qel {

class FindDialog : public QDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget* parent = nullptr);

    FindDialogState& State() { return state_; }
    // Before showing: the window kind to search.
    void Prepare(int32_t targetKind);
    void FindNextClicked();
    std::string Text() const;

    TResidualsFind residualsFind;

    QLineEdit* FindWhat() const { return findWhat_; }
    QCheckBox* WholeWord() const { return wholeWord_; }
    QCheckBox* MatchCase() const { return matchCase_; }
    QRadioButton* CursorPosition() const { return cursorPos_; }
    QRadioButton* TopOfFile() const { return top_; }
    QGroupBox* StartAt() const { return startAt_; }
    QPushButton* FindNextButton() const { return findNext_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    FindDialogState state_;
    QLineEdit* findWhat_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QRadioButton* cursorPos_ = nullptr;
    QRadioButton* top_ = nullptr;
    QGroupBox* startAt_ = nullptr;
    QPushButton* findNext_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

class ReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget* parent = nullptr);

    ReplaceDialogState& State() { return state_; }
    void Prepare();
    void FindNextClicked();
    void ReplaceClicked();
    void ReplaceAllClicked();

    QLineEdit* FindWhat() const { return findWhat_; }
    QLineEdit* ReplaceWith() const { return replaceWith_; }
    QCheckBox* WholeWord() const { return wholeWord_; }
    QCheckBox* MatchCase() const { return matchCase_; }
    QRadioButton* CursorPosition() const { return cursorPos_; }
    QRadioButton* TopOfFile() const { return top_; }
    QPushButton* CancelButton() const { return cancel_; }

private:
    void ReadOptions();
    ReplaceDialogState state_;
    QLineEdit* findWhat_ = nullptr;
    QLineEdit* replaceWith_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QCheckBox* matchCase_ = nullptr;
    QRadioButton* cursorPos_ = nullptr;
    QRadioButton* top_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The two dialogs of the main window, handed to each window that searches.
class SearchDialogs {
public:
    explicit SearchDialogs(QWidget* parent) : find_(new FindDialog(parent)), replace_(new ReplaceDialog(parent)) {}

    FindDialog* Find() const { return find_; }
    ReplaceDialog* Replace() const { return replace_; }
    // Shows a dialog modally, unless tests drive it themselves.
    void Run(QDialog& dialog) const {
        if (runModally) dialog.exec();
    }
    bool runModally = true;

private:
    FindDialog* find_;
    ReplaceDialog* replace_;
};

}  // namespace qel
