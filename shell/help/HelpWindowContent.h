// What the help window shows, without the window: a help file as text (or only the
// "{$subject" block of a library's text), a library listing, or nothing when the
// file goes to an outside viewer or is refused with a message. The caller sets the
// fields, calls SetupWindow, and shows Text under Caption unless nothing is to be
// shown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace qel {

// The most text the window takes from one file.
inline constexpr std::size_t HelpTextMax = 60000;
// Line end inside the shown text.
inline constexpr const char* HelpLineEnd = "\r\n";

class HelpWindowContent {
public:
    // Set by the caller.
    std::string HelpFileName;
    std::string HelpSubject;
    uint8_t FindHelpBlock = 0;   // 1: only the block "{$" + subject of the file
    uint8_t JoinHelpLines = 0;   // 1: the lines of a block joined into paragraphs
    uint8_t ShowListing = 0;     // 1: the file is a library listing

    // Set by SetupWindow.
    uint8_t HelpShownExternally = 0;  // 1: the help went to an outside program
    bool HasText = false;             // the window has something to show
    std::string Caption;
    std::string Text;  // Windows-1252, CR LF line ends

    // Fills Caption and Text from the fields: a listing or a help file. Memory that
    // runs out is message 405, and nothing is shown.
    void SetupWindow();

    // Adds one line of a block: an empty line is a paragraph break; a line that
    // begins with a blank starts on a new line; joined lines get one blank after
    // them, two after a "." and none after a blank. The text stops at HelpTextMax.
    void AppendHelpText(const std::string& line);

private:
    void ShowHelpFile();
    void ShowLibraryListing();
    void ShowBlock(const std::string& text);
    void Show(std::string text);
};

}  // namespace qel
