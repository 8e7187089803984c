#include "platform/FileMarks.h"

#include <sys/xattr.h>
#include <unistd.h>
#include <array>
#include <cstdlib>

namespace qel::platform {

namespace {

// The user name space: any file the user may write can take it.
std::string AttributeName(const std::string& name) { return "user.qel." + name; }

// A mark is a short word the program wrote; a longer one is no mark of its.
constexpr std::size_t LongestMark = 256;

}  // namespace

bool SetFileMark(const std::string& path, const std::string& name, const std::string& value) {
    return ::lsetxattr(path.c_str(), AttributeName(name).c_str(), value.data(), value.size(), 0) == 0;
}

std::string FileMark(const std::string& path, const std::string& name) {
    std::array<char, LongestMark> buffer{};
    const ssize_t size = ::lgetxattr(path.c_str(), AttributeName(name).c_str(), buffer.data(), buffer.size());
    if (size <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(size));
}

bool FolderKeepsMarks(const std::string& folder) {
    std::string scratch = (folder.empty() ? std::string(".") : folder) + "/.qel-mark-XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) return false;
    const char value = '1';
    const bool kept = ::fsetxattr(fd, AttributeName("probe").c_str(), &value, 1, 0) == 0;
    ::close(fd);
    ::unlink(scratch.c_str());
    return kept;
}

}  // namespace qel::platform
