// "Distributable Program Setup": the pages "Startup" and "File 1" to "File 5" over
// DistributableDialogModel, the notice of the files to ship, and the build. Its rules are
// in shell/distributable; this shows them.
#pragma once
#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <vector>
#include "shell/distributable/DistributableDialogModel.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace qel {

class MainFrame;

// "Notice!": the files outside the models that the program used; OK builds.
class StdAloneMsgDlg : public QDialog {
    Q_OBJECT
public:
    StdAloneMsgDlg(const std::vector<std::string>& files, QWidget* parent = nullptr);
    QListWidget* FileList() const { return fileList_; }

private:
    QListWidget* fileList_ = nullptr;
};

// The Make Distributable Program dialog.
class StandAloneDlg : public QDialog {
    Q_OBJECT
public:
    StandAloneDlg(const std::string& documentFile, QWidget* parent = nullptr);

    DistributableDialogModel& Model() { return model_; }
    QTabWidget* Pages() const { return pages_; }
    QLineEdit* EXEName() const { return exeName_; }
    QLineEdit* Splash(int line) const { return splash_[line]; }
    QCheckBox* ShowMessage() const { return showMessage_; }
    QPlainTextEdit* StartupMessage() const { return startupMessage_; }
    // Page 0 to 4.
    QLineEdit* FileName(int page) const { return pageFields_[page].fileName; }
    QLineEdit* HelpFile(int page) const { return pageFields_[page].helpFile; }
    QLineEdit* MenuText(int page) const { return pageFields_[page].menuText; }
    QCheckBox* Flag(int page, DistributableFlag flag) const { return pageFields_[page].flags[flag]; }
    QPushButton* BrowseBtn() const { return browse_; }
    QPushButton* OKBtn() const { return ok_; }
    QPushButton* CancelBtn() const { return cancel_; }
    QToolButton* OpenSettingsBtn() const { return openSettings_; }
    QToolButton* SaveSettingsBtn() const { return saveSettings_; }

    // Asks with the notice whether to build; the notice dialog unless a test answers.
    std::function<bool(const std::vector<std::string>& files)> confirmNotice;
    // The program copied into the build: the running one unless a test names another.
    std::string programFile;

    void OKBtnClick();
    void BrowseClick();
    void SaveMDIFileClick();
    void OpenVarInfoFileClick();

private:
    struct PageFields {
        QLineEdit* fileName = nullptr;
        QLineEdit* helpFile = nullptr;
        QLineEdit* menuText = nullptr;
        std::array<QCheckBox*, DistributableFlagCount> flags{};
    };
    QWidget* MakeStartupPage();
    QWidget* MakeFilePage(int page);
    // The fields from the model and back.
    void Show();
    void Take();
    void FocusMoved(QWidget* now);

    DistributableDialogModel model_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* exeName_ = nullptr;
    std::array<QLineEdit*, 3> splash_{};
    QCheckBox* showMessage_ = nullptr;
    QPlainTextEdit* startupMessage_ = nullptr;
    std::array<PageFields, DistributablePages> pageFields_{};
    QPushButton* browse_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QToolButton* openSettings_ = nullptr;
    QToolButton* saveSettings_ = nullptr;
    // The file or help field that last had the focus, for Browse.
    QLineEdit* browseField_ = nullptr;
    bool showing_ = false;
};

// File > Make Distributable Program: the model checked quietly, then the dialog.
void MakeDistributableCommand(MainFrame& frame);

}  // namespace qel
