// Whole-file reads and saves: what a save may replace, what it keeps of the file it
// replaces, and the read limit.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>
#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "support/QelTest.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> kNew = {'n', 'e', 'w'};

std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The entry's kind and mode; 0 when there is none.
mode_t ModeOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

// A socket bound to the path, left there as a file system entry.
bool MakeSocket(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        ::close(fd);
        return false;
    }
    std::strcpy(address.sun_path, path.c_str());
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

class WholeFilesTest : public ::testing::Test {
protected:
    void SetUp() override { folder_ = test::MakeTempFolder(); }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    std::string Path(const std::string& name) const { return folder_ + "/" + name; }
    // Nothing but the named entries is left in the folder: no temporary file.
    void ExpectOnly(std::vector<std::string> names) {
        std::vector<std::string> found;
        for (const fs::directory_entry& e : fs::directory_iterator(folder_)) found.push_back(e.path().filename());
        std::sort(found.begin(), found.end());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(found, names);
    }

    std::string folder_;
};

// A save replaces a regular file only: a link is followed and its target written,
// anything else is refused with "access denied" and stays what it was. Appends
// follow the same rules and never block on a pipe.
TEST_F(WholeFilesTest, OnlyRegularFilesAreWrittenAndLinksAreFollowed) {
    struct Target {
        const char* name;
        std::function<bool(const std::string&)> make;  // false: this system cannot make it
        int code;                                       // what the save returns
        const char* written;                            // the file whose content is then "new"
    };
    const Target targets[] = {
        {"regular", [](const std::string& p) { Write(p, "old"); return true; }, 0, "regular"},
        {"new", [](const std::string&) { return true; }, 0, "new"},
        {"link", [this](const std::string& p) { Write(Path("real"), "old"); return ::symlink("real", p.c_str()) == 0; }, 0,
         "real"},
        {"link-to-link",
         [this](const std::string& p) {
             Write(Path("real"), "old");
             return ::symlink("real", Path("middle").c_str()) == 0 && ::symlink("middle", p.c_str()) == 0;
         },
         0, "real"},
        {"dangling-link", [](const std::string& p) { return ::symlink("made", p.c_str()) == 0; }, 0, "made"},
        {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0666) == 0; }, 5, nullptr},
        {"link-to-fifo",
         [this](const std::string& p) {
             return ::mkfifo(Path("pipe").c_str(), 0666) == 0 && ::symlink("pipe", p.c_str()) == 0;
         },
         5, nullptr},
        {"folder", [](const std::string& p) { return fs::create_directory(p); }, 5, nullptr},
        {"socket", MakeSocket, 5, nullptr},
        // A copy of /dev/null: only the superuser may make it.
        {"device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }, 5, nullptr},
    };
    for (const bool append : {false, true}) {
        const auto write = [append](const std::string& p, const std::vector<uint8_t>& d) {
            return append ? AppendToFileSafely(p, d) : WriteFileAtomically(p, d);
        };
        for (const Target& t : targets) {
            TearDown();
            SetUp();
            const std::string path = Path(t.name);
            if (!t.make(path)) {
                std::printf("(%s cannot be made here: not checked)\n", t.name);
                continue;
            }
            const mode_t before = ModeOf(path);
            EXPECT_EQ(write(path, kNew), t.code) << t.name;
            // The entry itself keeps its kind: a link stays a link, a pipe a pipe.
            if (before != 0) {
                EXPECT_EQ(ModeOf(path) & S_IFMT, before & S_IFMT) << t.name;
            }
            if (t.written) {
                const bool appended = append && std::string(t.name) != "new" &&
                                      std::string(t.name) != "dangling-link";
                EXPECT_EQ(Content(Path(t.written)), appended ? "oldnew" : "new") << t.name;
            }
            for (const fs::directory_entry& e : fs::directory_iterator(folder_))
                EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << t.name << ": " << e.path();
        }
    }
}

// The saved file keeps the mode of the one it replaces (a private file stays private,
// a shared one keeps its group's rights); a new file gets the usual mode.
TEST_F(WholeFilesTest, TheReplacedFilesModeIsKeptAndANewFileGetsTheUsualOne) {
    const mode_t saved = ::umask(022);
    for (const mode_t mode : {mode_t{0600}, mode_t{0664}, mode_t{0640}, mode_t{0755}}) {
        const std::string path = Path("doc" + std::to_string(mode));
        Write(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        EXPECT_EQ(WriteFileAtomically(path, kNew), 0);
        EXPECT_EQ(ModeOf(path) & 07777, mode) << std::oct << mode;
        EXPECT_EQ(Content(path), "new");
    }
    EXPECT_EQ(WriteFileAtomically(Path("fresh"), kNew), 0);
    EXPECT_EQ(ModeOf(Path("fresh")) & 07777, mode_t{0644});
    ::umask(027);
    EXPECT_EQ(WriteFileAtomically(Path("fresh2"), kNew), 0);
    EXPECT_EQ(ModeOf(Path("fresh2")) & 07777, mode_t{0640});
    ::umask(saved);
}

// The temporary name stays within 255 bytes whatever the name is.
TEST_F(WholeFilesTest, ANameOf254CharactersIsSaved) {
    for (const std::size_t length : {std::size_t{200}, std::size_t{254}, std::size_t{255}}) {
        TearDown();
        SetUp();
        const std::string name(length, 'a');
        const std::string path = Path(name);
        EXPECT_EQ(WriteFileAtomically(path, kNew), 0) << length;
        EXPECT_EQ(WriteFileAtomically(path, {'t', 'w', 'o'}), 0) << length;
        EXPECT_EQ(Content(path), "two") << length;
        ExpectOnly({name});
    }
}

// Runs the write as the unprivileged user nobody in a child process, from inside the
// folder (so that folders above it need not be open to nobody); -1 when the process
// cannot become nobody.
int WriteAsNobody(const std::string& folder, const std::string& name) {
    if (::geteuid() != 0) return WriteFileAtomically(folder + "/" + name, kNew);
    int result[2];
    if (::pipe(result) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        int code = -1;
        if (::chdir(folder.c_str()) == 0 && ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0)
            code = WriteFileAtomically(name, kNew);
        if (::write(result[1], &code, sizeof code) != sizeof code) ::_exit(1);
        ::_exit(0);
    }
    ::close(result[1]);
    int code = -1;
    if (::read(result[0], &code, sizeof code) != sizeof code) code = -1;
    ::close(result[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return code;
}

// A file the user may not write is not saved over, although the folder would let a
// rename replace it; a folder that takes no new files is named as the fault.
TEST_F(WholeFilesTest, AFileOrFolderTheUserMayNotWriteIsRefusedWithItsOwnCode) {
    struct Case {
        const char* what;
        mode_t folderMode;
        mode_t fileMode;
        int code;
    };
    const Case cases[] = {
        {"read-only file in a writable folder", 0777, 0444, 5},
        {"writable file in a folder without write permission", 0555, 0666, IoFolderNotWritable},
        {"writable file in a writable folder", 0777, 0666, 0},
    };
    for (const Case& c : cases) {
        const std::string sub = Path("sub");
        fs::create_directory(sub);
        const std::string file = sub + "/doc.QEL";
        Write(file, "old");
        // The file belongs to the user who saves it: only its mode forbids the write.
        if (::geteuid() == 0 && ::chown(file.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "the user nobody is missing";
        ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod(sub.c_str(), c.folderMode), 0);
        const int code = WriteAsNobody(sub, "doc.QEL");
        if (code == -1) GTEST_SKIP() << "running as root, and the process cannot become the user nobody";
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(Content(file), c.code == 0 ? "new" : "old") << c.what;
        EXPECT_EQ(ModeOf(file) & 07777, c.fileMode) << c.what;
        ::chmod(sub.c_str(), 0777);
        fs::remove_all(sub);
    }
}

TEST_F(WholeFilesTest, ReadsAreLimitedAndNeverOpenWhatIsNoRegularFile) {
    std::vector<uint8_t> bytes;
    Write(Path("ten"), "0123456789");
    EXPECT_EQ(ReadFileWithLimit(Path("ten"), bytes, 10), TFileRead::Read);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "0123456789");
    EXPECT_EQ(ReadFileWithLimit(Path("ten"), bytes, 9), TFileRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
    // Past the default limit (sparse: no disk space taken), never read into memory.
    Write(Path("huge"), "x");
    fs::resize_file(Path("huge"), MaxFileReadBytes + 1);
    errno = 0;
    EXPECT_FALSE(ReadWholeFile(Path("huge"), bytes));
    EXPECT_EQ(errno, EFBIG);
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0666), 0);
    EXPECT_EQ(ReadFileWithLimit(Path("pipe"), bytes), TFileRead::NotRegular);
    EXPECT_EQ(ReadFileWithLimit(folder_, bytes), TFileRead::NotRegular);
    EXPECT_EQ(ReadFileWithLimit(Path("absent"), bytes), TFileRead::Missing);
}

// Every save is refused before it starts when its reader would refuse the file: at
// the reader's limit the file is written and read back whole, one byte more and the
// old file stays as it was, with the limit named in the message.
TEST_F(WholeFilesTest, ASaveTheReaderWouldRefuseIsRefusedBeforeItStarts) {
    struct Case {
        const char* what;
        std::string old;          // the file before ("" none)
        std::size_t bytes;        // what the save writes or appends
        bool append;
        std::uintmax_t limit;     // the reader's limit
        int code;
    };
    const std::uintmax_t max = MaxFileReadBytes;
    const Case cases[] = {
        {"a save of the reader's limit", "old", max, false, max, 0},
        {"a save one byte past it", "old", max + 1, false, max, IoBeyondReadLimit},
        {"an append that reaches the limit", "12345", 5, true, 10, 0},
        {"an append one byte past it", "12345", 6, true, 10, IoBeyondReadLimit},
        {"an append to a file already past it", "12345678901", 1, true, 10, IoBeyondReadLimit},
        {"an append that makes a new file past it", "", 11, true, 10, IoBeyondReadLimit},
        {"an append to a report no one reads back", "12345", 6, true, NoReadLimit, 0},
    };
    for (const Case& c : cases) {
        const std::string path = Path("table.lkt");
        fs::remove(path);
        if (!c.old.empty()) Write(path, c.old);
        const std::vector<uint8_t> data(c.bytes, 'x');
        const int code = c.append ? AppendToFileSafely(path, data, c.limit) : WriteFileAtomically(path, data, c.limit);
        EXPECT_EQ(code, c.code) << c.what;
        if (c.code != 0) {
            EXPECT_EQ(Content(path), c.old) << c.what;
            ExpectOnly(c.old.empty() ? std::vector<std::string>{} : std::vector<std::string>{"table.lkt"});
            continue;
        }
        std::vector<uint8_t> back;
        ASSERT_EQ(ReadFileWithLimit(path, back, c.limit), TFileRead::Read) << c.what;
        EXPECT_EQ(back.size(), (c.append ? c.old.size() : 0) + c.bytes) << c.what;
    }
    EXPECT_EQ(IOErrorText(IoBeyondReadLimit, "big.QEL"),
              "big.QEL would be larger than 64 MB, the most this program reads back: it was not written, for the work in "
              "it could not be opened again.  Make the tables smaller or save them in parts.");
}

// A save killed before its rename leaves its temporary file; the next save of the
// same file removes it, but never the file of a save still running (which holds it
// locked) nor a file that only looks alike.
TEST_F(WholeFilesTest, TheNextSaveRemovesTheTemporaryFileOfAKilledSave) {
    Write(Path("doc.QEL"), "old");
    Write(Path(".doc.QEL.~0badf00d"), "left by a killed save");
    Write(Path(".doc.QEL.~1234567"), "seven digits: not a temporary file");
    Write(Path(".other.QEL.~0badf00d"), "another file's");
    Write(Path(".doc.QEL.~00c0ffee"), "a running save's");
    const int running = ::open(Path(".doc.QEL.~00c0ffee").c_str(), O_RDONLY);
    ASSERT_GE(running, 0);
    ASSERT_EQ(::flock(running, LOCK_EX), 0);
    EXPECT_EQ(WriteFileAtomically(Path("doc.QEL"), kNew), 0);
    EXPECT_EQ(Content(Path("doc.QEL")), "new");
    ExpectOnly({"doc.QEL", ".doc.QEL.~1234567", ".other.QEL.~0badf00d", ".doc.QEL.~00c0ffee"});
    ::close(running);
}

// A write stopped by the system's file size limit (EFBIG) says so: the disk is not full.
TEST_F(WholeFilesTest, AFileSizeLimitIsNotReportedAsAFullDisk) {
    const std::string path = Path("big.txt");
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{16, 16};
        int code = -1;
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) code = WriteFileAtomically(path, std::vector<uint8_t>(100, 'x'));
        if (::write(result[1], &code, sizeof code) != sizeof code) ::_exit(1);
        ::_exit(0);
    }
    ::close(result[1]);
    int code = -1;
    ASSERT_EQ(::read(result[0], &code, sizeof code), static_cast<ssize_t>(sizeof code));
    ::close(result[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(code, IoFileSizeLimit);
    EXPECT_EQ(IOErrorText(code, path), path + " would be larger than the largest file this system allows (its file size "
                                              "limit): it was not written.  The disk is not full; save a smaller file or "
                                              "raise the limit.");
    ExpectOnly({});
}

}  // namespace
}  // namespace qel
