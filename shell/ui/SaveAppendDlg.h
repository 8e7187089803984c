// The dialog that asks for a text file to save results in and whether to append
// to it. Callers set its caption, run it and on OK read the name and the choice.
#pragma once
#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qel {

class SaveAppendDlg : public QDialog {
    Q_OBJECT
public:
    explicit SaveAppendDlg(QWidget* parent = nullptr);

    std::string FileName() const;
    void SetFileName(const std::string& name);
    bool Append() const;

    // The Browse button's file chooser: the chosen file, or an empty text when
    // cancelled. By default the desktop's open dialog "Select File".
    std::function<QString(const QString& current)> chooseFile;

    QLineEdit* FileNameEdit() const { return fileName_; }
    QCheckBox* AppendBox() const { return append_; }
    QPushButton* BrowseButton() const { return browse_; }
    QPushButton* OkButton() const { return ok_; }

private:
    void BrowseClicked();

    QLineEdit* fileName_ = nullptr;
    QCheckBox* append_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Runs the dialog with a caption and saves text as the user chose; false when
// cancelled or when the file could not be written (the message has been shown).
bool SaveResultsAsText(QWidget* parent, const QString& caption, const std::string& text);

}  // namespace qel
