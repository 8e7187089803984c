/*
 * Builds an SVG document as text while drawing calls come in. Shapes and texts are appended to
 * body_ in call order, which is also their painting order, while hatch patterns and clip
 * rectangles go to defs_ and are referred to by numbered ids. The setters only store the font, pen
 * and brush, and the drawing methods turn these into attributes when a shape is written, so a
 * setting must come before the shape it is for. Document joins both buffers under a header and can
 * be called at any point.
 */
#include "platform/SvgSurface.h"

#include <cstdio>
#include <cstdlib>

namespace qel::platform {

namespace {

// Unicode of the Windows-1252 bytes 128..159 (0: undefined there).
constexpr char32_t kHighControls[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                        0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// The Symbol face's letters and the signs the formatted view uses.
char32_t SymbolCharacter(unsigned char c) {
    // Both tables are indexed by the letter's distance from A or a, so their order must follow the
    // Latin alphabet: 'a' is index 0 and gives U+03B1, alpha.
    static const char32_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399, 0x3D1,
                                       0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1, 0x3A3, 0x3A4,
                                       0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
    static const char32_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9, 0x3D5,
                                       0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1, 0x3C3, 0x3C4,
                                       0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
    if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
    if (c >= 'a' && c <= 'z') return lower[c - 'a'];
    switch (c) {
        case 242: return 0x222B;  // integral
        case 165: return 0x221E;  // infinity
        case 176: return 0x00B0;  // degree
        case 208: return 0x2220;  // angle
        case 183: return 0x22C5;  // dot operator
        case 150: return 0x2013;  // en dash
        case 182: return 0x2202;  // partial
        case 177: return 0x00B1;
        // Other bytes keep their own value as the code point, so digits and ordinary punctuation
        // come out unchanged.
        default: return c;
    }
}

// Writes one code point as one, two or three bytes. Three are enough because the tables here hold
// nothing above U+FFFF. U+20AC, for example, becomes E2 82 AC: 0x20AC >> 12 is 2, the middle six
// bits are 2 and the last six are 0x2C.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// Replaces the characters that would end an attribute or open markup. Going byte by byte is fine
// for UTF-8, because the bytes of a multi-byte character are all 0x80 or above and cannot equal
// one of these four.
std::string Escaped(const std::string& utf8) {
    std::string out;
    for (char c : utf8) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

std::string ShownUtf8(const std::string& text, bool symbolFace) {
    std::string out;
    // The unsigned type matters: with a signed char, bytes from 128 up would be negative and miss
    // the range tests and the table index.
    for (unsigned char c : text) {
        char32_t u = c;
        if (symbolFace) u = SymbolCharacter(c);
        else if (c >= 128 && c < 160) u = kHighControls[c - 128] ? kHighControls[c - 128] : U'?';
        if (u < 0x20) continue;  // drawing codes
        AppendUtf8(out, u);
    }
    return out;
}

// Only a reference to the measurer is kept, so it must outlive this surface. Its font is changed
// by SetFont and SelectFont.
SvgSurface::SvgSurface(DrawingSurface& measurer, int32_t width, int32_t height)
    : measurer_(measurer), width_(width), height_(height) {}

void SvgSurface::SetFont(int32_t sizePixels, int32_t style) {
    // The size written to the picture is held between 6 and 28, so 40 becomes 28. SelectFont has
    // only a lower limit of 1.
    size_ = sizePixels < 6 ? 6 : sizePixels > 28 ? 28 : sizePixels;
    style_ = style;
    symbol_ = style == tsSymbol;
    // Translates the single style into the bits DrawText tests: 1 bold, 2 italic, 4 underline.
    // SelectFont can set several of them at once.
    styleBits_ = style == tsBold ? 1 : style == tsItalic ? 2 : style == tsUnderline ? 4 : 0;
    face_ = "Arial";
    angle_ = 0;
    measurer_.SetFont(sizePixels, style);
}

void SvgSurface::SelectFont(const FontRequest& font) {
    size_ = font.HeightPixels < 1 ? 1 : font.HeightPixels;
    symbol_ = font.Face == "Symbol";
    // Symbol text is converted to Unicode Greek and signs by ShownUtf8, so it is written in an
    // ordinary face; style_ below is what tells DrawText to convert.
    face_ = symbol_ ? "Arial" : font.Face;
    styleBits_ = symbol_ ? 0 : font.StyleBits & 7;
    style_ = symbol_ ? tsSymbol : tsPlain;
    angle_ = font.AngleDegrees;
    measurer_.SelectFont(font);
}

void SvgSurface::SetPen(uint32_t rgb, int32_t width, PenStyle style) {
    // Pen and text share colour_, so setting a pen also recolours the texts and filled circles
    // that follow.
    SetColor(rgb);
    penWidth_ = width < 0 ? 0 : width;
    penStyle_ = style;
}

void SvgSurface::SetBrush(uint32_t rgb, BrushStyle style) {
    char buffer[16];
    // The mask drops the top byte so that exactly six digits are written: 0xFF becomes #0000FF.
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    brush_ = buffer;
    brushStyle_ = style;
}

std::string SvgSurface::Stroke() const {
    std::string out = " stroke=\"" + colour_ + "\"";
    // A pen of width 0 is the thinnest the device draws.
    if (penWidth_ > 1) out += " stroke-width=\"" + std::to_string(penWidth_) + "\"";
    if (penStyle_ == PenStyle::Dot) out += " stroke-dasharray=\"1 2\"";
    else if (penStyle_ == PenStyle::Dash) out += " stroke-dasharray=\"6 3\"";
    return out;
}

// Returns the fill attribute for the brush in force. It is not const because a hatch also adds a
// pattern to defs_ and takes a new number, so each hatched shape keeps the colour the brush had
// when it was drawn.
std::string SvgSurface::Fill() {
    switch (brushStyle_) {
        case BrushStyle::Solid: return " fill=\"" + brush_ + "\"";
        case BrushStyle::Hollow: return " fill=\"none\"";
        default: break;
    }
    // A hatch: its lines in the brush's colour every 8 pixels, drawn once as a pattern.
    const std::string id = "h" + std::to_string(++patterns_);
    std::string lines;
    auto line = [&](const char* d) { lines += "<path d=\"" + std::string(d) + "\" stroke=\"" + brush_ + "\"/>"; };
    switch (brushStyle_) {
        case BrushStyle::Horizontal: line("M0 4H8"); break;
        case BrushStyle::Vertical: line("M4 0V8"); break;
        case BrushStyle::Cross: line("M0 4H8M4 0V8"); break;
        case BrushStyle::ForwardDiagonal: line("M0 0L8 8"); break;
        case BrushStyle::BackDiagonal: line("M0 8L8 0"); break;
        default: line("M0 0L8 8M0 8L8 0"); break;
    }
    // userSpaceOnUse lays the tiles out from the picture's coordinates rather than from each
    // shape's box, so the 8-pixel spacing does not stretch with the shape.
    defs_ += "<pattern id=\"" + id + "\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">" + lines +
             "</pattern>\n";
    return " fill=\"url(#" + id + ")\"";
}

void SvgSurface::SetColor(uint32_t rgb) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    colour_ = buffer;
}

void SvgSurface::DrawText(int32_t x, int32_t y, const std::string& text) {
    const std::string shown = ShownUtf8(text, style_ == tsSymbol);
    // Text that is empty, or holds nothing but dropped control codes, writes neither a background
    // nor a text element.
    if (shown.empty()) return;
    std::string attributes;
    if (styleBits_ & 1) attributes += " font-weight=\"bold\"";
    if (styleBits_ & 2) attributes += " font-style=\"italic\"";
    if (styleBits_ & 4) attributes += " text-decoration=\"underline\"";
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    // A turned text turns about its top-left corner, counter-clockwise.
    const std::string turn = angle_ == 0 ? std::string() : " transform=\"rotate(" + std::to_string(-angle_) + " " + at + ")\"";
    // The background has to be written before the text, or it would cover it. It carries the same
    // rotation, so it stays under turned text.
    if (opaque_)
        body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
                 std::to_string(measurer_.TextWidth(text)) + "\" height=\"" + std::to_string(measurer_.TextHeight(text)) +
                 "\" fill=\"white\"" + turn + "/>\n";
    // The text-before-edge baseline makes y the top of the text; by default SVG would put the
    // baseline there.
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
             "\" dominant-baseline=\"text-before-edge\" font-family=\"" + Escaped(face_) + "\" font-size=\"" +
             std::to_string(size_) + "\" fill=\"" + colour_ + "\"" + attributes + turn + ">" + Escaped(shown) + "</text>\n";
}

void SvgSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    body_ += "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" + std::to_string(x2) +
             "\" y2=\"" + std::to_string(y2) + "\"" + Stroke() + "/>\n";
}

void SvgSurface::DrawHalfEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom, bool leftHalf) {
    const int32_t cx = (left + right) / 2, rx = (right - left) / 2, ry = (bottom - top) / 2;
    // The arc's sweep flag is 0, which runs counter-clockwise on screen. From top to bottom that
    // passes through the left side, so the right half is obtained by starting at the bottom
    // instead.
    body_ += "<path d=\"M " + std::to_string(cx) + " " + std::to_string(leftHalf ? top : bottom) + " A " +
             std::to_string(rx) + " " + std::to_string(ry) + " 0 0 0 " + std::to_string(cx) + " " +
             std::to_string(leftHalf ? bottom : top) + "\" fill=\"none\" stroke=\"" + colour_ + "\"/>\n";
}

void SvgSurface::FillCircle(int32_t cx, int32_t cy, int32_t radius) {
    body_ += "<circle cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\" r=\"" +
             std::to_string(radius) + "\" fill=\"" + colour_ + "\"/>\n";
}

namespace {

// Prints halves without trailing zeros: 2.5 stays "2.5" and 3.0 becomes "3".
std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

std::string PointList(const std::vector<SurfacePoint>& points) {
    std::string out;
    for (const SurfacePoint& p : points) {
        if (!out.empty()) out += ' ';
        out += std::to_string(p.X) + "," + std::to_string(p.Y);
    }
    return out;
}

// Accepts corners in either order, as SVG does not allow a negative width or height. Left 10 and
// right 4 give x 4 and width 6.
std::string Box(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    const int32_t l = left < right ? left : right, t = top < bottom ? top : bottom;
    return "x=\"" + std::to_string(l) + "\" y=\"" + std::to_string(t) + "\" width=\"" +
           std::to_string(left < right ? right - left : left - right) + "\" height=\"" +
           std::to_string(top < bottom ? bottom - top : top - bottom) + "\"";
}

}  // namespace

void SvgSurface::DrawPolyline(const std::vector<SurfacePoint>& points) {
    if (points.size() < 2) return;
    body_ += "<polyline points=\"" + PointList(points) + "\" fill=\"none\"" + Stroke() + "/>\n";
}

void SvgSurface::DrawPolygon(const std::vector<SurfacePoint>& points) {
    if (points.empty()) return;
    body_ += "<polygon points=\"" + PointList(points) + "\"" + Fill() + Stroke() + "/>\n";
}

void SvgSurface::DrawEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Dividing by 2.0 keeps half pixels: edges 0 and 5 give centre 2.5 and radius 2.5.
    body_ += "<ellipse cx=\"" + Number((left + right) / 2.0) + "\" cy=\"" + Number((top + bottom) / 2.0) + "\" rx=\"" +
             Number(std::abs(right - left) / 2.0) + "\" ry=\"" + Number(std::abs(bottom - top) / 2.0) + "\"" +
             Fill() + Stroke() + "/>\n";
}

void SvgSurface::DrawRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    body_ += "<rect " + Box(left, top, right, bottom) + Fill() + Stroke() + "/>\n";
}

void SvgSurface::DrawRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t corner) {
    // The corner is the full size of the corner ellipse while SVG wants radii, so 9 becomes 4.5.
    const std::string r = Number(corner / 2.0);
    body_ += "<rect " + Box(left, top, right, bottom) + " rx=\"" + r + "\" ry=\"" + r + "\"" + Fill() + Stroke() + "/>\n";
}

void SvgSurface::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t rgb) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    body_ += "<rect " + Box(left, top, right, bottom) + " fill=\"" + buffer + "\"/>\n";
}

void SvgSurface::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    // Closes the group of an earlier clip first, so that clips replace each other. Nested groups
    // would instead limit drawing to their intersection.
    ResetClip();
    const std::string id = "c" + std::to_string(++clips_);
    defs_ += "<clipPath id=\"" + id + "\"><rect " + Box(left, top, right, bottom) + "/></clipPath>\n";
    body_ += "<g clip-path=\"url(#" + id + ")\">\n";
    clipped_ = true;
}

void SvgSurface::ResetClip() {
    // Without an open group there is nothing to close, and a stray end tag would make the document
    // malformed.
    if (!clipped_) return;
    body_ += "</g>\n";
    clipped_ = false;
}

std::string SvgSurface::Document() const {
    // A clip still in force is closed in the returned text only; body_ and clipped_ are left
    // alone, so drawing can go on afterwards. The white rectangle comes before body_ to lie behind
    // everything drawn.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           std::to_string(width_) + "\" height=\"" + std::to_string(height_) + "\" viewBox=\"0 0 " +
           std::to_string(width_) + " " + std::to_string(height_) + "\">\n" + (defs_.empty() ? std::string() : "<defs>\n" + defs_ + "</defs>\n") +
           "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" + body_ + (clipped_ ? "</g>\n" : "") + "</svg>\n";
}

}  // namespace qel::platform
