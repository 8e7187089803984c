/*
 * Cuts file bytes into lines and rewrites line ends as LF, in one forward pass each; both treat CR
 * LF as a single end.
 */
#include "core/text/TextLines.h"

namespace qel {

std::vector<std::string> SplitTextLines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) start = 3;
    std::size_t end = start;
    while (start < bytes.size()) {
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        lines.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                           bytes.begin() + static_cast<std::ptrdiff_t>(end));
        // Steps onto the LF of a CR LF pair, so "a\r\nb" gives "a" and "b" with no empty line
        // between; the bound also covers end standing at the end of the bytes.
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
        start = end = end + 1;
    }
    return lines;
}

std::string WithLineFeeds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r') {
            out += text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
    return out;
}

}  // namespace qel
