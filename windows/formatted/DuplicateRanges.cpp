/*
 * Finds which DUPLICATE loops surround a position in the Equations text and draws them as a range
 * line behind an equation. The constructor scans the text once and stores a snapshot of the open
 * loops at each line that changes them; At then looks a position up by binary search.
 * RangesNamedBy narrows the result to the loops a statement mentions, and AppendDuplicateRanges
 * turns such a list into boxes.
 */
#include "windows/formatted/DuplicateRanges.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include "core/text/TextTrim.h"
#include "windows/formatted/BoxLayout.h"

namespace qel {

namespace {

std::string Upper(std::string t) {
    for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return t;
}

}  // namespace

TDuplicateSpans::TDuplicateSpans(const std::string& text) {
    // Walk the lines: a header opens a loop, an END closes one; each change is noted
    // at the line that made it.
    std::vector<TDuplicateRange> open;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Drops everything from the first brace or quote, so "END {loop}" is still read as END;
        // without either, find_first_of gives npos and the whole line stays.
        line = TrimmedText(line.substr(0, line.find_first_of("{\"")));
        const std::string upper = Upper(line);
        bool changed = false;
        if (upper.rfind("DUPLICATE", 0) == 0) {
            const std::string rest = TrimmedText(line.substr(9));
            const std::size_t eq = rest.find('=');
            // Searched from the "=" on, so "DUPLICATE i=1,5" gives variable "i", lower "1" and
            // upper "5". A header lacking either sign opens no loop.
            const std::size_t comma = rest.find_first_of(",;", eq == std::string::npos ? 0 : eq);
            if (eq != std::string::npos && comma != std::string::npos) {
                open.push_back({TrimmedText(rest.substr(0, eq)), TrimmedText(rest.substr(eq + 1, comma - eq - 1)),
                                TrimmedText(rest.substr(comma + 1))});
                changed = true;
            }
        } else if ((upper == "END" || upper.rfind("END ", 0) == 0) && !open.empty()) {
            open.pop_back();
            changed = true;
        }
        // Start rises with each line, which keeps spans_ sorted for the search in At.
        if (changed) spans_.push_back({static_cast<int32_t>(start), open});
        start = end + 1;
    }
}

const std::vector<TDuplicateRange>& TDuplicateSpans::At(int32_t position) const {
    // Static because At returns a reference, which must outlive the call.
    static const std::vector<TDuplicateRange> none;
    // The last change made on a line that starts before the position.
    const auto after = std::upper_bound(spans_.begin(), spans_.end(), position,
                                        [](int32_t p, const TSpan& s) { return p <= s.Start; });
    // A position equal to Start is still outside the change: with a header at 20, position 20 gets
    // the earlier loops and 21 the new one.
    return after == spans_.begin() ? none : std::prev(after)->Open;
}

std::vector<TDuplicateRange> DuplicateRangesAt(const std::string& text, int32_t position) {
    // Copied on return, as the temporary spans end with this statement.
    return TDuplicateSpans(text).At(position);
}

std::vector<TDuplicateRange> RangesNamedBy(const std::vector<TDuplicateRange>& ranges, const std::string& statement) {
    const std::string upper = Upper(statement);
    const auto isNamePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; };
    std::vector<TDuplicateRange> named;
    for (const TDuplicateRange& r : ranges) {
        const std::string index = Upper(r.Variable);
        if (index.empty()) continue;
        // Steps on past matches inside longer words: index "i" is passed over in "sin(x[i])" until
        // the one between the brackets.
        for (std::size_t p = upper.find(index); p != std::string::npos; p = upper.find(index, p + 1)) {
            const std::size_t end = p + index.size();
            if ((p == 0 || !isNamePart(upper[p - 1])) && (end >= upper.size() || !isNamePart(upper[end]))) {
                named.push_back(r);
                break;
            }
        }
    }
    return named.empty() ? ranges : named;
}

void AppendDuplicateRanges(TLayoutState& s, TBoxList& list, const std::vector<TDuplicateRange>& ranges) {
    if (list.empty() || ranges.empty()) return;
    int32_t x = ExtentOf(list).Right;
    // Places each box at x, the right edge so far, then moves x to that box's own right edge.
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
