/*
 * Asks for a file name and an append choice, then hands both to the text writer. SaveResultsAsText
 * runs the whole path: it shows the dialog modally, reads the name and the check box after OK, and
 * writes. The name field is the single source of the name, whether it was typed, set by a caller
 * or filled in by Browse.
 */
#include "shell/ui/SaveAppendDlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "shell/TextOutputFile.h"

namespace qel {

// F1 in Save Solution opens this help page.

SaveAppendDlg::SaveAppendDlg(QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::Saving);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("File name"), this), 0, 0);
    fileName_ = new QLineEdit(this);
    fileName_->setObjectName(QStringLiteral("FileNameEdit"));
    fileName_->setMinimumWidth(300);
    layout->addWidget(fileName_, 0, 1);
    browse_ = new QPushButton(QStringLiteral("Browse"), this);
    browse_->setObjectName(QStringLiteral("Browse"));
    layout->addWidget(browse_, 0, 2);
    append_ = new QCheckBox(QStringLiteral("Append to existing file"), this);
    append_->setObjectName(QStringLiteral("doAppendCB"));
    layout->addWidget(append_, 1, 1);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    // Makes Enter in the name field press OK; without a default, Browse could take the key as the
    // first auto-default button.
    ok_->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    layout->addWidget(ok_, 2, 1, Qt::AlignRight);
    layout->addWidget(cancel, 2, 2);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &SaveAppendDlg::BrowseClicked);
    // A public member rather than a fixed call, so a caller can replace the chooser without a
    // desktop dialog opening.
    chooseFile = [this](const QString& current) {
        QFileDialog dialog(this, QStringLiteral("Select File"), current,
                           QStringLiteral("Text Files (*.txt);;All Files (*)"));
        // Applies to names typed in the chooser without an extension: "results" comes back as
        // "results.txt". A name typed straight into the dialog's own field gets no suffix.
        dialog.setDefaultSuffix(QStringLiteral("txt"));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                      : QString();
    };
}

std::string SaveAppendDlg::FileName() const { return platform::ToWindows1252(fileName_->text()); }
void SaveAppendDlg::SetFileName(const std::string& name) { fileName_->setText(platform::FromWindows1252(name)); }
bool SaveAppendDlg::Append() const { return append_->isChecked(); }

void SaveAppendDlg::BrowseClicked() {
    // Cancelling the chooser leaves the name as it was.
    const QString chosen = chooseFile ? chooseFile(fileName_->text()) : QString();
    if (!chosen.isEmpty()) fileName_->setText(chosen);
}

bool SaveResultsAsText(QWidget* parent, const QString& caption, const std::string& text) {
    SaveAppendDlg dialog(parent);
    dialog.setWindowTitle(caption);
    // OK with an empty name ends like a cancel: false is returned and nothing is written.
    if (dialog.exec() != QDialog::Accepted || dialog.FileName().empty()) return false;
    return WriteOrAppendTextFile(dialog.FileName(), text, dialog.Append());
}

}  // namespace qel
