/*
 * Plays a Windows metafile onto a drawing surface by carrying out its records in file order. The
 * scan splits the bytes into records, a Params reader takes each one's parameters, and
 * Player::Record either changes the device state or draws with it. Coordinates stay logical in
 * that state and are mapped to pixels at the moment of drawing, so a change of mapping affects
 * only what follows. Pens, brushes and fonts live in a numbered slot table that later records
 * refer to by index, which makes the order of creations and deletions matter. A record that is
 * unknown or too short is counted as skipped and the play goes on.
 */
#include "diagram/picture/MetafilePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include "diagram/picture/DibPixels.h"
#include "diagram/picture/MetafileRecords.h"
#include "diagram/picture/MetafileScan.h"

namespace qel::diagram {

namespace {

using platform::SurfacePoint;

// Reads the parameters of one record; a read beyond the record gives 0 and marks the
// record as not fitting.
class Params {
public:
    // The record must be at least RecordHeadSize long, or the unsigned size would wrap. Only a
    // pointer is kept, so bits must outlive the reader.
    Params(const std::vector<uint8_t>& bits, const TMetafileRecord& rec)
        : data_(bits.data() + rec.Offset + RecordHeadSize), size_(rec.Size - RecordHeadSize) {}
    uint16_t U16() {
        if (pos_ + 2 > size_) return Fail();
        const uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    int16_t I16() { return static_cast<int16_t>(U16()); }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (static_cast<uint32_t>(U16()) << 16);
    }
    uint8_t U8() {
        if (pos_ + 1 > size_) return static_cast<uint8_t>(Fail());
        return data_[pos_++];
    }
    // n bytes, padded to a whole word as the records store text.
    std::string Text(std::size_t n) {
        // A text that does not fit sets the failure mark but leaves the position where it was,
        // unlike a failed number.
        if (pos_ + n > size_) {
            failed_ = true;
            return {};
        }
        std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
        pos_ += n + (n & 1);
        // The last text of a record may lack its padding byte; without this limit the position
        // would pass the end and Left() would wrap to a huge number.
        pos_ = std::min(pos_, size_);
        return s;
    }
    std::size_t Left() const { return size_ - pos_; }
    const uint8_t* Here() const { return data_ + pos_; }
    bool Failed() const { return failed_; }

private:
    uint16_t Fail() {
        failed_ = true;
        // Moving to the end makes later number reads fail too, so a caller can read a whole group
        // and test Failed() once.
        pos_ = size_;
        return 0;
    }
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

struct TPen {
    // Width is in logical units and is scaled when the pen is applied.
    uint32_t Rgb = 0;
    int32_t Width = 0;
    int32_t Style = 0;  // 5: none
};
struct TBrush {
    uint32_t Rgb = 0xFFFFFF;
    int32_t Style = 0;  // 0 solid, 1 none, 2 hatched
    int32_t Hatch = 0;
};
struct TFont {
    int32_t Height = 0;
    // In tenths of a degree, counter-clockwise.
    int32_t Escapement = 0;
    int32_t Weight = 400;
    bool Italic = false, Underline = false;
    std::string Face = "Arial";
};

struct TObject {
    // Tells which of the three members below counts. Other only holds a slot: selecting it changes
    // nothing.
    enum class Kind { Pen, Brush, Font, Other } What = Kind::Other;
    TPen Pen;
    TBrush Brush;
    TFont Font;
};

// What SaveDC keeps and RestoreDC brings back.
struct TDeviceState {
    int32_t MapMode = MapText;
    // Extents of 1 give a scale of 1 until a record or the frame sets them.
    int32_t WinOrgX = 0, WinOrgY = 0, WinExtX = 1, WinExtY = 1;
    int32_t VpOrgX = 0, VpOrgY = 0, VpExtX = 1, VpExtY = 1;
    TPen Pen;
    TBrush Brush;
    TFont Font;
    uint32_t TextRgb = 0;
    int32_t BkMode = 2;  // 1 transparent, 2 opaque
    int32_t TextAlign = 0;
    int32_t CurX = 0, CurY = 0;
};

// Bounds the memory that a metafile with endless saves can claim.
constexpr std::size_t MaxSavedStates = 256;
// Segments of a full turn, so one covers five degrees.
constexpr int32_t ArcSegments = 72;
constexpr double Pi = 3.14159265358979323846;

uint32_t ColorRef(uint32_t c) {
    // COLORREF is 0x00BBGGRR.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// Rounds to the nearest pixel and holds it within a million either way, which leaves room for
// later sums in 32 bits.
int32_t ClampPixel(double v) { return static_cast<int32_t>(std::clamp(std::lround(v), -1000000L, 1000000L)); }

class Player {
public:
    // The frame gives the state in which the first record runs; the metafile's own mapping records
    // may replace it. A resolution of zero or less counts as 96.
    Player(const std::vector<uint8_t>& bits, const TPlayFrame& frame, platform::DrawingSurface& surface)
        : bits_(bits), surface_(surface), dpi_(frame.DotsPerInch > 0 ? frame.DotsPerInch : 96) {
        s_.MapMode = frame.MapMode;
        s_.VpOrgX = frame.OriginX;
        s_.VpOrgY = frame.OriginY;
        s_.VpExtX = frame.ViewportWidth;
        s_.VpExtY = frame.ViewportHeight;
        // Until a pen is selected, lines are black, solid and one unit wide.
        s_.Pen = TPen{0, 1, 0};
    }

    TPlayResult Play() {
        const TMetafileScan scan = ScanMetafile(bits_);
        // The table keeps the size that the metafile declares, at least one slot; Create fills it
        // but does not enlarge it.
        objects_.assign(std::min<std::size_t>(std::max<uint16_t>(scan.ObjectCount, 1), 65535), std::nullopt);
        freeSlots_ = objects_.size();
        lowestFree_ = 0;
        for (const TMetafileRecord& rec : scan.Records) {
            Params p(bits_, rec);
            // Both tests are needed: Record returns true for a known function even when its
            // parameters ran out, and only Failed() tells that.
            if (Record(rec.Function, p) && !p.Failed()) ++result_.Played;
            else ++result_.Skipped;
        }
        result_.Complete = scan.Complete;
        return result_;
    }

private:
    // Logical to device.
    double ScaleX() const {
        switch (s_.MapMode) {
            case MapIsotropic: return IsoScale(true);
            // A window extent of 0 gives scale 1 instead of a division by zero.
            case MapAnisotropic: return s_.WinExtX != 0 ? static_cast<double>(s_.VpExtX) / s_.WinExtX : 1.0;
            default: return FixedScale();
        }
    }
    double ScaleY() const {
        switch (s_.MapMode) {
            case MapIsotropic: return IsoScale(false);
            case MapAnisotropic: return s_.WinExtY != 0 ? static_cast<double>(s_.VpExtY) / s_.WinExtY : 1.0;
            case MapText: return 1.0;
            default: return -FixedScale();  // the metric and English modes count y upwards
        }
    }
    double FixedScale() const {
        switch (s_.MapMode) {
            // Pixels per logical unit, from the units in an inch: at 96 dots, a tenth of a
            // millimetre is 96 / 254 = 0.378 pixels.
            case MapLoMetric: return dpi_ / 254.0;
            case MapHiMetric: return dpi_ / 2540.0;
            case MapLoEnglish: return dpi_ / 100.0;
            case MapHiEnglish: return dpi_ / 1000.0;
            case MapTwips: return dpi_ / 1440.0;
            default: return 1.0;
        }
    }
    // The isotropic mode keeps one scale for both axes: the smaller one, each with its sign.
    double IsoScale(bool x) const {
        const double sx = s_.WinExtX != 0 ? static_cast<double>(s_.VpExtX) / s_.WinExtX : 1.0;
        const double sy = s_.WinExtY != 0 ? static_cast<double>(s_.VpExtY) / s_.WinExtY : 1.0;
        // A viewport of 200 by 100 over a window of 100 by 100 has scales 2 and 1, so both axes
        // use 1 and shapes keep their proportions.
        const double m = std::min(std::fabs(sx), std::fabs(sy));
        return x ? std::copysign(m, sx) : std::copysign(m, sy);
    }
    // With window origin 10 and extent 100, viewport origin 5 and extent 200, x = 60 gives (60 -
    // 10) * 2 + 5 = 105.
    int32_t DX(int32_t x) const { return ClampPixel((x - s_.WinOrgX) * ScaleX() + s_.VpOrgX); }
    int32_t DY(int32_t y) const { return ClampPixel((y - s_.WinOrgY) * ScaleY() + s_.VpOrgY); }
    SurfacePoint DP(int32_t x, int32_t y) const { return {DX(x), DY(y)}; }

    void ApplyPen() {
        const double w = s_.Pen.Width * std::fabs(ScaleX());
        // A thin or zero width still draws one pixel, however far the picture is scaled down.
        const int32_t width = std::max(1, ClampPixel(w));
        platform::PenStyle style = platform::PenStyle::Solid;
        // The dash-dot styles 3 and 4 are drawn as plain dashes.
        if (s_.Pen.Style == 1 || s_.Pen.Style == 3 || s_.Pen.Style == 4) style = platform::PenStyle::Dash;
        else if (s_.Pen.Style == 2) style = platform::PenStyle::Dot;
        // Without a pen a filled shape is outlined in its own fill.
        const uint32_t rgb = s_.Pen.Style == 5 ? s_.Brush.Rgb : s_.Pen.Rgb;
        surface_.SetPen(rgb, width, style);
    }
    void ApplyBrush() {
        platform::BrushStyle style = platform::BrushStyle::Solid;
        if (s_.Brush.Style == 1) style = platform::BrushStyle::Hollow;
        else if (s_.Brush.Style == 2) {
            // The horizontal, vertical and crossed hatches (0, 1 and 4) share the Cross style.
            switch (s_.Brush.Hatch) {
                case 2: style = platform::BrushStyle::ForwardDiagonal; break;
                case 3: style = platform::BrushStyle::BackDiagonal; break;
                case 5: style = platform::BrushStyle::DiagonalCross; break;
                default: style = platform::BrushStyle::Cross; break;
            }
        }
        surface_.SetBrush(s_.Brush.Rgb, style);
    }
    bool PenDraws() const { return s_.Pen.Style != 5; }

    void Shape(const std::vector<SurfacePoint>& points, bool closed) {
        // A single point has no line or area to draw.
        if (points.size() < 2) return;
        if (closed) {
            // A hollow brush with no pen draws nothing at all.
            if (!PenDraws() && s_.Brush.Style == 1) return;
            ApplyBrush();
            ApplyPen();
            surface_.DrawPolygon(points);
        } else if (PenDraws()) {
            ApplyPen();
            surface_.DrawPolyline(points);
        }
    }

    // Points of the ellipse in the device rectangle from angle a0 counter-clockwise to a1.
    static void EllipsePoints(std::vector<SurfacePoint>& out, double l, double t, double r, double b, double a0,
                              double a1) {
        // Half the sides are the radii. An end angle not beyond the start is first raised by full
        // turns, so equal angles give the whole ellipse.
        const double cx = (l + r) / 2, cy = (t + b) / 2, rx = (r - l) / 2, ry = (b - t) / 2;
        while (a1 <= a0) a1 += 2 * Pi;
        // A quarter turn gives 72 / 4 = 18 segments, hence 19 points, as both ends are included.
        // Short arcs get at least two segments.
        const int32_t n = std::max(2, static_cast<int32_t>(std::ceil((a1 - a0) / (2 * Pi) * ArcSegments)));
        for (int32_t i = 0; i <= n; ++i) {
            const double a = a0 + (a1 - a0) * i / n;
            // The sine is subtracted because device y grows downwards while the angle runs
            // counter-clockwise.
            out.push_back({ClampPixel(cx + rx * std::cos(a)), ClampPixel(cy - ry * std::sin(a))});
        }
    }

    void Arc(Params& p, int32_t kind) {
        // Records hold the arguments of the drawing call last to first, so the end point comes
        // before the start and left comes last. Declarators are evaluated in order; regrouping
        // these reads would exchange coordinates.
        const int32_t yEnd = p.I16(), xEnd = p.I16(), yStart = p.I16(), xStart = p.I16();
        const int32_t bottom = p.I16(), right = p.I16(), top = p.I16(), left = p.I16();
        if (p.Failed()) return;
        const double l = DX(left), r = DX(right), t = DY(top), b = DY(bottom);
        const double cx = (l + r) / 2, cy = (t + b) / 2;
        // Angles are taken in device space, after the mapping, with y negated to suit
        // EllipsePoints. The given points need not lie on the ellipse, since only their direction
        // counts.
        const double a0 = std::atan2(-(DY(yStart) - cy), DX(xStart) - cx);
        const double a1 = std::atan2(-(DY(yEnd) - cy), DX(xEnd) - cx);
        std::vector<SurfacePoint> points;
        EllipsePoints(points, std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b), a0, a1);
        // The centre turns the arc into a pie slice. A chord needs no extra point, because the
        // closed polygon joins its two ends.
        if (kind == MetaPie) points.push_back({ClampPixel(cx), ClampPixel(cy)});
        Shape(points, kind != MetaArc);
    }

    void RoundRect(Params& p) {
        const int32_t h = p.I16(), w = p.I16(), bottom = p.I16(), right = p.I16(), top = p.I16(), left = p.I16();
        if (p.Failed()) return;
        const double l = std::min(DX(left), DX(right)), r = std::max(DX(left), DX(right));
        const double t = std::min(DY(top), DY(bottom)), b = std::max(DY(top), DY(bottom));
        // The record gives the full corner ellipse, so half is the radius, held to half the side:
        // a corner width of 80 on a box 60 wide gives 30 and not 40.
        const double rx = std::min(std::fabs(w * ScaleX()) / 2, (r - l) / 2);
        const double ry = std::min(std::fabs(h * ScaleY()) / 2, (b - t) / 2);
        std::vector<SurfacePoint> points;
        // The corners follow counter-clockwise from the top right. Their order matters: the
        // straight sides are the lines joining the end of one quarter to the start of the next.
        EllipsePoints(points, r - 2 * rx, t, r, t + 2 * ry, 0, Pi / 2);
        EllipsePoints(points, l, t, l + 2 * rx, t + 2 * ry, Pi / 2, Pi);
        EllipsePoints(points, l, b - 2 * ry, l + 2 * rx, b, Pi, 3 * Pi / 2);
        EllipsePoints(points, r - 2 * rx, b - 2 * ry, r, b, 3 * Pi / 2, 2 * Pi);
        Shape(points, true);
    }

    bool Points(Params& p, std::vector<SurfacePoint>& out, std::size_t n) {
        // Each point takes four bytes; testing first keeps a false count from reserving memory or
        // giving points of zeros.
        if (n * 4 > p.Left()) return false;
        out.reserve(out.size() + n);
        for (std::size_t i = 0; i < n; ++i) {
            const int16_t x = p.I16(), y = p.I16();
            out.push_back(DP(x, y));
        }
        return true;
    }

    void Text(int32_t x, int32_t y, const std::string& text) {
        if (text.empty()) return;
        platform::FontRequest font;
        font.Face = s_.Font.Face.empty() ? "Arial" : s_.Font.Face;
        // The sign of the height is dropped, and a height of 0 stands for a default of 16 pixels.
        const double h = std::fabs(s_.Font.Height * ScaleY());
        font.HeightPixels = std::clamp(ClampPixel(h == 0 ? 16 : h), 1, 2000);
        // Weights from 600 up count as bold: weight 700 with italic gives 1 + 2 = 3.
        font.StyleBits = (s_.Font.Weight >= 600 ? 1 : 0) | (s_.Font.Italic ? 2 : 0) | (s_.Font.Underline ? 4 : 0);
        // An escapement of 450 becomes 45 degrees; tenths of a degree are lost.
        font.AngleDegrees = s_.Font.Escapement / 10;
        // The font is selected before the width and height below are measured, as the alignment
        // depends on them.
        surface_.SelectFont(font);
        surface_.SetColor(s_.TextRgb);
        surface_.SetTextOpaque(s_.BkMode == 2);
        int32_t dx = DX(x), dy = DY(y);
        const int32_t align = s_.TextAlign;
        // Centred is 6 and includes the bit of right alignment, 2, so it has to be tested first.
        if ((align & 6) == 6) dx -= surface_.TextWidth(text) / 2;
        else if (align & 2) dx -= surface_.TextWidth(text);
        // Baseline: the ascent lies about four fifths of the text height above it.
        if ((align & 24) == 24) dy -= surface_.TextHeight(text) * 4 / 5;
        else if (align & 8) dy -= surface_.TextHeight(text);
        surface_.DrawText(dx, dy, text);
        // Leaves opaque text off for whoever draws on the surface next.
        surface_.SetTextOpaque(false);
    }

    void StretchDib(Params& p) {
        // Read only to reach the fields after it; the bitmap is drawn the same way for each raster
        // operation.
        p.U32();  // raster operation
        const uint16_t usage = p.U16();
        const int32_t srcH = p.I16(), srcW = p.I16(), ySrc = p.I16(), xSrc = p.I16();
        const int32_t destH = p.I16(), destW = p.I16(), yDst = p.I16(), xDst = p.I16();
        if (p.Failed()) return;
        TDibPixels dib;
        // The bitmap fills the rest of the record. One that cannot be decoded draws nothing, yet
        // the record still counts as played.
        if (!DecodeDib(p.Here(), p.Left(), usage, dib)) return;
        // The source rectangle, held inside the bitmap.
        const int32_t x0 = std::clamp(xSrc, 0, dib.Width), y0 = std::clamp(ySrc, 0, dib.Height);
        // A source from -10 with width 50 in a bitmap 100 wide covers columns 0 to 39.
        const int32_t x1 = std::clamp(xSrc + srcW, 0, dib.Width), y1 = std::clamp(ySrc + srcH, 0, dib.Height);
        if (x1 <= x0 || y1 <= y0) return;
        std::vector<uint32_t> part;
        part.reserve(static_cast<std::size_t>(x1 - x0) * static_cast<std::size_t>(y1 - y0));
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                part.push_back(dib.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.Width) +
                                          static_cast<std::size_t>(x)]);
        // Both corners are mapped, rather than a corner and a size, so the origin and the sign of
        // the scale apply to each.
        surface_.DrawBitmap(DX(xDst), DY(yDst), DX(xDst + destW), DY(yDst + destH), x1 - x0, y1 - y0, part);
    }

    // The lowest free slot takes the object. The free count and the lowest free index
    // keep a picture of many creations from searching a full table on every record.
    void Create(TObject object) {
        // With the table full the new object is dropped and the existing ones keep their numbers.
        if (freeSlots_ == 0) return;
        for (std::size_t i = lowestFree_; i < objects_.size(); ++i)
            if (!objects_[i]) {
                objects_[i] = std::move(object);
                --freeSlots_;
                // No slot below lowestFree_ is free: the search started there and has just filled
                // the first gap. After deleting slot 1 of three used ones, the next creation takes
                // 1 and later searches start at 2.
                lowestFree_ = i + 1;
                return;
            }
    }

    void Select(uint16_t index) {
        // An index outside the table or of an empty slot leaves the current tools unchanged.
        if (index >= objects_.size() || !objects_[index]) return;
        const TObject& o = *objects_[index];
        // The object is copied into the state, so deleting its slot afterwards does not disturb
        // what is selected.
        if (o.What == TObject::Kind::Pen) s_.Pen = o.Pen;
        else if (o.What == TObject::Kind::Brush) s_.Brush = o.Brush;
        else if (o.What == TObject::Kind::Font) s_.Font = o.Font;
    }

    // False for a record this player does not know.
    bool Record(uint16_t f, Params& p) {
        if (CreatesObject(f)) {
            // Starts as Other, so a creation of a kind not handled below still takes a slot and
            // the numbers of later objects stay right.
            TObject o;
            if (f == MetaCreatePenIndirect) {
                o.What = TObject::Kind::Pen;
                o.Pen.Style = p.U16() & 0x0F;
                o.Pen.Width = p.I16();
                // The pen width is stored as a point; its y part is read past and not used.
                p.I16();
                o.Pen.Rgb = ColorRef(p.U32());
            } else if (f == MetaCreateBrushIndirect) {
                o.What = TObject::Kind::Brush;
                o.Brush.Style = p.U16();
                o.Brush.Rgb = ColorRef(p.U32());
                o.Brush.Hatch = p.U16();
            } else if (f == MetaCreateFontIndirect) {
                o.What = TObject::Kind::Font;
                o.Font.Height = p.I16();
                p.I16();  // width
                o.Font.Escapement = p.I16();
                p.I16();  // orientation
                o.Font.Weight = p.I16();
                o.Font.Italic = p.U8() != 0;
                o.Font.Underline = p.U8() != 0;
                // Strikeout, character set, precisions, quality and pitch lie between the flags
                // and the face name.
                for (int i = 0; i < 6; ++i) p.U8();
                // The name may be shorter than 32 bytes and ends at the first zero byte; without
                // one, the whole field is the name.
                const std::string face = p.Text(std::min<std::size_t>(p.Left(), 32));
                o.Font.Face = face.substr(0, face.find('\0'));
            }
            // A damaged creation still takes its slot, as the numbering of later ones needs.
            if (p.Failed()) o.What = TObject::Kind::Other;
            Create(std::move(o));
            return true;
        }
        switch (f) {
            // As in the other records, y is stored before x.
            case MetaSetWindowOrg: s_.WinOrgY = p.I16(); s_.WinOrgX = p.I16(); return true;
            case MetaSetWindowExt: s_.WinExtY = p.I16(); s_.WinExtX = p.I16(); return true;
            case MetaSetViewportOrg: s_.VpOrgY = p.I16(); s_.VpOrgX = p.I16(); return true;
            case MetaSetViewportExt: s_.VpExtY = p.I16(); s_.VpExtX = p.I16(); return true;
            case MetaSetMapMode: s_.MapMode = p.U16(); return true;
            case MetaSetTextColor: s_.TextRgb = ColorRef(p.U32()); return true;
            case MetaSetBkMode: s_.BkMode = p.U16(); return true;
            case MetaSetTextAlign: s_.TextAlign = p.U16(); return true;
            // Known but without effect here; returning true keeps them from counting as skipped.
            case MetaSetBkColor: case MetaSetRop2: case MetaSetPolyFillMode: case MetaSetStretchBltMode: return true;
            case MetaSelectObject: Select(p.U16()); return true;
            case MetaDeleteObject: {
                const uint16_t index = p.U16();
                if (index < objects_.size() && objects_[index]) {
                    objects_[index].reset();
                    ++freeSlots_;
                    // Lowers the search start so that the freed slot can be found again; deleting
                    // an empty slot changes neither counter.
                    lowestFree_ = std::min<std::size_t>(lowestFree_, index);
                }
                return true;
            }
            case MetaSaveDC:
                if (saved_.size() < MaxSavedStates) saved_.push_back(s_);
                return true;
            case MetaRestoreDC: {
                const int32_t n = p.I16();
                std::size_t keep = saved_.size();
                // Negative counts back from the newest: with three saved, -1 restores the third
                // and keeps two, and -5 goes to the first. Positive is a position from 1, so 1
                // restores the first and keeps none. Zero restores nothing.
                if (n < 0) keep = static_cast<std::size_t>(std::max<int64_t>(0, static_cast<int64_t>(saved_.size()) + n));
                else if (n > 0) keep = std::min<std::size_t>(saved_.size(), static_cast<std::size_t>(n - 1));
                if (keep < saved_.size()) {
                    // Copied before the resize, which destroys that entry and the ones saved after
                    // it.
                    s_ = saved_[keep];
                    saved_.resize(keep);
                }
                return true;
            }
            case MetaMoveTo: s_.CurY = p.I16(); s_.CurX = p.I16(); return true;
            case MetaLineTo: {
                const int32_t y = p.I16(), x = p.I16();
                // A short record leaves the current position alone; Play counts it as skipped
                // through Failed().
                if (p.Failed()) return true;
                if (PenDraws()) {
                    ApplyPen();
                    surface_.DrawLine(DX(s_.CurX), DY(s_.CurY), DX(x), DY(y));
                }
                // The position moves even when no pen draws, since the next line starts from it.
                s_.CurX = x;
                s_.CurY = y;
                return true;
            }
            case MetaPolyline: case MetaPolygon: {
                const int16_t n = p.I16();
                std::vector<SurfacePoint> points;
                // A negative count is refused before the cast would make it enormous.
                if (n < 0 || !Points(p, points, static_cast<std::size_t>(n))) return false;
                Shape(points, f == MetaPolygon);
                return true;
            }
            case MetaPolyPolygon: {
                const uint16_t polygons = p.U16();
                // The counts must fit the record before a list is made for them.
                if (static_cast<std::size_t>(polygons) * 2 > p.Left()) return false;
                std::vector<std::size_t> counts(polygons);
                for (std::size_t& c : counts) c = p.U16();
                for (std::size_t c : counts) {
                    std::vector<SurfacePoint> points;
                    // Polygons before the one that does not fit have already been drawn and stay.
                    if (!Points(p, points, c)) return false;
                    Shape(points, true);
                }
                return true;
            }
            case MetaRectangle: case MetaEllipse: {
                const int32_t bottom = p.I16(), right = p.I16(), top = p.I16(), left = p.I16();
                if (p.Failed()) return true;
                // Sorted after mapping, because a negative scale exchanges left with right or top
                // with bottom.
                const int32_t l = std::min(DX(left), DX(right)), r = std::max(DX(left), DX(right));
                const int32_t t = std::min(DY(top), DY(bottom)), b = std::max(DY(top), DY(bottom));
                if (f == MetaRectangle) Shape({{l, t}, {r, t}, {r, b}, {l, b}}, true);
                else {
                    std::vector<SurfacePoint> points;
                    EllipsePoints(points, l, t, r, b, 0, 2 * Pi);
                    Shape(points, true);
                }
                return true;
            }
            case MetaRoundRect: RoundRect(p); return true;
            case MetaArc: case MetaPie: case MetaChord: Arc(p, f); return true;
            case MetaTextOut: {
                const uint16_t n = p.U16();
                // Text precedes the position here, so its padding matters: three characters take
                // four bytes, and y follows them.
                const std::string text = p.Text(n);
                const int32_t y = p.I16(), x = p.I16();
                if (!p.Failed()) Text(x, y, text);
                return true;
            }
            case MetaExtTextOut: {
                const int32_t y = p.I16(), x = p.I16();
                const uint16_t n = p.U16(), options = p.U16();
                // The rectangle is present only when one of these option bits is set. It has to be
                // read past, or its words would be taken for text.
                if (options & 6) for (int i = 0; i < 4; ++i) p.I16();  // the clipping or opaque rectangle
                // Anything that follows the text in the record, such as character spacing, is left
                // unread.
                const std::string text = p.Text(n);
                if (!p.Failed()) Text(x, y, text);
                return true;
            }
            case MetaStretchDib: StretchDib(p); return true;
            default: return false;
        }
    }

    // Bytes and surface are borrowed and must outlive the player.
    const std::vector<uint8_t>& bits_;
    platform::DrawingSurface& surface_;
    int32_t dpi_;
    TDeviceState s_;
    std::vector<TDeviceState> saved_;
    std::vector<std::optional<TObject>> objects_;
    // freeSlots_ is the number of empty entries in objects_, and no empty entry lies below
    // lowestFree_. Create and MetaDeleteObject have to keep both true.
    std::size_t freeSlots_ = 0, lowestFree_ = 0;
    TPlayResult result_;
};

}  // namespace

TPlayResult PlayMetafile(const std::vector<uint8_t>& bits, const TPlayFrame& frame,
                         platform::DrawingSurface& surface) {
    // A new player for each call, so no objects, saved states or counts carry over from an earlier
    // picture.
    return Player(bits, frame, surface).Play();
}

TPlayFrame FrameForPicture(const TMetafilePicture& picture, const TPicturePlacement& placement, int32_t originX,
                           int32_t originY) {
    TPlayFrame frame;
    frame.MapMode = picture.MapMode;
    frame.OriginX = originX;
    frame.OriginY = originY;
    // Otherwise the frame keeps its default viewport extents, which the fixed mapping modes do not
    // use.
    if (placement.SetsViewport) {
        frame.ViewportWidth = placement.ViewportWidth;
        frame.ViewportHeight = placement.ViewportHeight;
    }
    return frame;
}

}  // namespace qel::diagram
