/*
 * Maps a requested face name to a Liberation family, ignoring case, and builds a QFont from it; an
 * unknown name gets the sans family.
 */
#include "platform/qt/FontFaces.h"

#include <algorithm>
#include <cctype>

namespace qel::platform {

namespace {

std::string Upper(std::string s) {
    // toupper is undefined for a negative char, hence the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

}  // namespace

bool IsSymbolFace(const std::string& face) { return Upper(face) == "SYMBOL"; }

QString InstalledFace(const std::string& face) {
    const std::string f = Upper(face);
    // rfind at position 0 tests only the start of the name: "Century Schoolbook" matches.
    if (f == "TIMES NEW ROMAN" || f.rfind("CENTURY", 0) == 0 || f.rfind("BOOKMAN", 0) == 0 || f == "SYMBOL")
        return QStringLiteral("Liberation Serif");  // Symbol text is mapped to Unicode, drawn in a serif face
    if (f == "COURIER NEW" || f == "COURIER") return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");  // Arial, MS Sans Serif and the rest
}

QFont FaceFont(const std::string& face, int pixelHeight, bool bold, bool italic) {
    QFont font(InstalledFace(face));
    // Qt refuses a pixel size below 1.
    font.setPixelSize(std::max(1, pixelHeight));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleHint(face == "Courier New" ? QFont::TypeWriter : QFont::AnyStyle);
    return font;
}

}  // namespace qel::platform
