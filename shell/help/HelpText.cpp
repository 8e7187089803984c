/*
 * Scans text for LF, either cutting it into lines or putting a CR before each LF that lacks one; a
 * lone CR breaks no line.
 */
#include "shell/help/HelpText.h"

namespace qel {

std::vector<std::string> SplitHelpLines(const std::string& text, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size() && (maxLines == 0 || lines.size() < maxLines)) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        // A final LF leaves start at the text's size, so "a\n" gives one line and no empty second
        // one.
        start = end + 1;
    }
    return lines;
}

std::string WithHelpLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace qel
