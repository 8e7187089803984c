/*
 * Reads the file the caller named and settles what the window gets: its text, one block of it, a
 * library's text, or nothing because a message or an outside program took its place. SetupWindow
 * clears the last result and then takes the listing or the help path. Both end in Show, the one
 * place that sets HasText, or return early and leave it false. ShowBlock gathers its lines in Text
 * through AppendHelpText, whose result depends on what Text already holds.
 */
#include "shell/help/HelpWindowContent.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <vector>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/libraries/LibraryHeader.h"
#include "core/text/TextCase.h"
#include "platform/FileNames.h"
#include "platform/SystemOpener.h"
#include "shell/help/HelpText.h"

namespace qel {

namespace {

void ShowInformation(int32_t id) { ShowMessageDialog(LoadMessageText(id), mkInformation, false); }

void RefuseTooLarge(std::uintmax_t size) {
    SetMessageParam(1, std::to_string(size));
    ShowInformation(ErrHelpFileTooLarge);
}

// The size of a file too large to read into memory.
std::uintmax_t SizeOf(const std::string& path) {
    // With the error code the size query does not throw; a failure gives 0, and the message then
    // names that size.
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    return ec ? 0 : size;
}

bool IsWinHelp(const std::vector<uint8_t>& bytes) { return bytes.size() >= 2 && bytes[0] == '?' && bytes[1] == '_'; }

// "<HTM" at the start of one of the first five lines, blanks before it allowed.
bool IsHtmlPage(const std::string& text) {
    // Five lines are enough for the test, so the rest of a long file is not split. A line "  <html
    // lang" matches: after the blanks, its first four characters become "<HTM".
    const std::vector<std::string> lines = SplitHelpLines(text, 5);
    for (const std::string& line : lines) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start != std::string::npos && UpperCaseAscii(line.substr(start, 4)) == "<HTM") return true;
    }
    return false;
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    return ec ? path : absolute.lexically_normal().string();
}

}  // namespace

void HelpWindowContent::SetupWindow() {
    HelpShownExternally = 0;
    HasText = false;
    Text.clear();
    try {
        if (ShowListing == 1) ShowLibraryListing();
        else ShowHelpFile();
    } catch (const std::bad_alloc&) {
        // Nothing half-read is shown.
        HasText = false;
        Text.clear();
        ShowInformation(ErrOperationOutOfMemory);
    }
}

// Takes the text by value, so ShowBlock can move Text itself in: the parameter holds the content
// before Text is assigned again.
void HelpWindowContent::Show(std::string text) {
    Text = std::move(text);
    HasText = true;
}

void HelpWindowContent::ShowHelpFile() {
    Caption = LoadMessageText(MsgHelpFor) + HelpSubject;
    const std::string path = platform::ResolveFileName(HelpFileName);
    std::vector<uint8_t> bytes;
    const TFileRead read = ReadFileWithLimit(path, bytes);
    if (read == TFileRead::TooLarge) return RefuseTooLarge(SizeOf(path));
    if (read != TFileRead::Read) {
        // errno is read before the message is put together, since later calls may change it. A
        // path that is no regular file gets code 5 without a look at errno.
        const int32_t code = read == TFileRead::NotRegular ? 5 : IOErrorNumber(errno);
        return Show("Help information is not available for " + HelpSubject + " in file " + HelpFileName +
                    ".  (Error " + std::to_string(code) + ")");
    }
    if (IsWinHelp(bytes)) {
        // No WinHelp viewer exists here: say which file it was.
        HelpShownExternally = 1;
        SetMessageParam(1, HelpFileName);
        ShowInformation(MsgWinHelpFile);
        return;
    }
    const std::string text(bytes.begin(), bytes.end());
    if (IsHtmlPage(text)) {
        HelpShownExternally = 1;
        const std::string target = AbsolutePath(path);
        if (!platform::OpenWithRegisteredProgram(target)) {
            SetMessageParam(1, target);
            ShowMessageDialog(LoadMessageText(ErrHelpOpenerFailed), mkError, true);
        }
        return;
    }
    // The limit applies to text shown here, so it is tested after the WinHelp and HTML branches: a
    // page over HelpTextMax can still go to its outside program.
    if (bytes.size() > HelpTextMax) return RefuseTooLarge(bytes.size());
    if (std::memchr(bytes.data(), 0, bytes.size()) != nullptr) {
        SetMessageParam(1, HelpFileName);
        ShowMessageDialog(LoadMessageText(ErrHelpNotText), mkError, false);
        return;
    }
    if (FindHelpBlock == 1) ShowBlock(text);
    else Show(WithHelpLineEnds(text));
}

void HelpWindowContent::ShowBlock(const std::string& text) {
    const std::vector<std::string> lines = SplitHelpLines(text);
    const std::string subject = UpperCaseAscii(HelpSubject);
    std::size_t at = 0;
    std::string first;
    bool found = false;
    // The loop's ++at also runs after the match, so at then stands on the line below the mark,
    // where the reading of the block goes on. For the subject "SIN", the line "{$sin Sine}" gives
    // rest "sin Sine}" and first " Sine}".
    for (; at < lines.size() && !found; ++at) {
        const std::size_t mark = lines[at].find("{$");
        if (mark == std::string::npos) continue;
        const std::string rest = lines[at].substr(mark + 2);
        if (UpperCaseAscii(rest).compare(0, subject.size(), subject) != 0) continue;
        found = true;
        first = rest.substr(subject.size());
    }
    if (!found) return Show("Help has not been provided for " + HelpSubject + ".");
    Text.clear();
    // A block may end on its first line.
    const std::size_t firstEnd = first.find('}');
    // For "{$sin}" firstEnd is 0 and nothing is appended: AppendHelpText would take the empty
    // string for a paragraph break. The block is then shown as an empty text.
    if (firstEnd != std::string::npos) {
        if (firstEnd > 0) AppendHelpText(first.substr(0, firstEnd));
        return Show(std::move(Text));
    }
    if (!first.empty()) AppendHelpText(first);
    // The block runs to the first "}", and what follows that on its line is dropped. Without a "}"
    // it runs to the end of the file.
    for (; at < lines.size(); ++at) {
        const std::size_t end = lines[at].find('}');
        if (end != std::string::npos) {
            AppendHelpText(lines[at].substr(0, end));
            break;
        }
        AppendHelpText(lines[at]);
    }
    Show(std::move(Text));
}

void HelpWindowContent::AppendHelpText(const std::string& line) {
    std::string piece;
    if (line.empty()) {
        // Joined text stops in the middle of a line, so the first line end closes that line and
        // the second leaves an empty one.
        piece = std::string(HelpLineEnd) + HelpLineEnd;
    } else {
        // Kept lines end with a line end already, and the text needs none before it.
        if (line.front() == ' ' && JoinHelpLines == 1 && !Text.empty()) piece = HelpLineEnd;
        piece += line;
        if (JoinHelpLines != 1) piece += HelpLineEnd;
        else if (line.back() == '.') piece += "  ";
        else if (line.back() != ' ') piece += " ";
    }
    // The size test keeps the subtraction from wrapping below zero. With 59990 characters in Text,
    // a piece of 20 is cut to its first 10, and later pieces add nothing.
    if (Text.size() < HelpTextMax) Text += piece.substr(0, HelpTextMax - Text.size());
}

void HelpWindowContent::ShowLibraryListing() {
    Caption = "Listing of " + HelpSubject;
    const std::string path = platform::ResolveFileName(HelpFileName);
    std::vector<uint8_t> bytes;
    const TFileRead read = ReadFileWithLimit(path, bytes);
    if (read == TFileRead::TooLarge) return RefuseTooLarge(SizeOf(path));
    const auto readingError = [this] {
        ShowMessageDialog("Error in reading " + HelpFileName, mkError, false);
    };
    if (read != TFileRead::Read) return readingError();
    std::string text;
    // A library's binary form: its text follows the header the library loader reads.
    if (HasLibraryHeader(bytes)) {
        TLibraryHead head;
        if (!ReadLibraryHead(bytes, head)) return readingError();
        // The limit is tested on the text taken from the header, not on the whole file, which may
        // be larger than the text it holds.
        if (head.Text.size() > HelpTextMax) return RefuseTooLarge(head.Text.size());
        text = std::move(head.Text);
    } else {
        if (bytes.size() > HelpTextMax) return RefuseTooLarge(bytes.size());
        text.assign(bytes.begin(), bytes.end());
    }
    Show(WithHelpLineEnds(text));
}

}  // namespace qel
