// Textbook files (.TXB): a plain-text index of ready-made problem documents in
// sections, each problem with an optional help file. Line 1 is the menu's caption,
// line 2 the format version 1, lines 3 to 5 the index's title lines, line 6 free;
// then sections, each begun by a ">" line, whose entries read
// "name|problem file|[help file|[fourth field|]]".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

// The textbook's menu: its caption and the captions of its sections in order.
struct TextbookMenuItems {
    std::string Caption;
    std::vector<std::string> Sections;
};

struct TextbookEntry {
    std::string Name;
    std::string ProblemFile;  // as written in the textbook
    std::string HelpFile;     // as written; empty: none
    std::string Extra;        // the fourth field, kept unread
};

// One section of a textbook as the Select Problem dialog shows it.
struct TextbookSection {
    std::string Title1, Title2, Title3;
    std::vector<TextbookEntry> Entries;
};

// The menu of a textbook file. A file that cannot be read gets its I/O message, a
// version line other than 1 message 394; nothing then.
std::optional<TextbookMenuItems> ReadTextbookMenu(const std::string& textbookFile);

// Section number section (1 for the first ">" line) with the title lines. An entry
// with fewer than two "|" gets message 421 and ends the reading: the entries read
// before it stay.
TextbookSection ReadTextbookSection(const std::string& textbookFile, int32_t section);

// One entry line; nothing when it has fewer than two fields.
std::optional<TextbookEntry> ParseTextbookEntry(const std::string& line);

// A problem file named by a textbook as a path: relative names (neither beginning
// with "\" or "/" nor with a drive) are taken in the textbook's folder; "\" and
// "/" separate folders, and each name is found whatever its case.
std::string ResolveTextbookProblem(const std::string& textbookFile, const std::string& name);
// A help file likewise, relative when it names no folder at all.
std::string ResolveTextbookHelp(const std::string& textbookFile, const std::string& name);

}  // namespace qel
