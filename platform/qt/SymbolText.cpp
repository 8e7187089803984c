#include "platform/qt/SymbolText.h"

#include "platform/qt/TextCodec.h"

namespace qel::platform {

namespace {

// The non-letter code points that the program writes in the Symbol face.
char16_t SymbolSign(unsigned char code) {
    switch (code) {
        case 165: return 0x221E;  // infinity
        case 176: return 0x00B0;  // degree
        case 177: return 0x00B1;  // plus-minus
        case 182: return 0x2202;  // partial derivative
        case 183: return 0x2022;  // bullet
        case 208: return 0x2220;  // angle
        case 215: return 0x22C5;  // dot operator
        case 242: return 0x222B;  // integral
        default: return 0;
    }
}

}  // namespace

QString SymbolText(const std::string& text) {
    static const char16_t lower[] = u"αβχδεφγηιϕκλμνοπθρστυϖωξψζ";
    static const char16_t upper[] = u"ΑΒΧΔΕΦΓΗΙϑΚΛΜΝΟΠΘΡΣΤΥςΩΞΨΖ";
    QString out;
    for (char ch : text) {
        const auto code = static_cast<unsigned char>(ch);
        if (ch >= 'a' && ch <= 'z') out += QChar(lower[ch - 'a']);
        else if (ch >= 'A' && ch <= 'Z') out += QChar(upper[ch - 'A']);
        else if (const char16_t sign = SymbolSign(code)) out += QChar(sign);
        else out += FromWindows1252(std::string(1, ch));
    }
    return out;
}

}  // namespace qel::platform
