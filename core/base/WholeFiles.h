// Whole files read and written at once: every read has a size limit, every save
// writes a temporary file beside its target and renames it over the target, and
// only ever replaces a regular file, keeping its mode and group.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

// The most any file is read into memory: far beyond any model, table or library a
// person makes, and far below what would exhaust the memory of the machine.
inline constexpr std::uintmax_t MaxFileReadBytes = 64u << 20;

enum class TFileRead { Read, Missing, NotRegular, TooLarge, Failed };

// Reads a whole regular file of at most limit bytes. A folder, device or pipe is
// NotRegular (and never opened); a larger file is TooLarge (and never read).
TFileRead ReadFileWithLimit(const std::string& path, std::vector<uint8_t>& out,
                            std::uintmax_t limit = MaxFileReadBytes);
// Reads the first bytes of a regular file, at most count of them, whatever the
// file's size: enough for a line that names what the file holds. Refuses what
// ReadFileWithLimit refuses, except a file over the limit.
TFileRead ReadFileStart(const std::string& path, std::vector<uint8_t>& out, std::size_t count);
// The same as a yes or no; errno tells why not (EFBIG for a file over the limit).
// IOErrorNumber turns EFBIG into IoFileTooLarge.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& out);

// I/O result codes of the writers below: 5 access denied (a read-only file, a
// read-only file system, or a target that is no regular file), 101 disk full, 3 the
// folder does not exist, IoFolderNotWritable the folder refuses new files; other
// codes are 100 + errno.
inline constexpr int IoFolderNotWritable = 1005;
// The I/O code of a file over the read limit.
inline constexpr int IoFileTooLarge = 1027;
// The I/O code of a write that the system's limit on a file's size stopped (EFBIG).
inline constexpr int IoFileSizeLimit = 1028;
// The I/O code of a save refused before anything was written: the file would be
// larger than its reader takes, and the work would be lost to the program.
inline constexpr int IoBeyondReadLimit = 1029;
// The limit of a file no part of this program reads back (a printout).
inline constexpr std::uintmax_t NoReadLimit = UINTMAX_MAX;

// Writes a file through a temporary file in the target's folder that is then
// renamed over it, so a failed write never leaves a half-written file in place. A
// symbolic link is followed and its target written; a folder, device, pipe or socket
// is refused, and so is a file the user may not write. The new file gets the old
// one's mode (and its group where the user may give it), or the usual mode of a new
// file. Data larger than readLimit (what the file's reader takes) is refused with
// IoBeyondReadLimit before the target is touched. A temporary file that a killed
// save left beside the target is removed. Returns 0 on success, else an I/O code.
int WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data,
                        std::uintmax_t readLimit = MaxFileReadBytes);
// Whether WriteFileAtomically may write there, asked before work whose result goes
// to the file (a print): 0, or the I/O code the save would fail with.
int CheckSaveTarget(const std::string& path);
// Adds bytes to the end of a file (a new file when there is none) under the same
// rules; a failed append cuts the file back to its old end. A file that is read
// back passes its reader's limit: an append that would take it beyond is refused.
int AppendToFileSafely(const std::string& path, const std::vector<uint8_t>& data,
                       std::uintmax_t readLimit = NoReadLimit);

}  // namespace qel
