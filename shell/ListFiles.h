// The small text files beside the program that the main window reads at start and
// writes at exit: QEL.DIR (three folders) and QEL.FNL (recent documents, oldest
// first). A file that is missing or unreadable gives the empty list; a file that
// cannot be written is reported and the program goes on.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace qel {

// The lines of a text file (CR LF, LF or CR ends; empty trailing line dropped);
// nothing when it cannot be read.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);
// Writes lines ended by CR LF through a temporary file and a rename. On failure
// the I/O message is shown; false then.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// QEL.DIR in the program folder from DirectoryList.
bool WriteDirectoryList();

// The recent-document list: oldest first, as QEL.FNL holds it.
class RecentFileList {
public:
    // Reads QEL.FNL; a missing file leaves the list empty. Keeps at most `limit` entries.
    void Load(const std::string& path, int32_t limit);
    bool Save(const std::string& path) const;
    // The document becomes the newest entry (an older entry of it is dropped).
    void Add(const std::string& document, int32_t limit);
    void Remove(const std::string& document);
    const std::vector<std::string>& Entries() const { return entries_; }
    // The File menu's items, newest first: "1. newest", "2. ...".
    std::vector<std::string> MenuCaptions() const;
    // The entry behind menu item k (0-based, newest first); empty when none.
    std::string EntryForMenuItem(int32_t k) const;

private:
    std::vector<std::string> entries_;
};

}  // namespace qel
