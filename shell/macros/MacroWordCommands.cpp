/*
 * Carries out one WORD line of a macro on the platform's word processor. The line is cut into a
 * sub-command and the rest, from which Argument takes the text in parentheses. NEW and OPEN create
 * the processor and set run.wordOpened; the other known commands are refused until that flag is
 * set, and QUIT clears it again. What cannot be done is handed to run.Refuse with its message.
 */
#include "shell/macros/MacroWordCommands.h"

#include <cctype>
#include <filesystem>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "platform/FileNames.h"
#include "platform/Platform.h"
#include "platform/WordProcessor.h"
#include "shell/macros/MacroText.h"

namespace qel {

namespace {

// The text in the parentheses after the sub-command, quotes removed, case kept;
// nothing when there is no "(".
bool Argument(const std::string& rest, std::string& argument) {
    // The parenthesis has to come off before the closing quote can be seen at the end. Only the
    // first "(" and the last ")" count: ('f(x)') becomes 'f(x)') and then 'f(x)', which leaves
    // f(x).
    const std::size_t open = rest.find('(');
    if (open == std::string::npos) return false;
    argument = TrimBlanks(rest.substr(open + 1));
    if (!argument.empty() && argument.back() == ')') argument.pop_back();
    argument = TrimBlanks(argument);
    // The quotes around the text; an apostrophe inside it stays.
    if (!argument.empty() && argument.front() == '\'') argument.erase(0, 1);
    if (!argument.empty() && argument.back() == '\'') argument.pop_back();
    return true;
}

// The word processor could not be had: an error that stops any run.
void NotCreated(TMacroRun& run) {
    run.Refuse("WORD object was not created.");
}

// The paste-special data type of a type word; 0 when the clipboard cannot give it.
int32_t PasteType(const std::string& word) {
    if (word == "RTF") return 1;
    if (word == "TEXT") return platform::ClipboardText().GetText() ? 2 : 0;
    // Pictures and bitmaps are offered together by every plot or diagram copy.
    if (word == "PICTURE") return 3;
    if (word == "BITMAP") return 4;
    if (word == "DEVICE") return 5;
    if (word == "ENHANCED") return 9;
    return 0;
}

}  // namespace

void WordMacroCommand(TMacroRun& run, const std::string& line) {
    const std::string trimmed = TrimLeftBlanks(line);
    // The sub-command: the letters right after "WORD.".
    std::string sub;
    // Index 4 is the place just after the four letters of WORD. WORD.FileOpen('a.doc') gives the
    // sub-command FILEOPEN and the rest ('a.doc'); without a dot the sub-command stays empty and
    // is refused below as unrecognized.
    std::size_t at = 4;
    if (trimmed.size() > at && trimmed[at] == '.') {
        ++at;
        while (at < trimmed.size() && std::isalpha(static_cast<unsigned char>(trimmed[at]))) sub += trimmed[at++];
    }
    sub = MacroUpper(sub);
    // The limit matters for a line shorter than four characters, where substr would throw.
    const std::string rest = trimmed.substr(std::min(at, trimmed.size()));
    platform::WordProcessor& word = platform::CurrentWordProcessor();
    if (sub == "NEW" || sub == "FILENEW") {
        if (!word.Create()) return NotCreated(run);
        run.wordOpened = true;
        word.FileNew();
        return;
    }
    if (sub == "FILEOPEN" || sub == "OPEN") {
        if (!word.Create()) return NotCreated(run);
        run.wordOpened = true;
        std::string file;
        if (!Argument(rest, file)) return run.Refuse("Illegal WORD filename " + rest);
        const std::string path = platform::ResolveFileName(file);
        // With an error code the test does not throw; a folder or an unreachable path ends as "not
        // found" too.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            SetMessageParam(1, file);
            return run.Refuse(LoadMessageText(ErrFileNotFound));
        }
        word.FileOpen(path);
        return;
    }
    static const char* const Known[] = {"PASTESPECIAL", "PASTE", "FILESAVEAS", "INSERT", "SHOW", "HIDE", "QUIT"};
    bool known = false;
    for (const char* k : Known) known = known || sub == k;
    // Tested before wordOpened, so a misspelled command is reported as such even when nothing has
    // been opened.
    if (!known) return run.Refuse("Unrecognized WORD command: " + trimmed);
    if (!run.wordOpened)
        return run.Refuse(
            "WORD must be opened with the WORD.FILENEW or WORD.FILEOPEN commands before this command can be accepted.");
    if (sub == "PASTESPECIAL") {
        std::string type;
        // No parentheses at all means TEXT, while empty ones give an empty type, code 0 and a
        // refusal.
        const int32_t code = Argument(rest, type) ? PasteType(MacroUpper(type)) : PasteType("TEXT");
        if (!code) return run.Refuse("Unrecognized PASTESPECIAL type or format not available on clipboard: " + TrimBlanks(line));
        word.PasteSpecial(code);
        word.Insert("\r");
    } else if (sub == "PASTE") {
        word.Paste();
        word.Insert("\r");
    } else if (sub == "FILESAVEAS") {
        std::string file;
        if (!Argument(rest, file)) file = TrimBlanks(rest);
        word.FileSaveAs(platform::WriteFileName(file));
    } else if (sub == "INSERT") {
        std::string text;
        if (!Argument(rest, text)) text = TrimBlanks(rest);
        // Empty text still gets its carriage return, so INSERT('') adds an empty line.
        if (!text.empty()) word.Insert(text);
        word.Insert("\r");
    } else if (sub == "SHOW" || sub == "HIDE") {
        word.SetVisible(sub == "SHOW");
    } else if (sub == "QUIT") {
        // Cleared before the result is known: even after a failed Quit, the next command must be a
        // NEW or OPEN.
        run.wordOpened = false;
        if (!word.Quit()) run.Refuse("Unable to Quit WORD");
    }
}

}  // namespace qel
