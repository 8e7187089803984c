#include "windows/formatted/DuplicateRanges.h"

#include <cctype>
#include "core/text/TextTrim.h"
#include "windows/formatted/BoxLayout.h"

namespace qel {

namespace {

std::string Upper(std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

}  // namespace

std::vector<TDuplicateRange> DuplicateRangesAt(const std::string& text, int32_t position) {
    // Walk the lines before the position: a header opens a loop, an END closes one.
    std::vector<TDuplicateRange> open;
    std::size_t start = 0;
    const std::size_t limit = position < 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(position));
    while (start < limit) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        line = TrimmedText(line.substr(0, line.find_first_of("{\"")));
        const std::string upper = Upper(line);
        if (upper.rfind("DUPLICATE", 0) == 0) {
            const std::string rest = TrimmedText(line.substr(9));
            const std::size_t eq = rest.find('=');
            const std::size_t comma = rest.find_first_of(",;", eq == std::string::npos ? 0 : eq);
            if (eq != std::string::npos && comma != std::string::npos)
                open.push_back({TrimmedText(rest.substr(0, eq)), TrimmedText(rest.substr(eq + 1, comma - eq - 1)),
                                TrimmedText(rest.substr(comma + 1))});
        } else if ((upper == "END" || upper.rfind("END ", 0) == 0) && !open.empty()) {
            open.pop_back();
        }
        start = end + 1;
    }
    return open;
}

void AppendDuplicateRanges(TLayoutState& s, TBoxList& list, const std::vector<TDuplicateRange>& ranges) {
    if (list.empty() || ranges.empty()) return;
    int32_t x = ExtentOf(list).Right;
    const auto add = [&](const std::string& text, bool first, bool breaks) {
        TBoxList box = SingleBox(s, text, s.BaseFontSize, 0);
        ShiftH(box, x - ExtentOf(box).Left);
        AlignAxis(list, box, s);
        if (first) box.front().Kind = bkOperator;
        box.front().BreakSeparators = breaks ? 1 : 0;
        x = ExtentOf(box).Right;
        AppendBoxes(list, box);
    };
    add("        ", false, true);
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        add(i == 0 ? "for " : s.ListSeparator, i == 0, true);
        add(" " + ranges[i].Variable, false, true);
        add(" = ", false, false);
        add(ranges[i].Lower + "  to  ", false, true);
        add(ranges[i].Upper, false, true);
    }
    WrapGroup(list);
}

}  // namespace qel
