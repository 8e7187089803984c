/*
 * Turns a document image into library bytes and back: header, equation text, then modules.
 * CheckLibraryFileWhole runs the same decoder on a file, discards the decoded library and keeps
 * only the error.
 */
#include "shell/LibraryFile.h"

#include "core/base/WholeFiles.h"
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/libraries/LibraryHeader.h"

namespace qel {

namespace {
// Libraries hold their modules from this version on.
constexpr double ModulesFrom = 4.6;
}  // namespace

// A decimal point is left implicit: version "5.0" in complex mode gives "$SB1-C5.0" and CR, while
// a decimal comma gives "$SB1-,C5.0" and CR.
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
    if (!HasLibraryHeader(bytes)) return result;
    // Set before the head is read, so a library cut short is still reported as a library, along
    // with its message.
    library.IsLibrary = true;
    TLibraryHead head;
    if (!ReadLibraryHead(bytes, head)) {
        result.Message = ErrUnexpectedReadError;
        result.Params[0] = LoadMessageText(MsgFileEndsEarly);
        return result;
    }
    library.DecimalChar = head.DecimalChar;
    library.Version = head.Version;
    library.Text = head.Text;
    result.Version.Number = VersionTextNumber(head.Version);
    result.Version.LetterKnown = true;
    ByteReader r(bytes);
    // The module section starts where the head ended. Below version 4.6 it is not read and Modules
    // stays empty.
    r.Seek(head.End);
    if (result.Version.Number >= ModulesFrom) DecodeModuleSection(r, library.Modules, result.Version, result);
    return result;
}

bool CheckLibraryFileWhole(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return true;
    TDocumentReadResult result;
    // The decoder would take an empty file for no library and give no message, so it is caught
    // here.
    if (bytes.empty()) {
        result.Message = ErrUnexpectedReadError;
        result.Params[0] = LoadMessageText(MsgFileEndsEarly);
    } else {
        TLibraryImage library;
        result = DecodeLibraryFile(bytes, library);
    }
    if (result.Message == 0) return true;
    SetMessageParam(1, result.Params[0]);
    // A read error names the file; other messages keep the decoder's own second parameter.
    SetMessageParam(2, result.Message == ErrUnexpectedReadError ? path : result.Params[1]);
    SetError(result.Message);
    return false;
}

}  // namespace qel
