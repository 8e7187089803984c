/*
 * Runs the setup dialog for a distributable program and starts the build from it. The dialog model
 * holds the settings, and the widgets are a view of it: Take copies the typed fields into the
 * model, Show writes the model back to the widgets. A handler that changes the model therefore
 * calls Take first and Show afterwards, or typed text would be lost. OK checks the target name,
 * asks with the notice of files, builds, and closes the dialog after a successful build.
 */
#include "shell/distributable/ui/StandAloneDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include "core/base/WholeFiles.h"
#include "core/compiler/CompileDriver.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "core/model/ModelStore.h"
#include "core/base/ShellServices.h"
#include "platform/Platform.h"
#include "platform/qt/TextCodec.h"
#include "shell/MainFrameState.h"
#include "shell/distributable/DistributableBuilder.h"
#include "shell/distributable/DistributableNotice.h"
#include "shell/ui/MainFrame.h"

namespace qel {

// F1 in Make Distributable Program opens this help page.

namespace {

// The two overloads convert at the border between widgets and model: Qt text is Unicode, while the
// model's strings are Windows-1252 bytes.
QString Text(const std::string& text) { return platform::FromWindows1252(text); }
std::string Text(const QLineEdit* edit) { return platform::ToWindows1252(edit->text()); }

QLineEdit* NamedEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

const char* const SettingsFilter = "Distributable settings (.MDI)|*.MDI";

}  // namespace

StdAloneMsgDlg::StdAloneMsgDlg(const std::vector<std::string>& files, QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::Distributable);
    setObjectName(QStringLiteral("StdAloneMsgDlg"));
    setWindowTitle(QStringLiteral("Notice!"));
    // CustomizeWindowHint drops the default title bar buttons, leaving a bare title, so the user
    // answers with OK, Cancel or the keyboard.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    auto* notice = new QPlainTextEdit(Text(DistributableNoticeText), this);
    notice->setReadOnly(true);
    notice->setMinimumSize(460, 190);
    layout->addWidget(notice);
    fileList_ = new QListWidget(this);
    fileList_->setObjectName(QStringLiteral("FileList"));
    for (const std::string& f : files) fileList_->addItem(Text(f));
    fileList_->setMinimumHeight(90);
    layout->addWidget(fileList_);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    // The result of exec() carries the answer: Accepted lets the build go on, Rejected returns to
    // the setup dialog.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

StandAloneDlg::StandAloneDlg(const std::string& documentFile, QWidget* parent) : QDialog(parent) {
    SetHelpTopic(this, HelpTopic::Distributable);
    setObjectName(QStringLiteral("StandAloneDlg"));
    setWindowTitle(QStringLiteral("Distributable Program Setup"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    programFile = platform::Location().ProgramFile();
    // Fills the model from the document before any widget exists; the Show at the end of the
    // constructor brings these values to the screen.
    model_.FormActivate(documentFile);
    // Kept as a replaceable function so that OKBtnClick can be run without a modal window. The
    // default captures this dialog and must not be called after it is gone.
    confirmNotice = [this](const std::vector<std::string>& files) {
        StdAloneMsgDlg notice(files, this);
        return notice.exec() == QDialog::Accepted;
    };

    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setTabPosition(QTabWidget::South);
    pages_->addTab(MakeStartupPage(), QStringLiteral("Startup"));
    // Pages count from 0 in the code and from 1 in captions and object names, so page 0 is "File
    // 1" with the field FN1.
    for (int p = 0; p < DistributablePages; ++p) pages_->addTab(MakeFilePage(p), QStringLiteral("File %1").arg(p + 1));
    layout->addWidget(pages_);

    auto* panel = new QHBoxLayout;
    openSettings_ = new QToolButton(this);
    openSettings_->setObjectName(QStringLiteral("OpenVarInfoFile"));
    openSettings_->setText(QStringLiteral("Load..."));
    openSettings_->setToolTip(QStringLiteral("Load Make Distributable Information File"));
    saveSettings_ = new QToolButton(this);
    saveSettings_->setObjectName(QStringLiteral("SaveMDIFile"));
    saveSettings_->setText(QStringLiteral("Save..."));
    saveSettings_->setToolTip(QStringLiteral("Save Make Distributable Information File"));
    browse_ = new QPushButton(QStringLiteral("Browse"), this);
    browse_->setObjectName(QStringLiteral("Browse"));
    browse_->setEnabled(false);
    browse_->setFocusPolicy(Qt::NoFocus);  // the field it serves keeps the focus
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKBtn"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("CancelBtn"));
    panel->addWidget(openSettings_);
    panel->addWidget(saveSettings_);
    panel->addStretch();
    panel->addWidget(browse_);
    panel->addWidget(ok_);
    panel->addWidget(cancel_);
    layout->addLayout(panel);

    connect(ok_, &QPushButton::clicked, this, &StandAloneDlg::OKBtnClick);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &StandAloneDlg::BrowseClick);
    connect(openSettings_, &QToolButton::clicked, this, &StandAloneDlg::OpenVarInfoFileClick);
    connect(saveSettings_, &QToolButton::clicked, this, &StandAloneDlg::SaveMDIFileClick);
    // The signal reports focus changes in the whole application, so FocusMoved has to sort out
    // foreign widgets. Naming this as the context ends the connection when the dialog is
    // destroyed.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
    // Must follow the making of the pages and the buttons, since Show writes to every field
    // through the stored pointers.
    Show();
}

QWidget* StandAloneDlg::MakeStartupPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    auto* program = new QGroupBox(QStringLiteral("Program Information"), page);
    auto* programForm = new QFormLayout(program);
    exeName_ = NamedEdit(QStringLiteral("EXEName"), program);
    exeName_->setMinimumWidth(380);
    programForm->addRow(QStringLiteral("EXE Name"), exeName_);
    layout->addWidget(program);
    auto* splash = new QGroupBox(QStringLiteral("Splash screen message"), page);
    auto* splashLayout = new QVBoxLayout(splash);
    for (int i = 0; i < 3; ++i) {
        splash_[i] = NamedEdit(QStringLiteral("Splash%1").arg(i + 1), splash);
        splash_[i]->setMaxLength(80);
        splashLayout->addWidget(splash_[i]);
    }
    layout->addWidget(splash);
    showMessage_ = new QCheckBox(QStringLiteral("Display following message at startup"), page);
    showMessage_->setObjectName(QStringLiteral("ShowMessage"));
    layout->addWidget(showMessage_);
    startupMessage_ = new QPlainTextEdit(page);
    startupMessage_->setObjectName(QStringLiteral("StartupMessage"));
    startupMessage_->setMinimumHeight(110);
    layout->addWidget(startupMessage_);
    connect(startupMessage_, &QPlainTextEdit::textChanged, this, [this] {
        // Setting the text in Show raises this signal too; without the guard the model would take
        // its own text back as if the user had typed it.
        if (showing_) return;
        model_.StartupMessageChange(platform::ToWindows1252(startupMessage_->toPlainText()));
        // The model may change its switch when the message changes, so the box is set from the
        // model afterwards.
        showMessage_->setChecked(model_.ShowMessage);
    });
    return page;
}

QWidget* StandAloneDlg::MakeFilePage(int p) {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    // A reference into the member array, so the pointers set here are the ones that Show, Take and
    // BrowseClick use later.
    PageFields& f = pageFields_[p];
    f.fileName = NamedEdit(QStringLiteral("FN%1").arg(p + 1), page);
    f.helpFile = NamedEdit(QStringLiteral("FH%1").arg(p + 1), page);
    f.menuText = NamedEdit(QStringLiteral("MN%1").arg(p + 1), page);
    f.menuText->setMaxLength(128);
    form->addRow(QStringLiteral("File name"), f.fileName);
    form->addRow(QStringLiteral("Help file"), f.helpFile);
    form->addRow(QStringLiteral("Menu text"), f.menuText);
    layout->addLayout(form);
    for (int flag = 0; flag < DistributableFlagCount; ++flag) {
        auto* box = new QCheckBox(QString::fromLatin1(DistributableFlagCaptions[flag]), page);
        box->setObjectName(QStringLiteral("CB%1%2").arg(p + 1).arg(flag + 1));
        f.flags[flag] = box;
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, p, flag](bool on) {
            // setChecked in Show also raises toggled. Without this return, showing the model would
            // call SetFlag and Show again from inside Show.
            if (showing_) return;
            Take();  // what was typed stays when the boxes are shown again
            model_.SetFlag(p, static_cast<DistributableFlag>(flag), on);
            // One flag can affect whether others are set or enabled, so the whole dialog is shown
            // anew instead of this box alone.
            Show();
        });
    }
    layout->addStretch();
    return page;
}

void StandAloneDlg::Show() {
    // Mutes the handlers of the message and the flag boxes until the last field is written. Show
    // has no early return, so the guard is lifted again at the end.
    showing_ = true;
    exeName_->setText(Text(model_.EXEName));
    for (int i = 0; i < 3; ++i) splash_[i]->setText(Text(model_.Splash[i]));
    showMessage_->setChecked(model_.ShowMessage);
    // setPlainText puts the cursor at the start and clears the undo history, so equal text is left
    // alone. Otherwise ticking a flag box would disturb a message being edited.
    if (platform::ToWindows1252(startupMessage_->toPlainText()) != model_.StartupMessage)
        startupMessage_->setPlainText(Text(model_.StartupMessage));
    for (int p = 0; p < DistributablePages; ++p) {
        const TDistributablePage& page = model_.Pages[p];
        PageFields& f = pageFields_[p];
        f.fileName->setText(Text(page.FileName));
        f.helpFile->setText(Text(page.HelpFile));
        f.menuText->setText(Text(page.MenuText));
        for (int flag = 0; flag < DistributableFlagCount; ++flag) {
            f.flags[flag]->setChecked(page.Flags[flag]);
            // Whether a box can be used is the model's decision, asked again at each Show because
            // it may depend on the other settings.
            f.flags[flag]->setEnabled(model_.FlagEnabled(p, static_cast<DistributableFlag>(flag)));
        }
    }
    showing_ = false;
}

void StandAloneDlg::Take() {
    model_.EXEName = Text(exeName_);
    for (int i = 0; i < 3; ++i) model_.Splash[i] = Text(splash_[i]);
    model_.ShowMessage = showMessage_->isChecked();
    model_.StartupMessage = platform::ToWindows1252(startupMessage_->toPlainText());
    // The flags are not read here: their toggled handler has already put them into the model
    // through SetFlag.
    for (int p = 0; p < DistributablePages; ++p) {
        model_.Pages[p].FileName = Text(pageFields_[p].fileName);
        model_.Pages[p].HelpFile = Text(pageFields_[p].helpFile);
        model_.Pages[p].MenuText = Text(pageFields_[p].menuText);
    }
}

void StandAloneDlg::FocusMoved(QWidget* now) {
    // These moves leave the Browse field as it was. The new widget is null when the application
    // loses the focus, as when another program comes to the front, and a widget outside this
    // dialog says nothing about the field to fill.
    if (!now || now == browse_ || !isAncestorOf(now)) return;
    // Any other widget of the dialog clears the field first, so moving from "File name" to "Menu
    // text" disables Browse, and moving to "Help file" points it there.
    browseField_ = nullptr;
    for (const PageFields& f : pageFields_) {
        if (now == f.fileName || now == f.helpFile) browseField_ = static_cast<QLineEdit*>(now);
    }
    browse_->setEnabled(browseField_ != nullptr);
}

void StandAloneDlg::BrowseClick() {
    if (!browseField_) return;
    // Show below rewrites all fields from the model, so text typed in the others has to be stored
    // before that.
    Take();
    for (int p = 0; p < DistributablePages; ++p) {
        const bool model = browseField_ == pageFields_[p].fileName;
        // Finds the page by comparing pointers. With the help field of page 2 remembered, pages 0
        // and 1 match neither field and are passed over; page 2 then goes on with model false and
        // asks for a help file.
        if (!model && browseField_ != pageFields_[p].helpFile) continue;
        platform::FileDialogRequest request;
        request.mustExist = true;
        request.defaultExtension = model ? "QEL" : "HLP";
        request.filter = model ? "QEL files (.QEL)|*.QEL"
                               : "Help files (.HLP)|*.HLP|Text files (.TXT)|*.TXT|HTML files (.HTM)|*.HTM";
        const auto chosen = platform::Files().OpenFiles(request);
        // A cancelled file dialog leaves the model as Take filled it, and the fields already show
        // that.
        if (!chosen) return;
        // The model gets the chosen path instead of the field, because its own rules decide what
        // is stored and may fill other fields of the page.
        if (model) model_.ChooseModelFile(p, chosen->files.front());
        else model_.ChooseHelpFile(p, chosen->files.front());
        Show();
        return;
    }
}

void StandAloneDlg::OKBtnClick() {
    Take();
    std::string target;
    // TargetFile hands back the path in target and returns 0, or the number of the message that
    // tells why it can't be used. The dialog then stays open for a correction.
    if (const int32_t message = model_.TargetFile(target); message != 0) {
        ShowMessageDialog(LoadMessageText(message), mkError, true);
        return;
    }
    if (!confirmNotice(DistributableNoticeFiles())) return;
    // Override cursors form a stack, so this one is taken off again right after the build, before
    // a failure or success message appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TBuildResult result = BuildDistributableProgram(model_, programFile, target);
    QApplication::restoreOverrideCursor();
    if (!result.Built) {
        // Returns without accept(), so the settings stay on screen and the build can be tried
        // again.
        ReportBuildFailure(result);
        return;
    }
    ShowMessageDialog(BuiltProgramText(result, target), mkInformation, false);
    accept();
}

void StandAloneDlg::SaveMDIFileClick() {
    Take();
    platform::FileDialogRequest request;
    request.title = "Save Make Distributable Information File";
    request.filter = SettingsFilter;
    request.defaultExtension = "MDI";
    request.overwritePrompt = true;
    const auto chosen = platform::Files().SaveFile(request);
    if (!chosen) return;
    const std::string& path = chosen->files.front();
    // A code other than 0 is the error of the write, reported with the path; the dialog stays open
    // in both cases.
    if (const int code = WriteFileAtomically(path, model_.EncodeSettingsFile()); code != 0)
        ShowIOErrorMessage(code, path);
}

void StandAloneDlg::OpenVarInfoFileClick() {
    platform::FileDialogRequest request;
    request.title = "Load Make Distributable Information File.";
    request.filter = SettingsFilter;
    request.defaultExtension = "MDI";
    request.mustExist = true;
    const auto chosen = platform::Files().OpenFiles(request);
    if (!chosen) return;
    const std::string& path = chosen->files.front();
    std::vector<uint8_t> bytes;
    // When the file is refused below, the function returns before Show, so the fields keep what
    // was typed.
    Take();
    const TFileRead read = ReadFileWithLimit(path, bytes, MdiFileSize);
    // Prepared for a read that failed: too long, or not readable for another reason. The decoder
    // is reached only when the read succeeded, since the first half of the condition below stops
    // the test otherwise.
    std::string reason = read == TFileRead::TooLarge ? "it is longer than " + std::to_string(MdiFileSize) + " bytes"
                                                     : "it cannot be read";
    if (read != TFileRead::Read || !model_.DecodeSettingsFile(bytes, reason)) {
        ShowMessageDialog(path + " is no distributable settings file: " + reason + ".", mkError, true);
        return;
    }
    Show();
}

void MakeDistributableCommand(MainFrame& frame) {
    if (RefuseWhileCalculating()) return;
    // The notice lists what the model uses now.
    ClearCompiledCode();
    // ErrorCode is cleared before the check so that an old error does not affect it, and after it
    // so that equations with errors still let the dialog open.
    ErrorCode = 0;
    EnsureEquationsCompiled(EquationWindow().Text(), 0);
    ErrorCode = 0;
    frame.ClearUndo();
    // Lives on the stack for the length of exec(), so its settings are gone once it closes unless
    // they were saved to a file.
    StandAloneDlg dialog(frame.DocumentFile(), &frame);
    dialog.exec();
}

}  // namespace qel
