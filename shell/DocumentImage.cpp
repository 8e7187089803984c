/*
 * Turns a document image into the bytes of a binary document and back. Encoding writes the
 * sections straight through in one fixed order; decoding takes them in the same order through a
 * single reader whose position carries from section to section, so a section read at the wrong
 * length would shift everything behind it. The header has to come first, because its version
 * number and letter decide which sections exist and which old values are converted. Variables come
 * before the tables, plots and uncertainty entries, which refer to them by number. A step that
 * returns false has already put its message into the shared result.
 */
#include "shell/DocumentImage.h"

#include <algorithm>
#include <cmath>
#include "core/errors/ErrorState.h"
#include "core/model/ModelRecordCodec.h"
#include "core/text/DisplayNames.h"
#include "diagram/model/DiagramSectionCodec.h"

namespace qel {

namespace {

// Version thresholds of the layout (the document's version is compared with them).
constexpr double V3_2 = 3.2, V3_34 = 3.34, V3_51 = 3.51, V3_9 = 3.9;
constexpr double V4_3231 = 4.3231;
constexpr double V4_42 = 4.42, V4_43 = 4.43, V4_6 = 4.6, V4_617 = 4.617, V4_72 = 4.72;
constexpr double V5_042 = 5.042, V5_146 = 5.146, V5_155 = 5.155;
// Bounds that meant "none" before infinite values had their own form.
constexpr Extended OldInfinity = 9E98L;
constexpr std::size_t OldVariableRecordSize = 118;
constexpr std::size_t MaxShortString = 255;
// An extended value as stored.
constexpr std::size_t ExtendedSize = 10;

// True for a name ending in $ or containing $[, as an element of a string array does: A$ and A$[2]
// count, A[2] does not. The test for an empty name must come first, since back() needs a
// character.
bool IsStringVariableName(const std::string& name) {
    return (!name.empty() && name.back() == '$') || name.find("$[") != std::string::npos;
}

// Four int16, one byte, two int32 and one int16 make 8 + 1 + 8 + 2 = 19 bytes, which must stay
// equal to WindowLayoutRecordSize and match DecodeLayoutRecord field for field.
void EncodeLayoutRecord(ByteWriter& w, const TWindowLayoutRecord& l) {
    for (int16_t v : l.Rect) w.I16(v);
    w.U8(l.Shown);
    w.I32(l.Extra1);
    w.I32(l.Extra2);
    w.I16(l.Options);
}

// Does not test the bytes left itself; WindowLayout checks the space for all records before the
// first call.
TWindowLayoutRecord DecodeLayoutRecord(ByteReader& r) {
    TWindowLayoutRecord l;
    for (int16_t& v : l.Rect) v = r.I16();
    l.Shown = r.U8();
    l.Extra1 = r.I32();
    l.Extra2 = r.I32();
    l.Options = r.I16();
    return l;
}

// The count is stored in 16 bits, and VariableSection refuses one above MaxVariables, so a longer
// list would not read back. Each record is changed on a copy, which leaves the image as it was.
void EncodeVariableSection(ByteWriter& w, const std::vector<TVariableRecord>& vars) {
    w.I16(static_cast<int16_t>(vars.size()));
    for (const TVariableRecord& v : vars) {
        TVariableRecord stored = v;
        // Units that are still being settled are not the variable's own yet.
        if (v.UnitsPending) stored.Units.clear();
        // VariableSection sets the block number to 0 as well, so a stored value would not survive
        // reading.
        stored.BlockNumber = 0;
        // The array position is recomputed after every read; a fixed value keeps a
        // save of an opened document identical to the file it came from.
        stored.ArrayIndex = ArrayIndexUnknown;
        EncodeVariableRecord(w, stored);
    }
}

// Reads the sections of one document. Every count and length is checked against
// what its field can hold and against the bytes left before anything is taken.
class DocumentDecoder {
public:
    // Keeps references only: the reader, image and result must outlive the decoder.
    DocumentDecoder(ByteReader& r, TDocumentImage& image, TDocumentReadResult& result)
        : r_(r), image_(image), result_(result) {}

    // Takes the marks off the tag from the outside in, the reverse of how DocumentTagText adds
    // them. C5.155,L loses the C (complex mode), then the L (landscape), then the comma (decimal
    // mark), which leaves 5.155. Without a known letter no marks are looked for and the image
    // keeps its defaults.
    bool Header(double programVersion) {
        // Room for the tag with its length byte and for the int32 length of the equation text that
        // follows.
        if (r_.Remaining() < VersionTagChars + 1 + 4) return Truncated();
        std::string tag = r_.ShortString(VersionTagChars);
        TDocumentVersion& v = result_.Version;
        const char letter = tag.empty() ? '\0' : tag[0];
        if (letter == 'W' || letter == 'X' || letter == 'C') {
            v.LetterKnown = true;
            image_.ComplexMode = letter == 'C';
            tag.erase(0, 1);
            image_.Landscape = !tag.empty() && tag.back() == 'L';
            if (image_.Landscape) tag.pop_back();
            if (!tag.empty() && tag.back() == ',') {
                image_.DecimalChar = ',';
                tag.pop_back();
            }
        }
        image_.Version = tag;
        v.Number = VersionTextNumber(tag);
        // Both numbers carry the same small addition from VersionTextNumber, so a document of the
        // running version does not count as newer. A newer one is only noted and reading goes on.
        result_.NewerVersion = v.Number > programVersion;
        return true;
    }

    bool Text() {
        std::string text;
        if (!DecodeEquationText(r_, text)) return Truncated();
        // Documents without a known letter may end lines with a lone CR, while the image holds CR
        // LF lines.
        if (!result_.Version.LetterKnown) text = AddLineFeeds(text);
        image_.Text = text;
        return true;
    }

    // Reads everything after the text. It returns true not only at the end of the file but also
    // where reading stops early with a usable image: after a damaged diagram, with skipModules, or
    // after a bad uncertainty index.
    bool Body(bool skipModules) {
        const double ver = result_.Version.Number;
        // These three sections have fixed sizes, so one check covers them all.
        if (r_.Remaining() < UnitSettingsSize + StopCriteriaSize + VarDefaultsTableSize) return Truncated();
        image_.Units = DecodeUnitSettings(r_);
        image_.Stop = DecodeStopCriteria(r_);
        image_.Defaults = DecodeVarDefaultsTable(r_);
        for (TVarDefaults& d : image_.Defaults) {
            if (ver < V4_3231) d.Format.Kind = 3;
            if (ver < V4_72) FixOldBounds(d.Lower, d.Upper);
        }
        // Must come before the tables and plots, which check their variable numbers against this
        // list or look up names in it.
        if (!VariableSection(image_.Variables)) return false;
        if (!Table(0) || !Table(1)) return false;
        if (ver >= V3_2 && !Table(2)) return false;
        if (!PlotSection()) return false;
        if (r_.Remaining() < MinMaxSettingsSize) return Truncated();
        image_.MinMax = DecodeMinMaxSettings(r_);
        if (!WindowLayout()) return false;
        if (ver >= V3_51) {
            const int diagram = DiagramSections();
            if (diagram < 0) return false;
            // The end of a damaged diagram is unknown, so no later section can be located. No
            // message is set, and the image stands with what was read.
            if (diagram == 0) return true;
        }
        // The image starts with this true; it becomes true again only when UncertaintySection
        // reads the settings, so older documents and skipModules leave it false.
        image_.HasUncertainty = false;
        // Later sections can be reached only by reading through the modules, so this also leaves
        // out the preferences and the run uncertainties.
        if (skipModules) return true;
        if (ver >= V4_6 && !DecodeModuleSection(r_, image_.Modules, result_.Version, result_)) return false;
        if (ver >= V4_617 && !UncertaintySection()) return false;
        // After a bad uncertainty entry the position in the file is lost.
        if (stopped_) return true;
        if (ver >= V5_042 && !CustomColours()) return false;
        // Called for every version that gets this far: whether these sections exist is told by the
        // bytes left, not by the version number.
        return LaterSections();
    }

    // The sections kept since the colours, each an int32 length and that many bytes,
    // in their fixed order: the preferences, then the run uncertainties. A document
    // written before a section was kept ends before it; one that ends inside a
    // section, or whose length is not the section's, is damaged like any cut file.
    // Bytes after them were written by a later program and are passed over.
    bool LaterSections() {
        if (r_.Remaining() == 0) return true;
        // The size is tested first, so the length is read only when the whole section is there. It
        // must match exactly, as the fields are read at fixed places.
        if (r_.Remaining() < 4 + PreferencesSize || r_.I32() != static_cast<int32_t>(PreferencesSize))
            return Truncated();
        image_.Preferences = DecodePreferences(r_);
        image_.HasPreferences = true;
        if (r_.Remaining() == 0) return true;
        return RunUncertainties();
    }

    // int32 length, int32 the column, then one extended value per run from run 1 on;
    // every value an uncertainty (not below 0) or BlankValue, for a run of the table.
    bool RunUncertainties() {
        const int32_t length = r_.I32();
        // The lower limit is tested before the cast, because a negative length would turn into a
        // huge unsigned number. Three runs give length 34: 4 for the column and 3 times 10 for the
        // values.
        if (r_.Failed() || length < 4 || static_cast<std::size_t>(length - 4) % ExtendedSize != 0 ||
            static_cast<std::size_t>(length) > r_.Remaining())
            return Truncated();
        const TTableSection& table = image_.Tables[0];
        const int32_t column = r_.I32();
        const auto count = static_cast<std::size_t>(length - 4) / ExtendedSize;
        // Column 0 is allowed and stands for a deleted column. A negative row count is taken as 0
        // before the cast, so it cannot let a large count through.
        if (column < 0 || static_cast<std::size_t>(column) > table.Columns.size() ||
            count > static_cast<std::size_t>(std::max(table.Rows, 0)))
            return Truncated();
        TRunUncertainties& runs = image_.RunUncertainties;
        runs.Column = column;
        runs.Values.clear();
        for (std::size_t i = 0; i < count; ++i) {
            const Extended u = r_.Ext();
            // BlankValue is let through before the range test. Infinite values, NaN and negative
            // numbers are refused.
            if (u != BlankValue && !(std::isfinite(u) && u >= 0)) return Truncated();
            runs.Values.push_back(u);
        }
        return true;
    }

    // Reads an int16 count and that many records into out. DecodeModuleSection calls it too, so a
    // conversion added here also applies to the variables of modules.
    bool VariableSection(std::vector<TVariableRecord>& out) {
        const double ver = result_.Version.Number;
        const int16_t n = r_.I16();
        if (r_.Failed()) return Truncated();
        // A count outside the limits gets its own message with the number in it, not the one for a
        // file that ends early.
        if (n < 0 || n > MaxVariables) {
            result_.Message = ErrTooManyVariablesInFile;
            result_.Params[0] = std::to_string(n);
            return false;
        }
        const std::size_t size = ver < V3_2 ? OldVariableRecordSize : VariableRecordSize;
        // Checked for all records at once, before memory is reserved or a record is read.
        if (static_cast<std::size_t>(n) * size > r_.Remaining()) return Truncated();
        out.clear();
        out.reserve(static_cast<std::size_t>(n));
        for (int16_t i = 0; i < n; ++i) {
            std::vector<uint8_t> raw(VariableRecordSize, 0);
            // An old record fills only the first 118 bytes of the zeroed buffer, so fields beyond
            // them decode from zeros and one record decoder serves both sizes.
            r_.Bytes(raw.data(), size);
            ByteReader one(raw);
            TVariableRecord v;
            DecodeVariableRecord(one, v);
            if (ver < V3_34) v.Listed = 1;
            // These refer to variables of the same section, numbered from 1. Any other number
            // becomes 0: with 10 variables, a reference to 12 is dropped.
            for (int16_t* ref : {&v.GuessVar, &v.LowerVar, &v.UpperVar})
                if (*ref < 1 || *ref > n) *ref = 0;
            if (ver < V4_72) FixOldBounds(v.Lower, v.Upper);
            // The name decides, whatever the record says. Table depends on IsString being set here
            // when it asks which columns hold strings.
            if (IsStringVariableName(v.Name)) {
                v.Value = 1;
                v.Guess = 1;
                v.Format.Kind = FormatString;
                v.IsString = 1;
            }
            v.BlockNumber = 0;
            v.ArrayIndex = ArrayIndexUnknown;
            out.push_back(std::move(v));
        }
        return true;
    }

    // Sets the message and returns false, so a caller can write return Truncated(). It also serves
    // for values that cannot be right, such as a column number beyond the table.
    bool Truncated() {
        result_.Message = ErrUnexpectedReadError;
        result_.Params[0] = LoadMessageText(MsgFileEndsEarly);
        return false;
    }

private:
    // Puts an LF after each CR that has none, including one at the very end. CR LF pairs stay as
    // they are, so text that already has them passes unchanged.
    static std::string AddLineFeeds(const std::string& text) {
        std::string out;
        out.reserve(text.size() + text.size() / 16);
        for (std::size_t i = 0; i < text.size(); ++i) {
            out += text[i];
            if (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n')) out += '\n';
        }
        return out;
    }

    // Only an upper bound at or above 9E98 and a lower bound at or below -9E98 become infinite; an
    // upper bound of 1E99 does, one of 1E50 stays.
    static void FixOldBounds(Extended& lower, Extended& upper) {
        if (upper >= OldInfinity) upper = InfiniteValue;
        if (lower <= -OldInfinity) lower = -InfiniteValue;
    }


    // A table section; a Parametric column must name a variable of the document.
    bool Table(std::size_t slot) {
        // The kind belongs to the slot, not to the file; it is set again after the read so that
        // the section keeps it whatever the reader left there.
        const int32_t kind = image_.Tables[slot].WindowKind;
        const std::vector<TVariableRecord>& vars = image_.Variables;
        // Checks the range itself, because it is called during the read, before the column
        // variables are tested below.
        auto isString = [&vars](int32_t var) {
            return var >= 1 && static_cast<std::size_t>(var) <= vars.size() && vars[static_cast<std::size_t>(var) - 1].IsString;
        };
        TTableSection& section = image_.Tables[slot];
        if (!ReadTableSection(r_, kind, result_.Version.Number, section, isString)) return Truncated();
        section.WindowKind = kind;
        for (int16_t var : section.ParametricVars)
            if (var < 1 || static_cast<std::size_t>(var) > vars.size()) return Truncated();
        return true;
    }

    bool PlotSection() {
        TPlotSectionVersion version;
        version.Number = result_.Version.Number;
        version.LetterKnown = result_.Version.LetterKnown;
        const std::vector<TVariableRecord>& vars = image_.Variables;
        // Plot lines name variables by number from 1; a number outside the list gives an empty
        // name.
        version.VariableName = [&vars](int32_t index) {
            return index >= 1 && static_cast<std::size_t>(index) <= vars.size() ? vars[static_cast<std::size_t>(index) - 1].Name
                                                                                  : std::string();
        };
        // A failed read goes on to Truncated, which sets the message and makes the result false.
        return DecodePlotSection(r_, version, image_.Plots) || Truncated();
    }

    // The diagram's sections: 1 read whole; 0 damaged, what was read of it stands and,
    // since nothing after it can be found, the reading ends there; -1 the file ends
    // inside it, and like any file cut short the document is not read.
    int DiagramSections() {
        const double ver = result_.Version.Number;
        diagram::TDiagramReadContext context;
        context.Version = ver;
        const char decimal = image_.DecimalChar;
        // FileDecimalChar is shared by the whole program, so it is set to the document's own mark
        // just for the conversion and then put back.
        context.ConvertDirective = [decimal](std::string& names) {
            const char saved = FileDecimalChar;
            FileDecimalChar = decimal;
            ConvertSeparators(names);
            FileDecimalChar = saved;
        };
        diagram::TDiagramReadResult read = diagram::DecodeDiagramSection(r_, image_.Diagram, context);
        // Each of the three parts starts where the one before ended, so the next is tried only
        // while all before it were whole.
        bool whole = read.Damage.empty();
        if (whole && ver >= V4_42) whole = diagram::DecodeDropDownStrings(r_, image_.Diagram, context, read);
        if (whole && ver >= V4_43) whole = diagram::DecodeDiagramObjects(r_, image_.Diagram, context, read);
        image_.DiagramPictureFiles = read.PictureFiles;
        if (whole) return 1;
        if (read.Truncated) {
            Truncated();
            return -1;
        }
        result_.DiagramDamage = read.Damage;
        // Body returns before its own reset of this flag when the diagram is damaged, so it has to
        // be cleared here.
        image_.HasUncertainty = false;
        return 0;
    }

    bool WindowLayout() {
        const double ver = result_.Version.Number;
        int32_t count = 0;
        // Before version 3.9 the number of records was not stored but fixed by the version: 18
        // before 3.2, then 9.
        if (ver < V3_2) count = 18;
        else if (ver < V3_9) count = 9;
        else {
            count = r_.I16();
            if (r_.Failed() || count < 0) return Truncated();
        }
        if (static_cast<std::size_t>(count) * WindowLayoutRecordSize > r_.Remaining()) return Truncated();
        // Starts from the eight defaults, so kinds the file has no record for keep theirs.
        std::vector<TWindowLayoutRecord> records = DefaultWindowLayout();
        for (int32_t i = 1; i <= count; ++i) {
            // Decoded even when the record is then dropped, since the active kind is read right
            // after the last one.
            TWindowLayoutRecord l = DecodeLayoutRecord(r_);
            // Kinds 9 to 18 are the plot windows: whether each was shown is kept.
            if (i > LayoutWindowKinds) continue;
            if (i > 8) {
                // Plot window records come in rising order, so the list grows by one each time:
                // record 9 makes it nine long.
                records.resize(static_cast<std::size_t>(i), TWindowLayoutRecord{});
                records[static_cast<std::size_t>(i - 1)] = l;
                continue;
            }
            if (i == 4 && ver < V5_155) {
                // Older documents held this value of kind 4 in Options. The unsigned cast keeps it
                // positive: a stored -1 becomes 65535.
                l.Extra1 = static_cast<uint16_t>(l.Options);
                l.Options = 0;
            }
            // Stored positions of kinds 1 to 8 are replaced by one fixed rectangle in documents
            // without a known letter.
            if (!result_.Version.LetterKnown) l.Rect = {20, 20, 370, 270};
            records[static_cast<std::size_t>(i - 1)] = l;
        }
        image_.Layout = records;
        // A negative number means maximised: -4 opens kind 4 maximised. A kind that may not open
        // first falls back to 1, and the maximised mark is dropped with it.
        int16_t active = r_.I16();
        if (r_.Failed()) return Truncated();
        const bool maximised = active < 0;
        int16_t kind = static_cast<int16_t>(std::abs(active));
        // The result windows and the Arrays table never open first; a plot window does.
        if (kind > LayoutWindowKinds || kind == 0 || kind == 2 || kind == 3 || kind == 5 || kind == 8) {
            kind = 1;
            image_.ActiveKind = 1;
        } else {
            image_.ActiveKind = maximised ? static_cast<int16_t>(-kind) : kind;
        }
        // The Formatted Equations window never opens by itself; the Equations window always does.
        image_.Layout[4].Shown = 0;
        // Both indexes exist whatever the file held, since the list starts with eight records and
        // only grows.
        image_.Layout[0].Shown = 1;
        return true;
    }

    bool UncertaintySection() {
        const double ver = result_.Version.Number;
        if (r_.Remaining() < 4 + UncertaintySettingsSize + 4) return Truncated();
        // Read only to move past it; no decision depends on its value.
        r_.I32();
        image_.Uncertainty = DecodeUncertaintySettings(r_);
        image_.HasUncertainty = true;
        (void)V5_146;
        (void)ver;
        const int32_t count = r_.I32();
        // 20 bytes an entry, which must match the fields read below and written by EncodeDocument;
        // 100 entries need 2000 bytes.
        constexpr std::size_t EntrySize = 4 + 10 + 2 + 2 + 1 + 1;
        if (count < 0 || count > MaxVariables || static_cast<std::size_t>(count) * EntrySize > r_.Remaining())
            return Truncated();
        const int32_t n = static_cast<int32_t>(image_.Variables.size());
        image_.UncertaintyEntries.clear();
        for (int32_t i = 0; i < count; ++i) {
            TUncertaintyEntry e;
            e.Index = r_.I32();
            if (e.Index < 1 || e.Index > n) {
                // Returns true so that the document is still accepted, while stopped_ makes Body
                // end before the colours. Entries read before this one stay in the list.
                result_.UncertaintyIndexBad = true;
                stopped_ = true;
                return true;
            }
            e.Uncertainty = r_.Ext();
            e.MeasuredOrder = r_.I16();
            e.Word2 = r_.I16();
            e.Relative = r_.U8();
            e.Flag = r_.U8();
            image_.UncertaintyEntries.push_back(e);
        }
        if (r_.Remaining() < 4) return Truncated();
        r_.I32();
        return true;
    }

    bool CustomColours() {
        const int32_t count = r_.I32();
        // Five bytes is the least a colour can take: its int32 length and the length byte of the
        // string.
        if (r_.Failed() || count < 0 || static_cast<std::size_t>(count) * 5 > r_.Remaining()) return Truncated();
        if (count == 0) return true;
        image_.CustomColours.clear();
        for (int32_t i = 0; i < count; ++i) {
            const int32_t len = r_.I32();
            // The length includes the string's own length byte, hence 1 to 256; a colour of 7
            // characters has length 8.
            if (r_.Failed() || len < 1 || len > static_cast<int32_t>(MaxShortString + 1) ||
                static_cast<std::size_t>(len) > r_.Remaining())
                return Truncated();
            std::string raw(static_cast<std::size_t>(len), '\0');
            r_.Bytes(raw.data(), raw.size());
            // The smaller of the two lengths counts, so a length byte of 20 in an 8-byte entry
            // still gives 7 characters.
            const std::size_t chars = std::min<std::size_t>(static_cast<uint8_t>(raw[0]), raw.size() - 1);
            image_.CustomColours.push_back(raw.substr(1, chars));
        }
        return true;
    }

    ByteReader& r_;
    // Set when the rest cannot be located although the document stands; Body tests it before going
    // on to the colours.
    bool stopped_ = false;
    TDocumentImage& image_;
    TDocumentReadResult& result_;
};

}  // namespace

// The stored length counts the closing zero byte: ABC is written as 4, the three characters and a
// zero.
void EncodeEquationText(ByteWriter& w, const std::string& text) {
    w.I32(static_cast<int32_t>(text.size() + 1));
    w.Bytes(text.data(), text.size());
    w.U8(0);
}

bool DecodeEquationText(ByteReader& r, std::string& text) {
    const int32_t length = r.I32();
    if (r.Failed() || length < 0 || static_cast<std::size_t>(length) > r.Remaining()) return false;
    text.assign(static_cast<std::size_t>(length), '\0');
    if (length > 0) r.Bytes(text.data(), text.size());
    // Removes the closing zero and whatever follows the first zero. The reader has moved over the
    // full stored length all the same, so the next section is found.
    if (const std::size_t zero = text.find('\0'); zero != std::string::npos) text.resize(zero);
    return true;
}

// The order of the slots is the order of the table sections in the file, and Table takes each
// section's kind from here.
std::array<TTableSection, 3> EmptyDocumentTables() {
    std::array<TTableSection, 3> tables;
    tables[0].WindowKind = ParametricWindowKind;
    tables[1].WindowKind = LookupWindowKind;
    tables[2].WindowKind = ArraysWindowKind;
    return tables;
}

std::vector<TWindowLayoutRecord> DefaultWindowLayout() {
    std::vector<TWindowLayoutRecord> layout(8);
    layout[0].Shown = 1;
    return layout;
}

// Builds the number digit by digit. Any character but digits, blanks and a first point or comma
// gives 0, and 0 lies below every threshold, so such a document is read as the oldest layout.
double VersionTextNumber(const std::string& text) {
    // Version texts always use "." whatever the locale.
    double value = 0, scale = 0;
    bool digits = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits = true;
            // A scale of 0 means no point has been met. For 4.42 the value goes 4, 4.4, 4.42 while
            // the scale falls from 0.1 to 0.001.
            if (scale == 0) value = value * 10 + (c - '0');
            else { value += (c - '0') * scale; scale /= 10; }
        } else if ((c == '.' || c == ',') && scale == 0) {
            scale = 0.1;
        } else if (c != ' ') {
            return 0;
        }
    }
    // The addition lifts 4.42 to 4.4201, so rounding in the sum above cannot leave it just under
    // its own threshold.
    return digits ? value + 0.0001 : 0;
}

std::string DocumentTagText(const TDocumentImage& image) {
    std::string tag = std::string(1, image.ComplexMode ? 'C' : 'X') + image.Version;
    // Cut to the field's 15 characters after each part is added, so a very long version text would
    // push the marks out.
    tag = tag.substr(0, VersionTagChars);
    if (image.DecimalChar != '.') tag = (tag + image.DecimalChar).substr(0, VersionTagChars);
    if (image.Landscape) tag = (tag + 'L').substr(0, VersionTagChars);
    return tag;
}

void EncodeModuleSection(ByteWriter& w, const std::vector<TDocumentModule>& modules) {
    w.I16(static_cast<int16_t>(modules.size()));
    for (const TDocumentModule& m : modules) {
        EncodeModuleHeader(w, m.Head);
        EncodeVariableSection(w, m.Variables);
    }
}

// Borrows a DocumentDecoder for its variable reading, with a scratch image it does not use and a
// result of its own that carries only the version. The reader is the caller's, so its position
// moves on past the section.
bool DecodeModuleSection(ByteReader& r, std::vector<TDocumentModule>& modules, const TDocumentVersion& version,
                         TDocumentReadResult& result) {
    TDocumentImage scratch;
    TDocumentReadResult partResult;
    partResult.Version = version;
    DocumentDecoder d(r, scratch, partResult);
    const int16_t count = r.I16();
    modules.clear();
    // A module takes at least its header and a two-byte variable count. When the count cannot fit,
    // the message set here keeps the loop from starting.
    if (r.Failed() || count < 0 || static_cast<std::size_t>(count) * (ModuleHeaderSize + 2) > r.Remaining())
        d.Truncated();
    for (int16_t i = 0; i < count && partResult.Message == 0; ++i) {
        TDocumentModule m;
        if (!DecodeModuleHeader(r, m.Head)) {
            d.Truncated();
            break;
        }
        // The variable section is read by the same rules as the main program's.
        if (!d.VariableSection(m.Variables)) break;
        modules.push_back(std::move(m));
    }
    if (partResult.Message == 0) return true;
    // Only the message and its parameters go back, so the version and flags already in the
    // caller's result are kept.
    result.Message = partResult.Message;
    result.Params = partResult.Params;
    return false;
}

// Writes all sections up to the colours whatever image.Version says, while the reader chooses
// sections by that version; the version must therefore be recent enough to pass every threshold,
// or the bytes will not read back.
std::vector<uint8_t> EncodeDocument(const TDocumentImage& image) {
    ByteWriter w;
    w.ShortString(DocumentTagText(image), VersionTagChars);
    EncodeEquationText(w, image.Text);
    EncodeUnitSettings(w, image.Units);
    EncodeStopCriteria(w, image.Stop);
    EncodeVarDefaultsTable(w, image.Defaults);
    EncodeVariableSection(w, image.Variables);
    for (const TTableSection& table : image.Tables) WriteTableSection(w, table);
    EncodePlotSection(w, image.Plots);
    EncodeMinMaxSettings(w, image.MinMax);
    w.I16(static_cast<int16_t>(image.Layout.size()));
    for (const TWindowLayoutRecord& l : image.Layout) EncodeLayoutRecord(w, l);
    w.I16(image.ActiveKind);
    const std::vector<std::string>& files = image.DiagramPictureFiles;
    // The diagram asks for a picture file by window number; a window without an entry gets an
    // empty name.
    diagram::EncodeDiagramSections(w, image.Diagram, [&files](int32_t window) {
        return window >= 0 && static_cast<std::size_t>(window) < files.size() ? files[static_cast<std::size_t>(window)]
                                                                               : std::string();
    });
    EncodeModuleSection(w, image.Modules);
    // Fills the int32 that UncertaintySection passes over before the settings; the zero after the
    // entries does the same at its end.
    w.I32(30);
    EncodeUncertaintySettings(w, image.Uncertainty);
    w.I32(static_cast<int32_t>(image.UncertaintyEntries.size()));
    for (const TUncertaintyEntry& e : image.UncertaintyEntries) {
        w.I32(e.Index);
        w.Ext(e.Uncertainty);
        w.I16(e.MeasuredOrder);
        w.I16(e.Word2);
        w.U8(e.Relative);
        w.U8(e.Flag);
    }
    w.I32(0);
    w.I32(static_cast<int32_t>(image.CustomColours.size()));
    for (const std::string& c : image.CustomColours) {
        // The length byte cannot hold more than 255. A colour of 300 characters is cut to 255 and
        // stored with length 256, the most CustomColours accepts.
        const std::string cut = c.substr(0, MaxShortString);
        w.I32(static_cast<int32_t>(cut.size() + 1));
        w.U8(static_cast<uint8_t>(cut.size()));
        w.Bytes(cut.data(), cut.size());
    }
    // The run uncertainties come only after the preferences, which every save writes.
    if (image.HasPreferences) {
        w.I32(static_cast<int32_t>(PreferencesSize));
        EncodePreferences(w, image.Preferences);
        const TRunUncertainties& runs = image.RunUncertainties;
        // With no results nothing is written, and the reader takes the end of the file after the
        // preferences as having none.
        if (!runs.Values.empty()) {
            w.I32(static_cast<int32_t>(4 + ExtendedSize * runs.Values.size()));
            w.I32(runs.Column);
            for (const Extended u : runs.Values) w.Ext(u);
        }
    }
    return w.Data();
}

TDocumentReadResult DecodeDocument(const std::vector<uint8_t>& bytes, TDocumentImage& image, double programVersion,
                                   bool skipModules) {
    TDocumentReadResult result;
    // Clears whatever the caller's image held, so values from an earlier document cannot remain
    // where this one has no section.
    image = TDocumentImage{};
    image.CustomColours.clear();
    ByteReader r(bytes);
    DocumentDecoder d(r, image, result);
    // Each step runs only if the one before succeeded. Body's return value is not needed, as a
    // failure has already set the message in result.
    if (d.Header(programVersion) && d.Text()) d.Body(skipModules);
    return result;
}

}  // namespace qel
