/*
 * Reads and writes text files of one entry per line, and keeps the recent files on top of that.
 * Entries run from oldest to newest in memory and on disk, but the menu shows the newest first.
 * MenuCaptions and EntryForMenuItem each reverse the order, so they must change together.
 */
#include "shell/ListFiles.h"

#include <algorithm>
#include "core/base/BinaryCodec.h"
#include "core/errors/ErrorState.h"
#include "core/text/TextLines.h"
#include "platform/FileNames.h"
#include "shell/MainWindowState.h"

namespace qel {

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return std::nullopt;
    return SplitTextLines(bytes);
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
    std::vector<uint8_t> bytes;
    for (const std::string& l : lines) {
        bytes.insert(bytes.end(), l.begin(), l.end());
        // Each line ends in CR LF, the last one too.
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    const int code = WriteFileAtomically(path, bytes);
    // The failure is shown here, so callers need only pass on the false.
    if (code != 0) ShowIOErrorMessage(code);
    return code == 0;
}

bool WriteDirectoryList() {
    return WriteTextLines(platform::JoinPath(ProgramDir, "QEL.DIR"),
                          std::vector<std::string>(DirectoryList.begin(), DirectoryList.end()));
}

void RecentFileList::Load(const std::string& path, int32_t limit) {
    // Cleared before anything can fail: a limit of 0 or an unreadable file leaves an empty list.
    entries_.clear();
    if (limit <= 0) return;
    std::optional<std::vector<std::string>> lines = ReadTextLines(path);
    if (!lines) return;
    for (const std::string& l : *lines)
        if (!l.empty()) entries_.push_back(l.substr(0, 255));
    // The newest entries are the last ones.
    if (entries_.size() > static_cast<std::size_t>(limit))
        entries_.erase(entries_.begin(), entries_.end() - limit);
}

bool RecentFileList::Save(const std::string& path) const { return WriteTextLines(path, entries_); }

void RecentFileList::Add(const std::string& document, int32_t limit) {
    if (document.empty()) return;
    // Taking out an equal entry first moves a reopened document to the newest place without a
    // duplicate. Names are compared exactly, letter case included.
    Remove(document);
    entries_.push_back(document);
    // A negative limit would turn into a huge unsigned number below and trim nothing. With limit
    // 3, adding D to A, B, C drops A.
    if (limit < 0) limit = 0;
    if (entries_.size() > static_cast<std::size_t>(limit))
        entries_.erase(entries_.begin(), entries_.end() - limit);
}

void RecentFileList::Remove(const std::string& document) {
    entries_.erase(std::remove(entries_.begin(), entries_.end(), document), entries_.end());
}

std::vector<std::string> RecentFileList::MenuCaptions() const {
    std::vector<std::string> captions;
    const std::size_t n = entries_.size();
    // Entries A, B, C give "1. C", "2. B", "3. A".
    for (std::size_t k = 0; k < n; ++k) captions.push_back(std::to_string(k + 1) + ". " + entries_[n - 1 - k]);
    return captions;
}

std::string RecentFileList::EntryForMenuItem(int32_t k) const {
    const int32_t n = static_cast<int32_t>(entries_.size());
    // k counts from 0, one less than the number in the caption; outside the list the answer is
    // empty.
    if (k < 0 || k >= n) return {};
    return entries_[static_cast<std::size_t>(n - 1 - k)];
}

}  // namespace qel
