// Our own thin layer in place of the operating system's and component library's
// services. Every piece of toolkit-free code reaches dialogs, sound, keys, time,
// locale, clipboard and the program's folder only through these interfaces.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel::platform {

// Modal results of message boxes, as callers compare them.
enum ModalResult : int32_t { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7, mrAll = 8 };

enum class MessageIcon { Error, Information, Warning, Question };
enum class MessageButtons { OK, OKCancel, YesNo, YesNoAll, YesNoCancel };

struct MessageBoxRequest {
    std::string text;     // Windows-1252
    std::string caption;  // empty: the program's name
    MessageIcon icon = MessageIcon::Information;
    MessageButtons buttons = MessageButtons::OK;
    // Own texts for the buttons, in their order; empty: the standard texts.
    std::vector<std::string> buttonTexts;
    // The message table's id of the text (0: none), by which F1 finds the help that
    // says what to do about it, and a line under the text that says so (Windows-1252).
    int32_t messageId = 0;
    std::string helpNote;
    // The name of the help topic F1 in the box opens (what the question is about);
    // empty: the topic of the window that asked.
    std::string helpTopic;
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Modal; returns the button result.
    virtual int32_t ShowMessageBox(const MessageBoxRequest& request) = 0;
    // Lets pending window messages run (repaints before a box appears).
    virtual void ProcessPendingMessages() = 0;
};

class Sound {
public:
    virtual ~Sound() = default;
    virtual void MessageBeep(uint32_t soundValue) = 0;
};

enum class Key { Shift, Ctrl, Esc, Alt };

// One keyboard message taken from the queue.
struct KeyMessage {
    bool keyDown = true;
    Key key = Key::Esc;
    bool isEsc() const { return key == Key::Esc; }
};

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // True while the key is held at the moment of the call.
    virtual bool IsKeyDown(Key key) = 0;
    // Removes one pending keyboard message (key-down or key-up), if any.
    virtual std::optional<KeyMessage> TakeKeyMessage() = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since some fixed start, wrapping like a 32-bit tick count.
    virtual uint32_t TickCount() = 0;
};

class LocaleInfo {
public:
    virtual ~LocaleInfo() = default;
    virtual char DecimalSeparator() = 0;
    // Abbreviated language name of the user locale, e.g. "ENU", "FRA".
    virtual std::string LanguageAbbreviation() = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual bool SetText(const std::string& text) = 0;  // Windows-1252
    virtual std::optional<std::string> GetText() = 0;
};

// One open or save dialog. The filter lists pairs "caption|pattern", separated by
// "|" ("QEL (*.QEL)|*.QEL|All types (*.*)|*.*"); filterIndex is 1-based.
struct FileDialogRequest {
    std::string title;
    std::string filter;
    int32_t filterIndex = 1;
    std::string defaultExtension;  // without the dot; added to a name without one
    std::string initialFolder;
    std::string fileName;          // proposed
    bool multiple = false;         // open: several files may be chosen
    bool mustExist = false;        // open: the file and its folder must exist
    bool overwritePrompt = false;  // save: ask before replacing a file
    std::string checkBox;          // save: the caption of an extra check box; empty: none
};

struct FileDialogResult {
    std::vector<std::string> files;  // at least one
    bool checked = false;            // the extra check box
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Modal; nothing when cancelled.
    virtual std::optional<FileDialogResult> OpenFiles(const FileDialogRequest& request) = 0;
    virtual std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) = 0;
};

class ProgramLocation {
public:
    virtual ~ProgramLocation() = default;
    // Folder of the program file, without a trailing separator.
    virtual std::string ProgramFolder() = 0;
    // The program file itself (a distributable program carries its payload in it).
    virtual std::string ProgramFile() { return ProgramFolder() + "/qel"; }
};

// The services in use. Every pointer is always valid: a headless implementation is
// installed until the program or a test installs its own.
struct Services {
    MessageBoxes* messages = nullptr;
    Sound* sound = nullptr;
    Keyboard* keyboard = nullptr;
    Clock* clock = nullptr;
    LocaleInfo* locale = nullptr;
    Clipboard* clipboard = nullptr;
    ProgramLocation* location = nullptr;
    FileDialogs* files = nullptr;
};

Services& Current();
// Installs services; null members keep the headless ones.
void Install(const Services& services);
// Back to the headless services.
void InstallHeadless();

// Shorthands.
inline MessageBoxes& Messages() { return *Current().messages; }
inline Sound& SoundOut() { return *Current().sound; }
inline Keyboard& Keys() { return *Current().keyboard; }
inline Clock& Ticks() { return *Current().clock; }
inline LocaleInfo& Locale() { return *Current().locale; }
inline Clipboard& ClipboardText() { return *Current().clipboard; }
inline ProgramLocation& Location() { return *Current().location; }
inline FileDialogs& Files() { return *Current().files; }

}  // namespace qel::platform
