#include "shell/ui/MacroForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/help/ui/HelpTopicProperty.h"
#include "platform/qt/TextCodec.h"
#include "shell/MainFrameState.h"
#include "shell/help/ProgramHelp.h"
#include "shell/macros/MacroDocumentFiles.h"
#include "shell/ui/DesktopMacroHost.h"
#include "shell/ui/MainFrame.h"
#include "windows/ui/EquationForm.h"

namespace qel {

namespace {

MacroForm* TheForm = nullptr;

// The memo's client height.
constexpr int MacroClientHeight = 86;

}  // namespace

MacroForm::MacroForm(MainFrame& frame, TMacroWindow& model) : frame_(frame), model_(&model), closeGuard_(*this) {
    setObjectName(QStringLiteral("MacroWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(platform::FromWindows1252(model_->Caption()));
    SetHelpTopic(this, HelpTopic::MacroWindow);  // F1, as its Help button
    client_ = new QWidget(this);
    memo_ = new QPlainTextEdit(client_);
    memo_->setObjectName(QStringLiteral("MacroMemo"));
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    play_ = new QPushButton(QStringLiteral("Play"), client_);
    play_->setObjectName(QStringLiteral("PlayB"));
    help_ = new QPushButton(QStringLiteral("Help"), client_);
    help_->setObjectName(QStringLiteral("HelpB"));
    setWidget(client_);
    client_->installEventFilter(this);

    showing_ = true;
    memo_->setPlainText(platform::FromWindows1252(model_->Text()));
    showing_ = false;
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_ && model_) model_->TextEdited(platform::ToWindows1252(memo_->toPlainText()));
    });
    connect(play_, &QPushButton::clicked, this, &MacroForm::Play);
    connect(help_, &QPushButton::clicked, this, [] { ShowProgramHelp(HelpTopic::MacroWindow); });
    model_->SetView(this);
    // The main window's close asks about the memo before anything else goes. The
    // sub-window itself cannot watch it: the MDI area moves its filters about.
    frame_.installEventFilter(&closeGuard_);
    TheForm = this;

    frame_.Area()->addSubWindow(this);
    show();
    frame_.Area()->setActiveSubWindow(this);
    // Activated while another window fills the frame, it would fill it too and hide
    // what it records: it keeps to its strip along the bottom.
    if (isMaximized()) showNormal();
    PlaceAtBottom();
    raise();
}

MacroForm::~MacroForm() {
    frame_.removeEventFilter(&closeGuard_);
    if (TheForm == this) TheForm = nullptr;
    // The main window went with the memo's question answered: recording ends with it.
    if (model_ && MacroWindow() == model_) {
        model_->SetView(nullptr);
        DropMacroWindow();
    }
}

void MacroForm::PlaceAtBottom() {
    QWidget* room = frame_.Area()->viewport();
    const int frameHeight = height() - client_->height();
    const int h = MacroClientHeight + frameHeight;
    setGeometry(0, std::max(0, room->height() - h), std::max(200, room->width() - 4), h);
    // The Equations window ends where the Macro window begins.
    if (QMdiSubWindow* equations = frame_.Equations()) {
        QRect g = equations->geometry();
        if (g.bottom() >= y() && y() - g.top() > 40) {
            g.setBottom(y() - 1);
            equations->setGeometry(g);
        }
    }
}

void MacroForm::LayOut() {
    const int w = client_->width(), h = client_->height();
    const QSize button = play_->sizeHint();
    const int left = w - button.width() - 10;
    play_->setGeometry(left, (h - button.height()) / 4, button.width(), button.height());
    help_->setGeometry(left, (h - button.height()) / 4 + 40, button.width(), button.height());
    memo_->setGeometry(0, 0, std::max(0, w - button.width() - 20), h);
}

bool MacroForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) LayOut();
    return QMdiSubWindow::eventFilter(watched, event);
}

bool MacroForm::FrameCloseGuard::eventFilter(QObject* /*watched*/, QEvent* event) {
    if (event->type() != QEvent::Close || !form_.model_ || form_.model_->SaveIfChanged()) return false;
    // The file could not be written: the program stays, and the memo with it.
    event->ignore();
    return true;
}

void MacroForm::LineAppended(const std::string& line) {
    showing_ = true;
    memo_->appendPlainText(platform::FromWindows1252(line));
    showing_ = false;
    memo_->verticalScrollBar()->setValue(memo_->verticalScrollBar()->maximum());
}

void MacroForm::SelectText(int32_t start, int32_t length) {
    QTextCursor cursor = memo_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    memo_->setTextCursor(cursor);
    memo_->ensureCursorVisible();
}

void MacroForm::Play() {
    if (!model_ || RefuseWhileCalculating()) return;
    DesktopMacroHost host(frame_);
    // The open document may hold typed work: NEW and OPEN keep it first.
    MacroDocumentFiles documents(frame_, true);
    host.SetDocuments(&documents);
    model_->Play(host);
}

void MacroForm::closeEvent(QCloseEvent* event) {
    if (!CloseMacroWindow()) {
        event->ignore();
        return;
    }
    // The model is gone with the window's end.
    model_ = nullptr;
    if (TheForm == this) TheForm = nullptr;
    event->accept();
    QMdiSubWindow::closeEvent(event);
}

MacroForm* OpenMacroForm() { return TheForm; }

MacroForm* ShowMacroWindow(MainFrame& frame, const std::string& fileName) {
    if (TheForm) {
        if (!TheForm->close()) return nullptr;
    }
    TMacroWindow* model = OpenMacroWindow(fileName);
    if (!model) return nullptr;
    return new MacroForm(frame, *model);
}

void MacroFileCommand(MainFrame& frame) {
    if (RefuseWhileCalculating()) return;
    if (MacroRecording) {
        if (TheForm) TheForm->close();
        else CloseMacroWindow();
        return;
    }
    const std::string name = ChooseMacroFile();
    if (!name.empty()) ShowMacroWindow(frame, name);
}

bool MacroFileItemState(MainFrame& frame) {
    if (QAction* item = frame.Action("MakeMacro1")) item->setText(platform::FromWindows1252(MacroMenuCaption()));
    return !Distributable;
}

}  // namespace qel
