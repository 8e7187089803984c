#include "shell/LibraryFile.h"

#include "core/errors/MessageIds.h"

namespace qel {

namespace {
constexpr const char* LibraryMark = "$SB1";
// Libraries hold their modules from this version on.
constexpr double ModulesFrom = 4.6;
}  // namespace

std::string LibraryHeaderText(const TDocumentImage& image) {
    std::string header = "$SB1-";
    if (image.DecimalChar != '.') header += image.DecimalChar;
    header += image.ComplexMode ? 'C' : 'X';
    header += image.Version + "\r";
    return header.substr(0, LibraryHeaderChars);
}

std::vector<uint8_t> EncodeLibraryFile(const TDocumentImage& image) {
    ByteWriter w;
    w.ShortString(LibraryHeaderText(image), LibraryHeaderChars);
    EncodeEquationText(w, image.Text);
    EncodeModuleSection(w, image.Modules);
    return w.Data();
}

TDocumentReadResult DecodeLibraryFile(const std::vector<uint8_t>& bytes, TLibraryImage& library) {
    TDocumentReadResult result;
    library = TLibraryImage{};
    ByteReader r(bytes);
    if (bytes.size() < LibraryHeaderChars + 1 || std::string(bytes.begin() + 1, bytes.begin() + 5) != LibraryMark)
        return result;
    library.IsLibrary = true;
    std::string header = r.ShortString(LibraryHeaderChars);
    std::string version = header.size() > 5 ? header.substr(5) : std::string{};
    if (!version.empty() && version[0] == ',') {
        library.DecimalChar = ',';
        version.erase(0, 1);
    }
    if (!version.empty()) version.pop_back();  // the CR
    if (!version.empty() && (version[0] == 'X' || version[0] == 'C')) version.erase(0, 1);
    library.Version = version;
    result.Version.Number = VersionTextNumber(version);
    result.Version.LetterKnown = true;
    if (!DecodeEquationText(r, library.Text)) {
        result.Message = ErrUnexpectedReadError;
        result.Params[0] = "100";
        return result;
    }
    if (result.Version.Number >= ModulesFrom) DecodeModuleSection(r, library.Modules, result.Version, result);
    return result;
}

}  // namespace qel
