#include "core/base/KeptFiles.h"

#include <algorithm>
#include <utility>
#include <vector>
#include "core/base/SingletonResets.h"
#include "core/errors/MessageIds.h"
#include "platform/FileNames.h"

namespace qel {

namespace {

struct TKeptEntry {
    std::size_t id;
    std::string path;
    TKeptFileKind kind;
};

struct TKeptFiles {
    std::string model;
    std::vector<std::string> included;
    std::vector<TKeptEntry> scoped;
    std::size_t nextId = 1;
};

TKeptFiles& Kept() {
    static TKeptFiles kept;
    // A new session keeps the files its own scopes name; the model and its included
    // files are its own to name again.
    [[maybe_unused]] static const bool reset = RegisterSingletonReset("KeptFiles", [] {
        kept.model.clear();
        kept.included.clear();
    });
    return kept;
}

// What the message says the file is.
const char* KindText(TKeptFileKind kind) {
    switch (kind) {
    case TKeptFileKind::Model: return "the model's own file";
    case TKeptFileKind::Included: return "a file the model includes";
    case TKeptFileKind::Macro: return "the macro that is running";
    case TKeptFileKind::MacroLog: return "the log of the macro that is running";
    }
    return "";
}

}  // namespace

TKeptFile::TKeptFile(const std::string& path, TKeptFileKind kind) : id_(Kept().nextId++) {
    Kept().scoped.push_back({id_, path, kind});
}

TKeptFile::~TKeptFile() {
    std::vector<TKeptEntry>& scoped = Kept().scoped;
    scoped.erase(std::remove_if(scoped.begin(), scoped.end(), [&](const TKeptEntry& e) { return e.id == id_; }),
                 scoped.end());
}

void SetKeptModelFile(const std::string& path) { Kept().model = path; }

void KeepIncludedFile(const std::string& path) {
    std::vector<std::string>& included = Kept().included;
    if (std::find(included.begin(), included.end(), path) == included.end()) included.push_back(path);
}

void ForgetIncludedFiles() { Kept().included.clear(); }

std::optional<TKeptFileKind> KeptFileAt(const std::string& path) {
    // A file that is not there holds nothing to lose; one that is, is compared by
    // what it is (device and inode), so a link or another spelling of its path counts.
    if (path.empty() || !platform::FileExists(path)) return std::nullopt;
    const TKeptFiles& kept = Kept();
    for (const TKeptEntry& e : kept.scoped)
        if (platform::SameFile(path, e.path)) return e.kind;
    if (!kept.model.empty() && platform::SameFile(path, kept.model)) return TKeptFileKind::Model;
    for (const std::string& included : kept.included)
        if (platform::SameFile(path, included)) return TKeptFileKind::Included;
    return std::nullopt;
}

std::optional<TFault> TextOverWorkFault(const std::string& path, const std::string& name) {
    if (std::optional<TFault> kept = KeptFileFault(path, name)) return kept;
    const std::string extension = platform::UpperExtension(path);
    if (!platform::FileExists(path) ||
        (extension != ".QEL" && extension != ".XPT" && extension != ".LIB" && extension != ".VUV"))
        return std::nullopt;
    return TFault(ErrKeptFileNotWritten, {name, "a document of the program (" + extension + ")"});
}

std::optional<TFault> KeptFileFault(const std::string& path, const std::string& name, bool documentSave) {
    const std::optional<TKeptFileKind> kind = KeptFileAt(path);
    if (!kind || (documentSave && *kind == TKeptFileKind::Model)) return std::nullopt;
    return TFault(ErrKeptFileNotWritten, {name, KindText(*kind)});
}

}  // namespace qel
