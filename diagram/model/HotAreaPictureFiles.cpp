/*
 * Stores the pictures of child windows as separate files in the document's folder and loads them
 * again. Both directions go through the hot areas in order and use name lists indexed by window
 * number, so area i belongs to entry i + 1 and entry 0 stays unused.
 */
#include "diagram/model/HotAreaPictureFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include "core/base/BinaryCodec.h"
#include "diagram/model/DiagramSectionCodec.h"

namespace qel::diagram {

namespace {

// A bare file name has no parent path, so the current folder is used.
std::filesystem::path FolderOf(const std::string& documentPath) {
    const std::filesystem::path folder = std::filesystem::path(documentPath).parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The file of that name in the folder, whatever the case of its letters.
std::filesystem::path FindFile(const std::filesystem::path& folder, const std::string& name) {
    // Tries the exact name before scanning the folder. An error during the scan ends it, and an
    // empty path means not found.
    std::error_code ec;
    const std::filesystem::path exact = folder / name;
    if (std::filesystem::is_regular_file(exact, ec)) return exact;
    const std::string wanted = Upper(name);
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (Upper(it->path().filename().string()) == wanted && it->is_regular_file(ec)) return it->path();
    return {};
}

}  // namespace

std::vector<std::string> WriteHotAreaPictures(const std::string& documentPath, const TDiagramModel& diagram,
                                              int& failure) {
    failure = 0;
    std::vector<std::string> names(diagram.HotAreas.size() + 1);
    const std::filesystem::path folder = FolderOf(documentPath);
    for (std::size_t i = 0; i < diagram.HotAreas.size(); ++i) {
        const TDiagramWindow& w = diagram.HotAreas[i].Window;
        if (!w.Picture) continue;
        const int32_t window = static_cast<int32_t>(i + 1);
        names[i + 1] = HotAreaPictureName(documentPath, window);
        ByteWriter bytes;
        EncodePicture(bytes, *w.Picture);
        // The first error code is kept and the remaining pictures are still written; a name stays
        // in the list even if its file failed.
        if (const int code = WriteFileAtomically((folder / names[i + 1]).string(), bytes.Data()); code != 0 && failure == 0)
            failure = code;
    }
    return names;
}

void ReadHotAreaPictures(const std::string& documentPath, TDiagramModel& diagram,
                         const std::vector<std::string>& names) {
    const std::filesystem::path folder = FolderOf(documentPath);
    for (std::size_t i = 0; i < diagram.HotAreas.size(); ++i) {
        TDiagramWindow& w = diagram.HotAreas[i].Window;
        // Clearing first means that a missing name, a missing file or an unreadable picture leaves
        // the window without a picture instead of with an old one.
        w.Picture.reset();
        if (i + 1 >= names.size() || names[i + 1].empty()) continue;
        // Only a plain name: a record cannot point outside the document's folder.
        const std::string& name = names[i + 1];
        if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") continue;
        const std::filesystem::path file = FindFile(folder, name);
        std::vector<uint8_t> bytes;
        if (file.empty() || !ReadWholeFile(file.string(), bytes)) continue;
        ByteReader r(bytes);
        TMetafilePicture picture;
        if (DecodePicture(r, picture)) w.Picture = std::move(picture);
    }
}

}  // namespace qel::diagram
