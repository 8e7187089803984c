// The program's services on Qt: message boxes, beeps, key state, the Esc queue,
// ticks, locale, clipboard and the program's folder.
#pragma once
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <deque>
#include "platform/Platform.h"

namespace qel::platform {

// The property that marks the program's message boxes: a box asks on behalf of the
// window that was in front, and F1 in it opens that window's help.
inline constexpr char MessageBoxProperty[] = "qelMessageBox";
// The message table id of a box's text (MessageBoxRequest::messageId).
inline constexpr char MessageIdProperty[] = "qelMessageId";

// The property by which a window, control or menu item names the help topic F1
// opens (the topic's name); a box about a subject of its own names that subject's.
inline constexpr char HelpTopicProperty[] = "qelHelpTopic";

class QtPlatform : public QObject, public MessageBoxes, public Sound, public Keyboard, public Clock,
                   public LocaleInfo, public Clipboard, public ProgramLocation, public FileDialogs {
    Q_OBJECT
public:
    QtPlatform();
    ~QtPlatform() override;
    int32_t ShowMessageBox(const MessageBoxRequest& request) override;
    void ProcessPendingMessages() override;
    void MessageBeep(uint32_t soundValue) override;
    bool IsKeyDown(Key key) override;
    std::optional<KeyMessage> TakeKeyMessage() override;
    uint32_t TickCount() override;
    char DecimalSeparator() override;
    std::string LanguageAbbreviation() override;
    bool SetText(const std::string& text) override;
    std::optional<std::string> GetText() override;
    std::string ProgramFolder() override;
    std::string ProgramFile() override;
    std::optional<FileDialogResult> OpenFiles(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;
    Services AsServices() { return Services{this, this, this, this, this, this, this, this}; }

protected:
    // Collects Esc presses so a long calculation can poll for them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QElapsedTimer timer_;
    std::deque<KeyMessage> keys_;
    bool escHeld_ = false;
    // The key event last queued: one key reaches the filter once for every widget
    // it is passed up to, and is queued only once.
    const QEvent* lastQueued_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTimestamp_ = 0;
};

}  // namespace qel::platform
