/*
 * Loads and checks the models in memory first, then writes the program, the unit list, the models
 * and a tail of defaults, header and marker through one TargetFile. Offsets are taken from the
 * running write position as each part begins, so the order of the writes and the header fields
 * filled beside them must change together. The header can go out only near the end, once those
 * offsets are known. Failures come back as a TBuildResult holding either a message id or an I/O
 * code, which ReportBuildFailure turns into a dialog.
 */
#include "shell/distributable/DistributableBuilder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/Settings.h"
#include "core/units/UnitTable.h"
#include "platform/FileNames.h"
#include "shell/DocumentImage.h"

namespace qel {

namespace {

// A failure that leaves no errno still needs a code. A position too large for FitsOffset arrives
// here as 0, since no write has failed, and is reported as EIO.
int32_t IoCodeOf(int err) { return IOErrorNumber(err == 0 ? EIO : err); }

// The file being built: written only through Write, removed unless Finish renamed it.
class TargetFile {
public:
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // mkstemp replaces the six X characters in place, so temp_ then holds the real name; for
    // target out/pump it starts as out/.pump.XXXXXX.
    explicit TargetFile(const std::string& target) : target_(target) {
        const std::filesystem::path t(target);
        const std::string folder = t.has_parent_path() ? t.parent_path().string() : ".";
        temp_ = folder + "/." + t.filename().string() + ".XXXXXX";
        fd_ = mkstemp(temp_.data());
        made_ = fd_ >= 0;
        if (!made_) error_ = errno;
    }
    // made_ is kept apart from fd_ because Finish gives up the descriptor before the rename: if
    // closing or renaming fails, the temporary file still has to be removed here.
    ~TargetFile() {
        if (fd_ >= 0) ::close(fd_);
        if (made_ && !renamed_) ::unlink(temp_.c_str());
    }
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    bool Open() const { return fd_ >= 0; }
    int Error() const { return error_; }
    int64_t Position() const { return position_; }

    // One write may take only part of the data, so the loop moves on by what was accepted and
    // repeats after an interrupting signal. A result of 0 brings no errno and is taken as a full
    // disk, which also keeps the loop from running forever.
    bool Write(const uint8_t* data, std::size_t n) {
        while (n > 0) {
            const ssize_t done = ::write(fd_, data, n);
            if (done < 0 && errno == EINTR) continue;
            if (done <= 0) {
                error_ = done < 0 ? errno : ENOSPC;
                return false;
            }
            data += done;
            n -= static_cast<std::size_t>(done);
            position_ += done;
        }
        return true;
    }
    bool Write(const std::vector<uint8_t>& bytes) { return Write(bytes.data(), bytes.size()); }

    // Executable by whoever may read it (as the umask allows), on disk, then renamed.
    bool Finish() {
        // The mask can be read only by setting it, and it belongs to the whole process, so it is
        // put back at once. mkstemp made the file for its owner alone; with a mask of 022 the new
        // mode is 0755.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (::fchmod(fd_, 0777 & ~mask) != 0 || ::fsync(fd_) != 0) return Fail();
        // Given up before close, so that the destructor does not close the same number a second
        // time when close reports an error.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return Fail();
        if (::rename(temp_.c_str(), target_.c_str()) != 0) return Fail();
        renamed_ = true;
        return true;
    }

private:
    // Must be called straight after the failing system call, before anything else can change
    // errno.
    bool Fail() {
        error_ = errno;
        return false;
    }
    std::string target_;
    std::string temp_;
    int fd_ = -1;
    int error_ = 0;
    int64_t position_ = 0;
    bool made_ = false;
    bool renamed_ = false;
};

// Every byte of the program file, in order; false with errno's code on any fault.
bool CopyProgram(const std::string& programFile, TargetFile& out, int64_t& size, int& error) {
    std::FILE* in = std::fopen(programFile.c_str(), "rb");
    if (!in) {
        error = errno;
        return false;
    }
    std::vector<uint8_t> block(1 << 16);
    size = 0;
    bool ok = true;
    for (;;) {
        const std::size_t n = std::fread(block.data(), 1, block.size(), in);
        if (n > 0 && !out.Write(block.data(), n)) {
            error = out.Error();
            ok = false;
            break;
        }
        size += static_cast<int64_t>(n);
        // A short read means the end or an error, and ferror tells them apart. A file of 131072
        // bytes fills two blocks and ends on a third read of 0 bytes.
        if (n < block.size()) {
            if (std::ferror(in)) {
                error = errno;
                ok = false;
            }
            break;
        }
    }
    std::fclose(in);
    return ok;
}

TBuildResult IoFailure(int err, const std::string& path) {
    TBuildResult r;
    r.IoCode = IoCodeOf(err);
    r.IoPath = path;
    return r;
}

TBuildResult MessageFailure(int32_t message, const std::string& param) {
    TBuildResult r;
    r.Message = message;
    r.Param = param;
    return r;
}

// The document of an equation text: the text (up to a zero byte, its decimal
// separator tag taken off) with the settings a new model starts with.
TDocumentImage TextModelDocument(const std::vector<uint8_t>& bytes) {
    TDocumentImage image;
    image.Version = VersionString;
    image.Text.assign(bytes.begin(), std::find(bytes.begin(), bytes.end(), uint8_t{0}));
    // In "{$DS,}x=1" the separator is character 4 and the tag is six characters long, which leaves
    // "x=1" with a decimal comma. Any other character there counts as a point; without the tag
    // DecimalChar keeps its initial value.
    if (image.Text.rfind("{$DS", 0) == 0 && image.Text.size() >= 6) {
        image.DecimalChar = image.Text[4] == ',' ? ',' : '.';
        image.Text.erase(0, 6);
    }
    image.Units = DefaultUnitSettings;
    image.Stop = DefaultStopCriteria;
    image.Defaults = StoredVarDefaults;
    return image;
}

// Positions are counted in 64 bits but stored in 32. Callers cast first and test afterwards; a
// failed test drops the header along with the build.
bool FitsOffset(int64_t position) { return position <= std::numeric_limits<int32_t>::max(); }

}  // namespace

TBuildResult BuildDistributableProgram(const DistributableDialogModel& setup, const std::string& programFile,
                                       const std::string& target) {
    // ProgramHeader fills its slots by walking UsedPages, as the loop below does, so models[slot]
    // and the header's slot describe the same page.
    TDistributableHeader header = setup.ProgramHeader();
    // Each model is read once, whole, and checked to be a document: the bytes stored
    // are the bytes checked, however the file changes meanwhile.
    std::vector<std::vector<uint8_t>> models;
    for (int32_t p : setup.UsedPages()) {
        const std::string& name = setup.Pages[p].FileName;
        const std::string path = platform::ResolveFileName(name);
        std::vector<uint8_t> bytes;
        if (!platform::FileExists(path)) return MessageFailure(ErrFileNotFound, name);
        // Cleared so that a failed read that sets no errno is not reported with an older code;
        // IoCodeOf turns the 0 into EIO.
        errno = 0;
        if (!ReadWholeFile(path, bytes)) return IoFailure(errno == EFBIG ? EFBIG : errno, path);
        if (platform::UpperExtension(name) != ".QEL") {
            // An equation text goes in as the document a new model of that text is.
            models.push_back(EncodeDocument(TextModelDocument(bytes)));
            continue;
        }
        TDocumentImage image;
        // Decoding serves only as the check: the image is dropped and the file's own bytes are
        // kept.
        if (DecodeDocument(bytes, image, VersionTextNumber(VersionString)).Message != 0)
            return MessageFailure(ErrErrorInFile, name);
        models.push_back(std::move(bytes));
    }

    // Opened only after every model has passed, so a bad model creates no file at all. From here
    // on each early return lets the destructor remove the temporary file.
    TargetFile out(target);
    if (!out.Open()) return IoFailure(out.Error(), target);
    int64_t programSize = 0;
    int error = 0;
    // After a failed write, error was copied from out and the two agree, so the target is named.
    // After a failed read out holds no error and the program file is named instead.
    if (!CopyProgram(programFile, out, programSize, error))
        return IoFailure(error, out.Error() == error ? target : programFile);
    // The cap only keeps the cast in range: a program longer than 2147483647 bytes fails the
    // FitsOffset test before the unit list is written.
    header.ProgramSize = static_cast<int32_t>(std::min<int64_t>(programSize, std::numeric_limits<int32_t>::max()));

    header.UnitListOffset = static_cast<int32_t>(out.Position());
    ByteWriter units;
    EncodeUnitList(units);
    if (!FitsOffset(out.Position()) || !out.Write(units.Data())) return IoFailure(out.Error(), target);
    for (std::size_t slot = 0; slot < models.size(); ++slot) {
        header.ModelOffset[slot] = static_cast<int32_t>(out.Position());
        if (!FitsOffset(out.Position()) || !out.Write(models[slot])) return IoFailure(out.Error(), target);
    }
    header.DefaultsOffset = static_cast<int32_t>(out.Position());
    ByteWriter tail;
    EncodeDefaultsBlock(tail);
    EncodeDistributableHeader(tail, header);
    tail.I32(DistributableMarker);
    if (!FitsOffset(out.Position()) || !out.Write(tail.Data())) return IoFailure(out.Error(), target);
    if (!out.Finish()) return IoFailure(out.Error(), target);
    TBuildResult built;
    built.Built = true;
    built.Models = static_cast<int32_t>(models.size());
    return built;
}

std::string BuiltProgramText(const TBuildResult& result, const std::string& target) {
    SetMessageParam(1, target);
    // Gives "1 model" but "0 models" and "3 models". Both parameters are set before the message
    // text is loaded.
    SetMessageParam(2, std::to_string(result.Models) + (result.Models == 1 ? " model" : " models"));
    return LoadMessageText(MsgDistributableWritten);
}

void ReportBuildFailure(const TBuildResult& result) {
    if (result.Built) return;
    // A non-zero message id decides which half of the result is filled; with 0 the cause is in the
    // I/O code and path.
    if (result.Message != 0) {
        SetMessageParam(1, result.Param);
        ShowMessageDialog(LoadMessageText(result.Message), mkError, true);
        return;
    }
    ShowIOErrorMessage(result.IoCode, result.IoPath);
}

}  // namespace qel
