/*
 * Builds one box from a list of faulty lines: the first fault supplies the place and the message,
 * later ones only their line numbers. The text is made in three parts, and the message in the
 * middle is cut to the room the other two leave. The global MessageParams and MessageText are
 * overwritten on the way.
 */
#include "core/errors/FaultyLines.h"

#include <algorithm>
#include "core/base/Types.h"

namespace qel {

namespace {

std::string FileNamePart(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void ReportFaultyLines(const std::string& path, const std::vector<TFaultyLine>& faults, TMessageKind kind,
                       const std::string& closing) {
    if (faults.empty()) return;
    const TFaultyLine& first = faults.front();
    for (auto& p : MessageParams) p.clear();
    for (int n = 1; n <= 4; ++n) SetMessageParam(n, first.Params[static_cast<std::size_t>(n - 1)]);
    LoadMessageText(0, first.MessageId, MessageText);

    std::string where = path.size() > 100 ? FileNamePart(path) : path;
    std::string prefix = where + ", line " + std::to_string(first.LineNumber) + ":\n";
    std::string others;
    if (faults.size() > 1) {
        others = "\n\nThese lines were skipped as well: ";
        // Entry 0 is already shown in full, so at most ten more are listed: with 15 faults,
        // entries 1 to 10 appear, then ", ...".
        const std::size_t listed = std::min<std::size_t>(faults.size(), 11);
        for (std::size_t i = 1; i < listed; ++i) {
            if (i > 1) others += ", ";
            others += std::to_string(faults[i].LineNumber);
        }
        if (listed < faults.size()) others += ", ...";
        others += ".";
    }
    if (!closing.empty()) others += "\n\n" + closing;
    // The box holds a short string: the message gives way so that the place and the
    // other lines stay readable.
    const std::string message = first.Note.empty() ? MessageText : MessageText + "  " + first.Note;
    // Compared before subtracting because the sizes are unsigned: a difference below zero would
    // wrap to a huge room.
    std::size_t room = ShortStringMax > prefix.size() + others.size() ? ShortStringMax - prefix.size() - others.size()
                                                                       : 0;
    ShowMessageDialog(CutCopy(prefix + CutCopy(message, room) + others), kind, true);
}

}  // namespace qel
