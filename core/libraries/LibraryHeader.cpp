/*
 * Recognises the binary form of an equation library and takes its head apart. ReadLibraryHead
 * tests the mark first, then one ByteReader passes over the header, the length and the text, so
 * End falls where the reader stopped.
 */
#include "core/libraries/LibraryHeader.h"

#include "core/base/BinaryCodec.h"

namespace qel {

namespace {
constexpr const char* LibraryMark = "$SB1";
constexpr std::size_t MarkChars = 4;
// "$SB1-": the fields of the header begin after the dash.
constexpr std::size_t FieldsStart = 5;
}  // namespace

bool HasLibraryHeader(const std::vector<uint8_t>& bytes) {
    // The mark starts at offset 1, after the length byte of the header string.
    return bytes.size() > MarkChars && std::string(bytes.begin() + 1, bytes.begin() + 1 + MarkChars) == LibraryMark;
}

bool ReadLibraryHead(const std::vector<uint8_t>& bytes, TLibraryHead& head) {
    head = TLibraryHead{};
    if (!HasLibraryHeader(bytes) || bytes.size() < LibraryHeaderSize) return false;
    ByteReader r(bytes);
    const std::string header = r.ShortString(LibraryHeaderSize - 1);
    std::string version = header.size() > FieldsStart ? header.substr(FieldsStart) : std::string{};
    // For "$SB1-,X10.2" and a CR, the comma sets DecimalChar, then the CR and the X go, leaving
    // "10.2".
    if (!version.empty() && version[0] == ',') {
        head.DecimalChar = ',';
        version.erase(0, 1);
    }
    if (!version.empty()) version.pop_back();  // the CR
    if (!version.empty() && (version[0] == 'X' || version[0] == 'C')) version.erase(0, 1);
    head.Version = version;
    const int32_t length = r.I32();
    // Tested before the text is allocated, so a damaged length cannot ask for more than the bytes
    // hold.
    if (r.Failed() || length < 0 || static_cast<std::size_t>(length) > r.Remaining()) return false;
    std::string text(static_cast<std::size_t>(length), '\0');
    if (length > 0) r.Bytes(text.data(), text.size());
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    head.Text = std::move(text);
    head.End = r.Position();
    return true;
}

}  // namespace qel
