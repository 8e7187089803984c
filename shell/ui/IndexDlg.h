// "Select Problem": the problems of one section of a textbook, with their help.
// Its rules are in shell/help/ProblemIndex; this shows them.
#pragma once
#include <QDialog>
#include "shell/help/ProblemIndex.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace qel {

// The Select Problem dialog of a textbook.
class IndexDlg : public QDialog {
    Q_OBJECT
public:
    // The caption names the section.
    IndexDlg(const std::string& textbookFile, int32_t section, const std::string& sectionCaption,
                        QWidget* parent = nullptr);

    const ProblemIndex& Index() const { return index_; }
    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* HelpButton() const { return help_; }
    QLabel* TitleLabel(int n) const { return titles_[n]; }
    // Help: the chosen problem's help file in the help window.
    void ShowProblemHelp();

private:
    void Choose(int row);
    ProblemIndex index_;
    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* help_ = nullptr;
    QLabel* titles_[3] = {};
};

}  // namespace qel
