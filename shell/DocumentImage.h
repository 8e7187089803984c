// The binary document (.QEL) as bytes and back: every section in its fixed order,
// field by field, and the reader's conversions for documents of older versions.
// No model globals are touched here; DocumentFile fills and applies the image.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "core/model/ModelRecords.h"
#include "core/model/TableSection.h"
#include "core/settings/Settings.h"
#include "diagram/model/DiagramModel.h"
#include "plots/model/PlotSectionCodec.h"
#include "solver/MinMaxSettings.h"
#include "solver/UncertaintySettings.h"

namespace qel {

inline constexpr std::size_t VersionTagChars = 15;
inline constexpr std::size_t WindowLayoutRecordSize = 19;
inline constexpr int32_t LayoutWindowKinds = 18;

// One window of the layout section.
struct TWindowLayoutRecord {
    std::array<int16_t, 4> Rect{20, 20, 40, 40};  // left, top, right, bottom
    uint8_t Shown = 0;
    int32_t Extra1 = 0;
    int32_t Extra2 = 0;
    int16_t Options = 0;
    bool operator==(const TWindowLayoutRecord&) const = default;
};

// Kinds 1 to 8 with no window open: the Equations window, which is always there,
// counts as shown.
std::vector<TWindowLayoutRecord> DefaultWindowLayout();

// The three table sections of a document, each of its window kind, all empty.
std::array<TTableSection, 3> EmptyDocumentTables();

// The uncertainty fields of one variable kept by the document.
struct TUncertaintyEntry {
    int32_t Index = 0;
    Extended Uncertainty = BlankValue;
    int16_t MeasuredOrder = 0;
    int16_t Word2 = 0;
    uint8_t Relative = 0;
    uint8_t Flag = 0;
};

// The results of Uncertainty Propagation Table: the column of the calculated variable
// (its place in the Parametric table, 1 the first; 0 when it was deleted since) and
// the uncertainty of each run from run 1 on (BlankValue where a run has none).
struct TRunUncertainties {
    int32_t Column = 0;
    std::vector<Extended> Values;
};

struct TDocumentModule {
    TModuleRecord Head;                      // only the stored head is meaningful
    std::vector<TVariableRecord> Variables;  // 0-based: variable 1 first
};

// What one document holds, as far as this program keeps it.
struct TDocumentImage {
    // Header.
    bool ComplexMode = false;
    bool Landscape = false;
    char DecimalChar = '.';
    std::string Version;                     // the version text without marks
    std::string Text;                        // the equation text (CR LF lines)
    TUnitSettings Units;
    TStopCriteria Stop;
    TVarDefaultsTable Defaults{};
    std::vector<TVariableRecord> Variables;  // main program, 0-based
    // The Parametric, Lookup and Arrays tables in that order; a table with no
    // columns is not open.
    std::array<TTableSection, 3> Tables = EmptyDocumentTables();
    // The plot windows that hold plot lines, and what reading them left to say.
    TPlotSectionImage Plots;
    TMinMaxSettings MinMax;
    // The diagram with its windows, items and pictures; the child windows' pictures
    // live in files beside the document, named by DiagramPictureFiles (by window).
    diagram::TDiagramModel Diagram;
    std::vector<std::string> DiagramPictureFiles;
    // Kinds 1 to 8 always; plot windows are written only with plot lines.
    std::vector<TWindowLayoutRecord> Layout = DefaultWindowLayout();
    int16_t ActiveKind = 1;                  // negative: maximised
    std::vector<TDocumentModule> Modules;
    bool HasUncertainty = true;
    TUncertaintySettings Uncertainty;
    std::vector<TUncertaintyEntry> UncertaintyEntries;
    std::vector<std::string> CustomColours;
    // The document's preferences (set with OK in the Preferences dialog), after the
    // custom colours; documents written before they were kept have none.
    bool HasPreferences = false;
    TPreferences Preferences;
    // The uncertainty of each run of the Parametric table found by Uncertainty
    // Propagation Table, after the preferences; none when the table holds no results.
    TRunUncertainties RunUncertainties;
};

// How the reader takes the header: the document's version as a number and whether
// its letter was known (documents older than the letter get old-layout conversions).
struct TDocumentVersion {
    double Number = 0;
    bool LetterKnown = false;
};

// The version text as a number plus 0.0001 (so a file of version v counts as v);
// 0 when the text does not read.
double VersionTextNumber(const std::string& text);

// The 16-byte tag text: letter, version, decimal mark, landscape mark.
std::string DocumentTagText(const TDocumentImage& image);

// The whole file.
std::vector<uint8_t> EncodeDocument(const TDocumentImage& image);

// The outcome of decoding. Message 0: read whole. Otherwise the message id (with
// its parameters) that stops the reading; nothing of the image is to be used then.
struct TDocumentReadResult {
    int32_t Message = 0;
    std::array<std::string, 3> Params{};
    TDocumentVersion Version;
    bool NewerVersion = false;               // message 561 is due (reading went on)
    // An uncertainty entry named no variable: that section and the ones after it
    // were not read; the rest of the document stands.
    bool UncertaintyIndexBad = false;
    // The diagram was damaged: what it was (message 1170); the diagram read up to
    // there stands, the sections after it were not read.
    std::string DiagramDamage;
};

// Reads a binary document. programVersion: the running program's version number
// (VersionTextNumber of its version text). skipModules: Ctrl held while opening, the
// module, uncertainty and colour sections are not read.
TDocumentReadResult DecodeDocument(const std::vector<uint8_t>& bytes, TDocumentImage& image,
                                   double programVersion, bool skipModules = false);

// The equation text as documents and libraries hold it: int32 length + 1, the
// characters and a zero byte; the reader stops the text at its first zero byte.
void EncodeEquationText(ByteWriter& w, const std::string& text);
// False when the length does not fit the bytes left.
bool DecodeEquationText(ByteReader& r, std::string& text);

// The module section alone (also the tail of binary libraries).
void EncodeModuleSection(ByteWriter& w, const std::vector<TDocumentModule>& modules);
// False with result.Message set when a count does not fit.
bool DecodeModuleSection(ByteReader& r, std::vector<TDocumentModule>& modules,
                         const TDocumentVersion& version, TDocumentReadResult& result);

}  // namespace qel
