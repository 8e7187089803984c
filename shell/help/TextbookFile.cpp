/*
 * Reads a textbook as a list of lines and takes the menu, or one section with its entries, out of
 * it by line position and by the ">" marks. Both readers start from ReadTextbookLines, which has
 * already reported a failed read when it returns nothing, so they add no message of their own.
 * They read the file afresh on each call and keep no state. The names in an entry stay as written
 * until the two Resolve functions turn them into paths.
 */
#include "shell/help/TextbookFile.h"

#include <cerrno>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "platform/FileNames.h"
#include "platform/FolderListing.h"
#include "shell/help/HelpText.h"

namespace qel {

namespace {

// Lines of a textbook are at most 255 characters.
constexpr std::size_t TextbookLineMax = 255;

std::string TrimmedLeft(const std::string& line) {
    const std::size_t start = line.find_first_not_of(" \t");
    return start == std::string::npos ? std::string() : line.substr(start);
}

std::string TrimmedRight(std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

// The file's lines, or nothing after its I/O message.
std::optional<std::vector<std::string>> ReadTextbookLines(const std::string& textbookFile) {
    std::vector<uint8_t> bytes;
    const std::string path = platform::ResolveFileName(textbookFile);
    if (!ReadWholeFile(path, bytes)) {
        // errno must still be the one the failed read left, so no other call belongs between the
        // read and this line.
        ShowIOErrorMessage(IOErrorNumber(errno), path);
        return std::nullopt;
    }
    std::vector<std::string> lines = SplitHelpLines(std::string(bytes.begin(), bytes.end()));
    for (std::string& line : lines)
        if (line.size() > TextbookLineMax) line.resize(TextbookLineMax);
    return lines;
}

// A file with too few lines gives empty strings instead of a read past the end. An empty file thus
// fails the version test in ReadTextbookMenu, as "" is not "1".
std::string LineAt(const std::vector<std::string>& lines, std::size_t index) {
    return index < lines.size() ? lines[index] : std::string();
}

bool IsAbsoluteName(const std::string& name) {
    return (!name.empty() && (name[0] == '\\' || name[0] == '/')) || (name.size() >= 2 && name[1] == ':');
}

}  // namespace

std::optional<TextbookMenuItems> ReadTextbookMenu(const std::string& textbookFile) {
    const auto lines = ReadTextbookLines(textbookFile);
    if (!lines) return std::nullopt;
    // Index 1 is the file's second line; blanks and tabs around the 1 are allowed.
    if (TrimmedRight(TrimmedLeft(LineAt(*lines, 1))) != "1") {
        ShowMessageDialog(LoadMessageText(ErrIncorrectTextbookFormat), mkError, true);
        return std::nullopt;
    }
    TextbookMenuItems menu;
    menu.Caption = TrimmedRight(TrimmedLeft(LineAt(*lines, 0)));
    for (std::size_t i = 6; i < lines->size(); ++i) {
        const std::string line = TrimmedRight(TrimmedLeft((*lines)[i]));
        if (!line.empty() && line[0] == '>') menu.Sections.push_back(line.substr(1));
    }
    return menu;
}

std::optional<TextbookEntry> ParseTextbookEntry(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // A field counts only when a "|" closes it, and text after the last bar is dropped:
    // "Pump|p1|h1" gives the two fields "Pump" and "p1", while "Pump|p1|h1|" gives three.
    for (std::size_t bar = line.find('|'); bar != std::string::npos; bar = line.find('|', start)) {
        fields.push_back(line.substr(start, bar - start));
        start = bar + 1;
    }
    if (fields.size() < 2) return std::nullopt;
    TextbookEntry entry;
    entry.Name = fields[0];
    entry.ProblemFile = TrimmedRight(TrimmedLeft(fields[1]));
    if (fields.size() > 2) entry.HelpFile = TrimmedRight(TrimmedLeft(fields[2]));
    if (fields.size() > 3) entry.Extra = fields[3];
    return entry;
}

TextbookSection ReadTextbookSection(const std::string& textbookFile, int32_t section) {
    TextbookSection result;
    const auto lines = ReadTextbookLines(textbookFile);
    if (!lines) return result;
    result.Title1 = LineAt(*lines, 2);
    result.Title2 = LineAt(*lines, 3);
    result.Title3 = LineAt(*lines, 4);
    // Sections are counted from line 6 on, as the dialog always has.
    std::size_t i = 5;
    // The step ++i runs before the count is tested again, so for section 2 the loop stops on the
    // line after the second ">" line. With fewer sections than asked for, i reaches the end and
    // Entries stays empty; a section of 0 or less skips nothing.
    for (int32_t count = 0; i < lines->size() && count < section; ++i)
        if (TrimmedLeft((*lines)[i]).starts_with(">")) ++count;
    for (; i < lines->size(); ++i) {
        const std::string line = TrimmedLeft((*lines)[i]);
        if (line.starts_with(">")) break;
        // Empty lines and lines that begin with ";" are passed over, so they do not reach the
        // parser, which would refuse one without bars and end the reading.
        if (line.empty() || line[0] == ';') continue;
        std::optional<TextbookEntry> entry = ParseTextbookEntry(line);
        if (!entry) {
            SetMessageParam(1, textbookFile);
            ShowMessageDialog(LoadMessageText(ErrErrorInFile), mkError, true);
            break;
        }
        result.Entries.push_back(std::move(*entry));
    }
    return result;
}

std::string ResolveTextbookProblem(const std::string& textbookFile, const std::string& name) {
    if (name.empty()) return {};
    if (IsAbsoluteName(name)) return platform::ResolveFileName(name);
    return platform::ResolveFileName(platform::JoinPath(platform::FolderOfPath(textbookFile), name));
}

std::string ResolveTextbookHelp(const std::string& textbookFile, const std::string& name) {
    if (name.empty()) return {};
    // A name with a separator follows the rules for problem files: "\notes\a.txt" stands on its
    // own, while "notes\a.txt" is still taken in the textbook's folder.
    if (name.find_first_of("\\/") != std::string::npos) return ResolveTextbookProblem(textbookFile, name);
    return platform::ResolveFileName(platform::JoinPath(platform::FolderOfPath(textbookFile), name));
}

}  // namespace qel
