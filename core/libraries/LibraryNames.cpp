#include "core/libraries/LibraryNames.h"

#include <filesystem>
#include <vector>
#include "core/base/WholeFiles.h"
#include "core/model/ExternalRoutineInterface.h"
#include "platform/SharedLibraries.h"

namespace qel {

namespace {

// Bytes past the name-list buffer that stay zero unless a library writes beyond it:
// a list a little too long is then reported instead of corrupting memory.
constexpr std::size_t kNameListGuard = 4096;

constexpr char kHeading[] = "Qelwright routine names 1";

// Calls a name-list export with a cleared buffer. False when the list does not fit
// the buffer (no terminator within it, or bytes written past it).
bool ReadNameList(TQelNameListExport names, std::string& list) {
    std::vector<char> buffer(QelNameListBufferSize + kNameListGuard, 0);
    names(buffer.data());
    bool fits = buffer[QelNameListMaxLength] == 0;
    for (std::size_t i = QelNameListBufferSize; i < buffer.size() && fits; ++i) fits = buffer[i] == 0;
    buffer[QelNameListMaxLength] = 0;
    list.assign(buffer.data());
    return fits;
}

// What tells one build of a library from another: its size and time of change.
bool LibraryStamp(const std::string& libraryPath, std::string& stamp) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(libraryPath, ec);
    if (ec) return false;
    const auto changed = std::filesystem::last_write_time(libraryPath, ec);
    if (ec) return false;
    stamp = std::to_string(size) + " " + std::to_string(changed.time_since_epoch().count());
    return true;
}

// The value of "key value" on a line; false when the line holds another key.
bool Field(const std::string& line, const std::string& key, std::string& value) {
    if (line.compare(0, key.size() + 1, key + " ") != 0 && line != key) return false;
    value = line.size() > key.size() ? line.substr(key.size() + 1) : std::string();
    return true;
}

}  // namespace

std::string LibraryNamesPath(const std::string& libraryPath) { return libraryPath + ".NAMES"; }

void ReadLibraryNameLists(void* library, TLibraryNames& names, bool& anyList, std::string& problem) {
    anyList = false;
    problem.clear();
    struct TList {
        const char* exportName;
        std::string TLibraryNames::*field;
    };
    static constexpr TList lists[] = {{"DLFNames", &TLibraryNames::Functions},
                                      {"DLPNames", &TLibraryNames::Procedures},
                                      {"FDLNames", &TLibraryNames::Fortran}};
    for (const TList& entry : lists) {
        auto list = reinterpret_cast<TQelNameListExport>(platform::SharedLibrarySymbol(library, entry.exportName));
        if (!list) continue;
        anyList = true;
        std::string& text = names.*entry.field;
        if (!ReadNameList(list, text)) {
            text.clear();
            if (problem.empty())
                problem = std::string("(name list ") + entry.exportName + " longer than 5000 characters)";
        }
    }
}

bool ReadKeptLibraryNames(const std::string& libraryPath, TLibraryNames& names) {
    std::string stamp;
    if (!LibraryStamp(libraryPath, stamp)) return false;
    std::vector<uint8_t> bytes;
    // Three lists of at most 5000 characters and a few short lines.
    if (ReadFileWithLimit(LibraryNamesPath(libraryPath), bytes, 4 * QelNameListBufferSize) != TFileRead::Read)
        return false;
    std::vector<std::string> lines;
    std::string line;
    for (uint8_t byte : bytes) {
        if (byte == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(byte);
        }
    }
    std::string kept;
    return lines.size() == 5 && lines[0] == kHeading && Field(lines[1], "library", kept) && kept == stamp &&
           Field(lines[2], "DLFNames", names.Functions) && Field(lines[3], "DLPNames", names.Procedures) &&
           Field(lines[4], "FDLNames", names.Fortran) && names.Functions.size() <= QelNameListMaxLength &&
           names.Procedures.size() <= QelNameListMaxLength && names.Fortran.size() <= QelNameListMaxLength;
}

int WriteKeptLibraryNames(const std::string& libraryPath, const TLibraryNames& names) {
    std::string stamp;
    if (!LibraryStamp(libraryPath, stamp)) return 2;
    const std::string text = std::string(kHeading) + "\nlibrary " + stamp + "\nDLFNames " + names.Functions +
                             "\nDLPNames " + names.Procedures + "\nFDLNames " + names.Fortran + "\n";
    return WriteFileAtomically(LibraryNamesPath(libraryPath), std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace qel
