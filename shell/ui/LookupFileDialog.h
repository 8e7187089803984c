// "Select Lookup files to print": the lookup files held in memory, several of which
// may be chosen; OK sets their print flags.
#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

namespace qel {

class LookupFileDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupFileDialog(QWidget* parent = nullptr);
    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void OKBtnClick();

    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace qel
