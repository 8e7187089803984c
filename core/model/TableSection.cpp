/*
 * Converts a table between its in-memory columns and a flat byte image, in both directions. Writer
 * and reader walk the same sequence: signed column count, signed row count, row settings, data
 * specific to the window kind, then each column's title, values, flags, format and texts. A minus
 * sign on a count announces an optional part, so the two functions must change together. Cells of
 * string columns hold StringPool indices; the writer stores their text, and the reader pools that
 * text again and keeps the new index.
 */
#include "core/model/TableSection.h"

#include <algorithm>
#include <cmath>
#include "core/base/NumericHelpers.h"
#include "core/settings/Settings.h"
#include "core/text/StringPool.h"

namespace qel {
namespace {

constexpr std::size_t TitleChars = 30;
constexpr std::size_t TagChars = 15;
// 27 characters leave room for the line feed, the width byte and the colour byte: 27 + 3 = 30, the
// full title.
constexpr std::size_t WidthCodeNameLimit = 27;
constexpr int32_t MinStoredWidth = 20;
constexpr int32_t MaxStoredWidth = 250;
constexpr char LineFeed = '\n';
constexpr char CarriageReturn = '\r';

bool HasRowSettings(const TTableSection& s) {
    if (static_cast<int32_t>(s.RowSettings.size()) != s.Rows || s.Rows <= 0) return false;
    for (const auto& r : s.RowSettings) {
        // Low byte first: 255 and 255 give 65535, which becomes -1 as int16, meaning the row has
        // no colour of its own.
        const int16_t colour = static_cast<int16_t>(r[2] | (r[3] << 8));
        if (r[0] != 0 || colour != -1) return true;
    }
    return false;
}

std::string EncodeTitle(const TSectionColumn& c) {
    std::string title = c.Name.substr(0, std::min(c.Name.size(), TitleChars));
    if (c.Name.size() <= WidthCodeNameLimit) {
        const int32_t w = (c.Width > MaxStoredWidth || c.Width < MinStoredWidth) ? DefaultColumnWidth : c.Width;
        title += LineFeed;
        title += static_cast<char>(w);
        title.resize(std::min(title.size(), TitleChars));
    }
    // Names of 28 or 29 characters keep their colour but not their width; from 30 characters on,
    // the cut below drops the colour too.
    if (c.ColorIndex != 0) {
        title += static_cast<char>(c.ColorIndex);
        title.resize(std::min(title.size(), TitleChars));
    }
    return title;
}

void DecodeTitle(std::string title, TSectionColumn& c) {
    c.Width = DefaultColumnWidth;
    const std::size_t lf = title.find(LineFeed);
    if (lf != std::string::npos) {
        const int32_t w = lf + 1 < title.size() ? static_cast<uint8_t>(title[lf + 1]) : 0;
        c.Width = (w < MinStoredWidth || w > MaxStoredWidth) ? DefaultColumnWidth : w;
        title.erase(lf, std::min<std::size_t>(2, title.size() - lf));
    }
    while (!title.empty() && title.back() == '\0') title.pop_back();
    c.ColorIndex = 0;
    if (!title.empty()) {
        // With the width pair removed, a colour code is the last character left; any other ending
        // belongs to the name and the colour stays 0.
        const auto last = static_cast<uint8_t>(title.back());
        if (last >= 1 && last <= 7) {
            c.ColorIndex = last;
            title.pop_back();
        }
    }
    c.Name = title;
}

// The text a string cell stands for: an index outside the pool is the empty string.
std::string StringCellText(Extended value) {
    const Extended r = RoundToWhole(value);
    // Indices count from 1, hence the - 1 below. The negated test also catches NaN, for which both
    // comparisons are false.
    if (!(r >= 1 && r <= static_cast<Extended>(StringPool.size()))) return {};
    return StringPool[static_cast<std::size_t>(r) - 1];
}

}  // namespace

void WriteTableSection(ByteWriter& out, const TTableSection& s) {
    const auto n = static_cast<int32_t>(s.Columns.size());
    const bool strings = std::any_of(s.Columns.begin(), s.Columns.end(), [](const TSectionColumn& c) { return c.IsString; });
    out.I16(static_cast<int16_t>(strings ? -n : n));
    if (n == 0) return;
    if (strings) out.ShortString("T" + VersionString, TagChars);
    const bool rowSettings = HasRowSettings(s);
    out.I16(static_cast<int16_t>(rowSettings ? -s.Rows : s.Rows));
    if (rowSettings) {
        for (const auto& r : s.RowSettings) out.Bytes(r.data(), r.size());
    }
    if (s.WindowKind == ParametricWindowKind) {
        for (int32_t i = 0; i < n; ++i) out.I16(i < static_cast<int32_t>(s.ParametricVars.size()) ? s.ParametricVars[static_cast<std::size_t>(i)] : 0);
    } else if (s.WindowKind == ArraysWindowKind) {
        out.I16(s.ArraysFirstRow);
    }
    const auto rows = static_cast<std::size_t>(std::max(s.Rows, 0));
    for (const TSectionColumn& c : s.Columns) {
        out.ShortString(EncodeTitle(c), TitleChars);
        // Short vectors are padded to the row count, because the reader finds the next field by
        // that count alone.
        for (std::size_t r = 0; r < rows; ++r) out.Ext(r < c.Values.size() ? c.Values[r] : BlankValue);
        for (std::size_t r = 0; r < rows; ++r) out.U8(r < c.Entered.size() ? c.Entered[r] : 0);
        if (s.WindowKind != ParametricWindowKind) {
            out.U8(c.Format.Kind);
            out.I16(c.Format.Digits);
        }
        // Outside the Parametric table the reader recognises a string column by Format.Kind alone,
        // so IsString and FormatString must agree here, or the reader loses its place in the data.
        if (c.IsString) {
            for (std::size_t r = 0; r < rows; ++r) {
                const std::string text = StringCellText(r < c.Values.size() ? c.Values[r] : BlankValue);
                const std::size_t length = std::min<std::size_t>(text.size(), 255);
                out.I32(static_cast<int32_t>(length + 1));
                out.ShortString(text, length);
            }
        }
    }
}

bool ReadTableSection(ByteReader& in, int32_t windowKind, double version, TTableSection& s,
                      const TStringVariableTest& isStringVariable) {
    s = TTableSection{};
    s.WindowKind = windowKind;
    int32_t n = in.I16();
    if (in.Failed()) return false;
    if (n == 0) return true;
    const bool strings = n < 0;
    n = std::abs(n);
    if (strings && !in.Skip(TagChars + 1)) return false;
    int32_t rows = in.I16();
    if (in.Failed()) return false;
    const bool rowSettings = rows < 0;
    rows = std::abs(rows);
    // The smallest size the counts need: titles, values, flags and formats.
    const std::size_t perColumn = TitleChars + 1 + 11 * static_cast<std::size_t>(rows) +
                                  (windowKind == ParametricWindowKind ? 0 : 3);
    // A Lookup table with 2 columns, 5 rows and row settings needs 20 bytes here plus 2 * (31 + 55
    // + 3) = 178, so at least 198 bytes must remain.
    const std::size_t header = (rowSettings ? 4 * static_cast<std::size_t>(rows) : 0) +
                               (windowKind == ParametricWindowKind ? 2 * static_cast<std::size_t>(n) : 0) +
                               (windowKind == ArraysWindowKind ? 2 : 0);
    // Checked before any vector is sized, so a wrong count fails here with Rows still 0 and no
    // columns.
    if (header + perColumn * static_cast<std::size_t>(n) > in.Remaining()) return false;
    s.Rows = rows;
    if (rowSettings) {
        s.RowSettings.resize(static_cast<std::size_t>(rows));
        for (auto& r : s.RowSettings) in.Bytes(r.data(), r.size());
    }
    if (windowKind == ParametricWindowKind) {
        s.ParametricVars.resize(static_cast<std::size_t>(n));
        for (auto& v : s.ParametricVars) v = in.I16();
    } else if (windowKind == ArraysWindowKind) {
        s.ArraysFirstRow = in.I16();
    }
    const bool oldBlanks = version < BlankValueChangeVersion;
    for (int32_t i = 0; i < n; ++i) {
        TSectionColumn c;
        DecodeTitle(in.ShortString(TitleChars), c);
        c.Values.resize(static_cast<std::size_t>(rows));
        for (Extended& v : c.Values) {
            v = in.Ext();
            // Done before the texts are read, because the empty-cell test there compares with
            // BlankValue.
            if (oldBlanks && v == OldBlankValue) v = BlankValue;
        }
        c.Entered.resize(static_cast<std::size_t>(rows));
        for (uint8_t& e : c.Entered) e = in.U8();
        if (windowKind != ParametricWindowKind) {
            c.Format.Kind = in.U8();
            c.Format.Digits = in.I16();
            c.IsString = c.Format.Kind == FormatString;
        } else if (isStringVariable) {
            c.IsString = isStringVariable(s.ParametricVars[static_cast<std::size_t>(i)]);
        }
        // A column cut short up to this point is dropped. One whose texts fail is kept, with the
        // rows from the bad one on still holding the numbers read.
        if (in.Failed()) return false;
        if (c.IsString && strings) {
            for (Extended& v : c.Values) {
                const int32_t length = in.I32();
                // A short string holds at most 255 characters: a longer count cannot be
                // a cell of this section.
                if (in.Failed() || length < 1 || length > 256 || static_cast<std::size_t>(length) > in.Remaining()) {
                    s.Columns.push_back(std::move(c));
                    return false;
                }
                std::string text(static_cast<std::size_t>(length), '\0');
                in.Bytes(text.data(), text.size());
                // The length byte may claim more than the cell holds: a count of 4 with length
                // byte 9 yields 3 characters.
                const std::size_t used = std::min<std::size_t>(static_cast<uint8_t>(text[0]), text.size() - 1);
                // An empty cell stays empty: only a cell that held a string takes
                // the text's place in the pool.
                if (v == BlankValue && used == 0) continue;
                v = PoolString(text.substr(1, used));
            }
        }
        s.Columns.push_back(std::move(c));
    }
    return !in.Failed();
}

// The tag takes 16 bytes, length byte included. ReadTableSection does not consume it, so a caller
// must step over it first.
std::vector<uint8_t> EncodeLookupTableFile(const TTableSection& section) {
    ByteWriter out;
    out.ShortString("W" + VersionString, TagChars);
    WriteTableSection(out, section);
    return out.Data();
}

void SplitColumnTitle(const std::string& title, std::string& name, std::string& units) {
    const std::size_t cr = title.find(CarriageReturn);
    if (cr == std::string::npos) {
        name = title;
        units.clear();
        return;
    }
    // Only the first carriage return splits. name must not be the same string as title, since
    // units is cut from title after name is assigned.
    name = title.substr(0, cr);
    units = title.substr(cr + 1);
}

}  // namespace qel
