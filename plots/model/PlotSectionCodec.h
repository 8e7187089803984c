// The plot section of documents: for each plot window that holds plot lines, its
// lines with their values (a Parametric line with error bars followed by its
// error-bar record), its texts with the title record after them, its drawing objects
// and its settings block; and the reader's conversions for older documents. The
// window number is not stored: the k-th block goes to window k.
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "plots/model/PlotWindowModel.h"

namespace qel {

// One window's block as read or about to be written.
struct TPlotWindowImage {
    int32_t Window = 1;                     // the window it is read into (1 to 10)
    std::vector<TPlotCurve> Curves;
    std::vector<TPlotTextItem> Texts;       // without the title record
    bool HasTitle = false;
    std::string Caption;                    // the title record's text
    std::vector<TDrawObject> Objects;
    TPlotSettings Settings;
    bool Dispose = false;                   // read, but the window is to be emptied
};

// A message the reading leaves for the user: its id and its first two parameters.
struct TPlotSectionNotice {
    int32_t Message = 0;
    std::array<std::string, 2> Params{};
};

struct TPlotSectionImage {
    std::vector<TPlotWindowImage> Windows;
    std::vector<TPlotSectionNotice> Notices;
};

// How the document that holds the section was written.
struct TPlotSectionVersion {
    double Number = 0;
    bool LetterKnown = true;
    // The name of the document's variable with this index (1-based), for documents
    // whose lines did not store their axis names yet; empty when there is none.
    std::function<std::string(int32_t)> VariableName;
};

void EncodePlotSection(ByteWriter& w, const TPlotSectionImage& section);

// Reads the section. False when a count or a length does not fit the bytes left (the
// document is then not to be used); the messages of old or extra windows are notices,
// not failures.
bool DecodePlotSection(ByteReader& r, const TPlotSectionVersion& version, TPlotSectionImage& section);

// The windows that hold plot lines, in number order.
TPlotSectionImage CapturePlotSection();
// Empties each window named by the section and fills it; a window marked Dispose is
// left empty. The last window filled becomes CurrentPlotWindow.
void ApplyPlotSection(const TPlotSectionImage& section);

}  // namespace qel
