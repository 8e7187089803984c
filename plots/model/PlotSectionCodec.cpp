/*
 * Moves plot windows to and from the document's bytes, with TPlotSectionImage as the stage
 * between. Saving captures the live windows into an image and encodes it; loading decodes the
 * bytes into an image, converting older layouts on the way, and applies it to the windows as a
 * separate step, so a section that fails to decode need not reach them. Blocks carry no lengths or
 * tags: the encoder and the reader must keep the same order of lines, texts, objects and settings,
 * and any miscount shifts everything after it.
 */
#include "plots/model/PlotSectionCodec.h"

#include <algorithm>
#include "core/base/DrawingHelpers.h"
#include "core/errors/MessageIds.h"
#include "plots/model/Real48.h"

namespace qel {

namespace {

// Version thresholds of the stored plot records.
constexpr double V3_0 = 3.0, V3_2 = 3.2, V3_41 = 3.41, V3_9 = 3.9, V3_91 = 3.91, V4_015 = 4.015, V4_04 = 4.04;
constexpr double V4_64 = 4.64, V4_882 = 4.882, V4_896 = 4.896, V5_014 = 5.014, V5_042 = 5.042, V5_182 = 5.182;
// IntegralRun of lines from documents that did not store it.
constexpr Extended OldIntegralRun = -999.9L;
// Older documents kept 4 unused bytes after each 6-byte plot value.
constexpr std::size_t OldValueGap = 4;
// The tool bar of documents that did not store its place stands this far right of
// the plot area.
constexpr int16_t OldToolBarRightOfPlot = 50;
constexpr int32_t StoredWindowNumberLimit = 10;

// Stored numbers have their low byte first, whatever the machine's own order.
void Put16(uint8_t* p, int16_t v) {
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xFF);
}
// The cast restores the sign: bytes FF FF make 65535, which becomes -1.
int16_t Get16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

// Writes exactly n values, with zeros for those a shorter array lacks, because the reader takes
// the number of values from the line head.
void WriteValues(ByteWriter& w, const std::vector<Extended>& values, int32_t n) {
    for (int32_t i = 0; i < n; ++i) w.Ext(static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0);
}

// Reads one section, forward only. It holds references to the reader, the version and the result,
// which must outlive it. A false from any step ends the whole reading, since the position of the
// next block is then unknown.
class PlotSectionReader {
public:
    PlotSectionReader(ByteReader& r, const TPlotSectionVersion& v, TPlotSectionImage& out) : r_(r), v_(v), out_(out) {}

    bool Section() {
        // Clears earlier contents. After a failure the result may still hold the windows read up
        // to then.
        out_ = TPlotSectionImage{};
        int32_t windows = 1;
        // Older documents have no window count and hold a single block.
        if (v_.Number >= V3_9 && v_.LetterKnown) {
            windows = r_.I16();
            if (r_.Failed() || windows < 0) return false;
        }
        // Every block takes at least its count: a count beyond the file stops there.
        for (int32_t k = 1; k <= windows; ++k)
            if (!Window(k)) return false;
        return true;
    }

private:
    bool Window(int32_t k) {
        const int16_t count = r_.I16();
        if (r_.Failed() || count < 0) return false;
        // An empty window is stored as its zero count alone; no texts, objects or settings follow,
        // and no image is made.
        if (count == 0) return true;
        TPlotWindowImage image;
        image.Window = k;
        // The block is still read in full, as that is the only way to reach the one after it.
        if (k > StoredWindowNumberLimit) {
            out_.Notices.push_back({ErrPlotWindowNotRead, {std::to_string(StoredWindowNumberLimit), std::to_string(k)}});
            image.Window = StoredWindowNumberLimit;
        }
        if (!Curves(count, image)) return false;
        if (v_.Number >= V3_0 && !Texts(image)) return false;
        if (v_.Number >= V4_015 && !Objects(image)) return false;
        if (!Settings(image)) return false;
        // Lines and settings of these documents had to be read to get past them, but the window is
        // to end up empty.
        if (v_.Number < V3_0) {
            image.Dispose = true;
            out_.Notices.push_back({ErrOldVersionPlot, {}});
        }
        out_.Windows.push_back(std::move(image));
        return true;
    }

    // The count is of records, not lines: two lines, one of them with error bars, make 3.
    bool Curves(int32_t count, TPlotWindowImage& image) {
        const std::size_t size = v_.Number >= V3_0 ? PlotCurveStoredSize : OldPlotCurveStoredSize;
        bool errorRecordNext = false;
        for (int32_t i = 0; i < count; ++i) {
            if (r_.Remaining() < size) return false;
            // Zeroed at full size, so that the fields an old, shorter head lacks are 0 until
            // Convert sets them.
            uint8_t head[PlotCurveStoredSize] = {};
            r_.Bytes(head, size);
            // The flag is set just before a line is added, so back() is the line this record
            // belongs to.
            if (errorRecordNext) {
                errorRecordNext = false;
                if (!ErrorRecord(head, image.Curves.back())) return false;
                continue;
            }
            // Convert changes the raw bytes and therefore has to run before they are decoded. The
            // list is still empty for the first line only.
            Convert(head, image.Curves.empty());
            TPlotCurve curve;
            DecodePlotCurveHead(head, curve);
            if (curve.PointCount < 0) return false;
            if (!Values(curve.PointCount, curve.XData) || !Values(curve.PointCount, curve.YData)) return false;
            // Any byte set between the two offsets announces an error-bar record as the next one.
            // Missing it would make the record be read as a line.
            errorRecordNext = curve.TableKind == PlotTableParametric &&
                              std::any_of(head + PlotCurveOffset::ErrorData, head + PlotCurveOffset::TableKind,
                                          [](uint8_t b) { return b != 0; });
            image.Curves.push_back(std::move(curve));
        }
        // A count that ends before the error-bar record its last line announced is damage.
        return !errorRecordNext;
    }

    // The conversions of a stored line head for the document's version.
    void Convert(uint8_t* head, bool firstLine) const {
        using namespace PlotCurveOffset;
        const double ver = v_.Number;
        // These heads get the Parametric kind, and their axis names are looked up from the
        // variable indexes. A name is stored as a length byte and its characters, so "Q" becomes
        // 1, 'Q' and 29 zeros.
        if (ver < V3_2) {
            Put16(head + TableKind, PlotTableParametric);
            for (int axis = 0; axis < 2; ++axis) {
                const int32_t var = Get16(head + Source + 2 * axis);
                const std::string name = v_.VariableName ? v_.VariableName(var).substr(0, PlotAxisNameChars) : "";
                uint8_t* field = head + AxisName + 31 * axis;
                std::fill(field, field + 31, uint8_t{0});
                field[0] = static_cast<uint8_t>(name.size());
                std::copy(name.begin(), name.end(), field + 1);
            }
        }
        // The first line goes to side 1 and later ones to side 2, which DescribePlotLine marks
        // "(R)".
        if (ver < V3_41) Put16(head + AxisSide, firstLine ? 1 : 2);
        // The negative value fails the run tests of CellsOf and DescribePlotLine, so the line
        // counts as having no run.
        if (ver < V4_04) ExtendedToReal48(OldIntegralRun, head + IntegralRun);
        if (ver < V4_64) std::fill(head + ErrorBars, head + TableKind, uint8_t{0});
        if (ver < V4_896) {
            Put16(head + SymbolSize, 6);
            Put16(head + SymbolStep, 1);
        }
    }

    // Reads one array in the form of the document's version. The length is checked before the
    // resize, so a damaged count cannot ask for memory the file does not back.
    bool Values(int32_t n, std::vector<Extended>& out) {
        if (n == 0) return true;
        const std::size_t count = static_cast<std::size_t>(n);
        if (v_.Number >= V3_91 && v_.LetterKnown) {
            if (r_.Remaining() < count * 10) return false;
            out.resize(count);
            for (Extended& v : out) v = r_.Ext();
            return true;
        }
        // The reals are read back to back and the unused bytes skipped together after them: 100
        // points take 600 bytes and then 400.
        if (r_.Remaining() < count * (Real48Size + OldValueGap)) return false;
        out.resize(count);
        for (Extended& v : out) {
            uint8_t real[Real48Size];
            r_.Bytes(real, Real48Size);
            v = Real48ToExtended(real);
        }
        return r_.Skip(count * OldValueGap);
    }

    // The uncertainties after a Parametric line: each array present when its field
    // of the error-bar record is set, passed over otherwise.
    bool ErrorRecord(const uint8_t* head, TPlotCurve& curve) {
        // This head is not decoded into a line; its count and its two presence fields are read
        // straight from the bytes.
        const int32_t n = Get16(head + PlotCurveOffset::PointCount);
        if (n < 0) return false;
        for (std::size_t axis = 0; axis < 2; ++axis) {
            const uint8_t* field = head + PlotCurveOffset::ErrorData + 4 * axis;
            const bool present = std::any_of(field, field + 4, [](uint8_t b) { return b != 0; });
            std::vector<Extended> values;
            // Both arrays are in the file even when one is marked absent, so both have to be read
            // to stay in place.
            if (r_.Remaining() < static_cast<std::size_t>(n) * 10) return false;
            for (int32_t i = 0; i < n; ++i) values.push_back(r_.Ext());
            // Uncertainties that do not match the line's points belong to no point.
            if (present && n == curve.PointCount) {
                curve.ErrorData[axis] = std::move(values);
                curve.HasErrorData[axis] = true;
            }
        }
        return true;
    }

    bool Texts(TPlotWindowImage& image) {
        const int16_t count = r_.I16();
        // The whole list must fit in the bytes left before the first item is read.
        if (r_.Failed() || count < 0 || static_cast<std::size_t>(count) * PlotTextItemSize > r_.Remaining())
            return false;
        for (int16_t i = 0; i < count; ++i) {
            TPlotTextItem t;
            DecodePlotTextItem(r_, t);
            // The title becomes the caption and stays out of Texts, so it does not count in the
            // numbering of the old texts below.
            if (t.LegendCurve == TitleRecordMark) {
                image.HasTitle = true;
                image.Caption = t.Text;
                continue;
            }
            if (!v_.LetterKnown) OldTextDefaults(t, static_cast<int32_t>(image.Texts.size()) + 1, image.Settings);
            image.Texts.push_back(t);
        }
        return true;
    }

    // Texts of documents older than the header letter: the fields they lacked.
    static void OldTextDefaults(TPlotTextItem& t, int32_t k, const TPlotSettings& settings) {
        t.Size = 12;
        t.Color = 1;
        t.Style = 1;
        t.Extent[2] = t.Extent[3] = UnmeasuredExtent;
        static constexpr int16_t First[3][2] = {{240, 280}, {40, 140}, {440, 140}};
        // The first three texts have fixed places; later ones step down a diagonal, the fourth at
        // 200, 160 and the fifth at 225, 185.
        if (k <= 3) {
            t.Extent[0] = First[k - 1][0];
            t.Extent[1] = First[k - 1][1];
        } else {
            t.Extent[0] = static_cast<int16_t>(25 * k + 100);
            t.Extent[1] = static_cast<int16_t>(25 * k + 60);
        }
        t.Angle = 0;
        t.Selected = 0;
        t.Aligned = 0;
        if (k <= 2 || (k == 3 && t.Extent[0] > settings.PlotArea[2])) t.Opaque = 0;
    }

    bool Objects(TPlotWindowImage& image) {
        const int16_t count = r_.I16();
        if (r_.Failed() || count < 0 || static_cast<std::size_t>(count) * DrawObjectStoredSize > r_.Remaining())
            return false;
        for (int16_t i = 0; i < count; ++i) {
            TDrawObject object;
            if (!DecodeDrawObject(r_, object)) return false;
            ConvertObject(object);
            image.Objects.push_back(object);
        }
        return true;
    }

    // Lines of documents before arrow settings get the default head; colour indexes
    // of older documents become colour values, for lines and closed shapes alike.
    void ConvertObject(TDrawObject& o) const {
        const double ver = v_.Number;
        if (o.Kind == DrawLine) {
            if (ver < V5_014) {
                o.ArrowSize = DefaultArrowSize;
                o.SingleArrow = 1;
            } else if (o.ArrowSize < MinArrowSize || o.ArrowSize > MaxArrowSize) {
                o.ArrowSize = DefaultArrowSize;
            }
        }
        if (ver < V5_042) {
            // The indexes are cleared once converted, leaving the colour values as the one source.
            o.LineColor = RGBToColorValue(ColorIndexToRGB(o.OldLineColorIndex));
            o.FillColor = RGBToColorValue(ColorIndexToRGB(o.OldFillColorIndex));
            o.OldLineColorIndex = 0;
            o.OldFillColorIndex = 0;
        }
    }

    bool Settings(TPlotWindowImage& image) {
        const bool full = v_.Number >= V3_9 && v_.LetterKnown;
        // A short block leaves the later fields at the defaults of a new TPlotSettings. The
        // version rules below come after it because they override what was read.
        if (!DecodePlotSettings(r_, image.Settings, full ? PlotSettingsSize : OldPlotSettingsSize)) return false;
        TPlotSettings& s = image.Settings;
        if (!full || v_.Number < V4_04) s.PropertySubstance = -1;
        if (v_.Number < V4_882) {
            s.ToolBarVisible = 1;
            // Needs the plot area just decoded: a right edge at 400 puts the tool bar at 450.
            s.ToolBarLeft = static_cast<int16_t>(s.PlotArea[2] + OldToolBarRightOfPlot);
            s.ToolBarTop = s.PlotArea[1];
        }
        if (v_.Number < V5_182) s.AutoScale = {};
        return true;
    }

    ByteReader& r_;
    const TPlotSectionVersion& v_;
    TPlotSectionImage& out_;
};

}  // namespace

void EncodePlotSection(ByteWriter& w, const TPlotSectionImage& section) {
    w.I16(static_cast<int16_t>(section.Windows.size()));
    for (const TPlotWindowImage& image : section.Windows) {
        // Each error-bar record counts as one more line, which is how Curves() reads the number
        // back.
        const auto records = std::count_if(image.Curves.begin(), image.Curves.end(), CurveHasErrorBarRecord);
        w.I16(static_cast<int16_t>(image.Curves.size() + static_cast<std::size_t>(records)));
        for (const TPlotCurve& c : image.Curves) {
            // The same n serves all arrays of the line and has to agree with the count in its
            // head.
            const int32_t n = std::clamp<int32_t>(c.PointCount, 0, MaxStoredCurveCount);
            EncodePlotCurveHead(w, c);
            WriteValues(w, c.XData, n);
            WriteValues(w, c.YData, n);
            if (!CurveHasErrorBarRecord(c)) continue;
            EncodeErrorBarHead(w, c);
            // An axis without uncertainties is written as n zeros, since the reader expects both
            // arrays.
            for (std::size_t axis = 0; axis < 2; ++axis)
                WriteValues(w, c.HasErrorData[axis] ? c.ErrorData[axis] : std::vector<Extended>{}, n);
        }
        // One more than the texts, for the title record written after them.
        w.I16(static_cast<int16_t>(image.Texts.size() + 1));
        for (const TPlotTextItem& t : image.Texts) EncodePlotTextItem(w, t);
        EncodePlotTextItem(w, MakeTitleRecord(image.Caption));
        w.I16(static_cast<int16_t>(image.Objects.size()));
        for (const TDrawObject& o : image.Objects) EncodeDrawObject(w, o);
        EncodePlotSettings(w, image.Settings, !image.Curves.empty());
    }
}

bool DecodePlotSection(ByteReader& r, const TPlotSectionVersion& version, TPlotSectionImage& section) {
    return PlotSectionReader(r, version, section).Section();
}

TPlotSectionImage CapturePlotSection() {
    TPlotSectionImage section;
    for (int32_t n = 1; n <= PlotWindowCount; ++n) {
        const TPlotWindow* w = PlotWindow(n);
        // Windows without lines are passed over, and this closes the gaps: plots in windows 2 and
        // 5 are saved as blocks 1 and 2 and come back in windows 1 and 2.
        if (!w || !w->HasPlot()) continue;
        TPlotWindowImage image;
        image.Window = n;
        image.Curves = w->Curves;
        image.Texts = w->Texts;
        image.HasTitle = true;
        image.Caption = w->Caption();
        image.Objects = w->Objects;
        image.Settings = w->Settings;
        section.Windows.push_back(std::move(image));
    }
    return section;
}

// Windows the section does not name are left as they are.
void ApplyPlotSection(const TPlotSectionImage& section) {
    for (const TPlotWindowImage& image : section.Windows) {
        TPlotWindow* w = PlotWindow(image.Window);
        if (!w) continue;
        // Emptying comes before the Dispose test, so that marked windows are cleared too.
        w->DisposeAll();
        if (image.Dispose) continue;
        w->Curves = image.Curves;
        w->Texts = image.Texts;
        if (image.HasTitle) {
            TPlotTextItem title;
            title.Text = image.Caption;
            w->SetCaption(title);
        }
        w->Objects = image.Objects;
        w->Settings = image.Settings;
        // Set together with the settings, so that these agree with the plot area just loaded.
        w->OldPlotRight = image.Settings.PlotArea[2];
        w->OldPlotBottom = image.Settings.PlotArea[3];
        CurrentPlotWindow = image.Window;
        // A window read with lines comes up with the document.
        if (w->HasPlot()) w->Show();
    }
}

}  // namespace qel
