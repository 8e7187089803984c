#include "windows/print/ReportPrint.h"

#include <algorithm>
#include <map>
#include "core/base/DrawingHelpers.h"
#include "core/settings/Settings.h"
#include "windows/DisplayCode.h"
#include "windows/ResidualsReport.h"
#include "windows/SolutionContent.h"
#include "windows/print/PrintEngine.h"
#include "windows/print/PrintText.h"

namespace qel {

namespace {

int32_t ColumnX(int32_t column) { return PrintLeftMargin + column * PrintCharWidth; }

// Walks the content's lines in order, advancing the job's line between them; draw
// prints what stands on one line. Stops when the user stops the print.
template <typename Draw>
void PrintLines(int32_t firstLine, int32_t lastLine, Draw draw) {
    int32_t at = firstLine - 1;  // the content starts on a line of its own
    for (int32_t line = firstLine; line <= lastLine; ++line) {
        if (PrintStopped()) return;
        AdvancePrintLines(line - at);
        at = line;
        draw(line);
    }
}

int32_t CharsWide(int32_t pixels) { return (pixels + PrintCharWidth - 1) / PrintCharWidth; }

}  // namespace

void PrintSolution() {
    if (!PrintCanvas) return;
    const bool color = PrintUsesColor();
    const int32_t width = (PrintPageWidth - PrintLeftMargin - PrintRightMargin) / PrintCharWidth;
    const TSolutionLayout layout = LayoutSolution(width, false, 0, [](const std::string& text) {
        SelectPrintFont(pfBold);
        const int32_t w = CharsWide(PrintCanvas->TextWidth(text));
        SelectPrintFont(pfNormal);
        return w;
    });
    std::multimap<int32_t, const TSolutionText*> texts;
    std::multimap<int32_t, const TSolutionItem*> items;
    int32_t first = layout.LastLine;
    for (const TSolutionText& t : layout.Texts) texts.emplace(t.Line, &t), first = std::min(first, t.Line);
    for (const TSolutionItem& i : layout.Items) items.emplace(i.Line, &i), first = std::min(first, i.Line);
    PrintLines(first, layout.LastLine, [&](int32_t line) {
        for (auto [a, b] = texts.equal_range(line); a != b; ++a)
            PrintKindText(ColumnX(a->second->Column), a->second->Text, a->second->Kind, color);
        for (auto [a, b] = items.equal_range(line); a != b; ++a) {
            const TSolutionItem& item = *a->second;
            const TDisplayCodeParts parts = UnpackDisplayCode(item.Code);
            const int32_t kind = parts.Style == dsBold ? tkBoldText : tkNormalText;
            const uint32_t rgb = parts.TextColor > 0 ? DisplayTextColor(parts.TextColor) : 0;
            int32_t x = ColumnX(item.Column);
            // With subscripts shown, as on the screen: Greek letters, the parts of a name
            // after "_" a third of a line lower, in units what follows "^" raised and "_"
            // lowered.
            x += PrintNameRuns(x, NameDisplayRuns(item.Name, TElementIndex::AsWritten), kind, color, PrintLineHeight / 3, rgb);
            x += PrintKindText(x, item.Value, kind, color, rgb);
            const int32_t unitsX = ColumnX(CharsWide(x - PrintLeftMargin));
            int32_t right = unitsX;
            if (!item.Units.empty())
                right += Preferences.ShowSubscripts ? PrintScriptRuns(unitsX, UnitsRuns(item.Units), tkBlueText, color, PrintScaled(6))
                                                    : PrintKindText(unitsX, item.Units, tkBlueText, color);
            const int32_t left = ColumnX(item.Column) - 3;
            const int32_t bottom = PrintLineY() + PrintLineHeight - 2;
            if (parts.Style == dsUnderlined) PrintCanvas->DrawLine(left, bottom - 2, right + 3, bottom - 2);
            if (parts.Style == dsBoxed) {
                const int32_t top = PrintLineY() - 2;
                PrintCanvas->DrawLine(left, top, right + 3, top);
                PrintCanvas->DrawLine(right + 3, top, right + 3, bottom);
                PrintCanvas->DrawLine(right + 3, bottom, left, bottom);
                PrintCanvas->DrawLine(left, bottom, left, top);
            }
        }
    });
}

void PrintResiduals() {
    if (!PrintCanvas) return;
    const bool color = PrintUsesColor();
    const TResidualReport report = BuildResidualReport(0);
    std::map<int32_t, const TResidualLine*> lines;
    for (const TResidualLine& l : report.Lines) lines.emplace(l.Line, &l);
    if (lines.empty()) return;
    PrintLines(lines.begin()->first, report.LastLine, [&](int32_t line) {
        const auto found = lines.find(line);
        if (found == lines.end()) return;
        for (const TResidualPiece& piece : found->second->Pieces) {
            if (piece.Kind != 0) {
                PrintKindText(ColumnX(piece.Column), piece.Text, piece.Kind, color);
                continue;
            }
            // An equation text: code 1 toggles bold, code 3 red.
            int32_t x = ColumnX(piece.Column);
            for (const TMarkedRun& run : SplitResidualMarks(piece.Text))
                x += PrintKindText(x, run.Text, run.Bold ? tkBoldText : tkNormalText, color, run.Red ? 0xFF0000 : 0);
        }
    });
}

}  // namespace qel
