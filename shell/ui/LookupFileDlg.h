// "Select Lookup files to print": the lookup files held in memory, several of which
// may be chosen; OK sets their print flags. In its diagram form, "Select Diagram
// windows to print": the main diagram window and its child windows.
#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

namespace qel {

class LookupFileDlg : public QDialog {
    Q_OBJECT
public:
    enum class Mode { LookupFiles, DiagramWindows };
    explicit LookupFileDlg(QWidget* parent = nullptr, Mode mode = Mode::LookupFiles);
    QListWidget* List() const { return list_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void OKBtnClick();

    QListWidget* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    Mode mode_ = Mode::LookupFiles;
};

}  // namespace qel
