/*
 * Prints the solution and the residuals by laying each out in character columns and walking the
 * result line by line. Both routines index the laid-out pieces by line number, then let PrintLines
 * advance the job and call back for what stands on each line. Columns become pixels through
 * ColumnX, while pieces that follow each other directly are placed by their measured widths. The
 * choice of colours is made once at the start of a print and holds to its end.
 */
#include "windows/print/ReportPrint.h"

#include <algorithm>
#include <map>
#include "core/base/DrawingHelpers.h"
#include "core/settings/Settings.h"
#include "windows/DisplayCode.h"
#include "windows/ResidualsReport.h"
#include "windows/SolutionContent.h"
#include "windows/print/PrintFonts.h"
#include "windows/print/PrintJob.h"
#include "windows/print/PrintText.h"

namespace qel {

namespace {

int32_t ColumnX(const TPrintJob& job, int32_t column) { return job.PrintLeftMargin + column * job.PrintCharWidth; }

// Walks the content's lines in order, advancing the job's line between them; draw
// prints what stands on one line. Stops when the user stops the print.
template <typename Draw>
void PrintLines(TPrintJob& job, int32_t firstLine, int32_t lastLine, Draw draw) {
    // Starting one line before the content makes the first advance 1, like the later ones. The job
    // therefore moves before each draw, and a line with nothing on it still takes its space on the
    // page.
    int32_t at = firstLine - 1;  // the content starts on a line of its own
    for (int32_t line = firstLine; line <= lastLine; ++line) {
        if (job.PrintStopped()) return;
        job.AdvancePrintLines(line - at);
        at = line;
        draw(line);
    }
}

// Rounds up to whole columns: with characters 20 pixels wide, 100 pixels need 5 columns and 101
// need 6. The character width must not be 0.
int32_t CharsWide(const TPrintJob& job, int32_t pixels) { return (pixels + job.PrintCharWidth - 1) / job.PrintCharWidth; }

}  // namespace

void PrintSolution(TPrintJob& job) {
    if (!job.PrintCanvas) return;
    const bool color = PrintUsesColor();
    // Only whole columns count: a page 4800 pixels wide with margins of 300 and characters of 50
    // holds 84.
    const int32_t width = (job.PrintPageWidth - job.PrintLeftMargin - job.PrintRightMargin) / job.PrintCharWidth;
    // The layout counts in columns, so the callback measures a text in bold and rounds up. It puts
    // the normal font back, as the layout may call it at any point.
    const TSolutionLayout layout = LayoutSolution(width, false, 0, [&job](const std::string& text) {
        job.SelectPrintFont(pfBold);
        const int32_t w = CharsWide(job, job.PrintCanvas->TextWidth(text));
        job.SelectPrintFont(pfNormal);
        return w;
    });
    // Several texts or items can share a line, hence multimaps; those of one line keep the
    // layout's order. They hold pointers into layout, which must stay unchanged until the print is
    // done.
    std::multimap<int32_t, const TSolutionText*> texts;
    std::multimap<int32_t, const TSolutionItem*> items;
    // Lowered to the smallest line in use, so blank lines before the content are not printed.
    int32_t first = layout.LastLine;
    for (const TSolutionText& t : layout.Texts) texts.emplace(t.Line, &t), first = std::min(first, t.Line);
    for (const TSolutionItem& i : layout.Items) items.emplace(i.Line, &i), first = std::min(first, i.Line);
    PrintLines(job, first, layout.LastLine, [&](int32_t line) {
        for (auto [a, b] = texts.equal_range(line); a != b; ++a)
            PrintKindText(job, ColumnX(job, a->second->Column), a->second->Text, a->second->Kind, color);
        for (auto [a, b] = items.equal_range(line); a != b; ++a) {
            const TSolutionItem& item = *a->second;
            const TDisplayCodeParts parts = UnpackDisplayCode(item.Code);
            const int32_t kind = parts.Style == dsBold ? tkBoldText : tkNormalText;
            // 0 tells the print helpers to use the colour of the kind.
            const uint32_t rgb = parts.TextColor > 0 ? DisplayTextColor(parts.TextColor) : 0;
            int32_t x = ColumnX(job, item.Column);
            // With subscripts shown, as on the screen: Greek letters, the parts of a name
            // after "_" a third of a line lower, in units what follows "^" raised and "_"
            // lowered.
            x += PrintNameRuns(job, x, NameDisplayRuns(item.Name, TElementIndex::AsWritten), kind, color, job.PrintLineHeight / 3, rgb);
            x += PrintKindText(job, x, item.Value, kind, color, rgb);
            // The units start at the first whole column at or after the end of the value. With a
            // left margin of 300 and characters of 50, a value ending at 1010 puts them at 1050,
            // and one ending at 1000 leaves them at 1000.
            const int32_t unitsX = ColumnX(job, CharsWide(job, x - job.PrintLeftMargin));
            int32_t right = unitsX;
            if (!item.Units.empty())
                right += Preferences.ShowSubscripts ? PrintScriptRuns(job, unitsX, UnitsRuns(item.Units), tkBlueText, color, job.PrintScaled(6))
                                                    : PrintKindText(job, unitsX, item.Units, tkBlueText, color);
            // The underline and the box reach 3 pixels beyond the item on both sides. Without
            // units, right is still the column where they would have started.
            const int32_t left = ColumnX(job, item.Column) - 3;
            const int32_t bottom = job.PrintLineY() + job.PrintLineHeight - 2;
            if (parts.Style == dsUnderlined) job.PrintCanvas->DrawLine(left, bottom - 2, right + 3, bottom - 2);
            if (parts.Style == dsBoxed) {
                const int32_t top = job.PrintLineY() - 2;
                job.PrintCanvas->DrawLine(left, top, right + 3, top);
                job.PrintCanvas->DrawLine(right + 3, top, right + 3, bottom);
                job.PrintCanvas->DrawLine(right + 3, bottom, left, bottom);
                job.PrintCanvas->DrawLine(left, bottom, left, top);
            }
        }
    });
}

void PrintResiduals(TPrintJob& job) {
    if (!job.PrintCanvas) return;
    const bool color = PrintUsesColor();
    const TResidualReport report = BuildResidualReport(0);
    // Holds pointers into report, which has to outlive the walk. Should two entries have the same
    // line number, the first is kept.
    std::map<int32_t, const TResidualLine*> lines;
    for (const TResidualLine& l : report.Lines) lines.emplace(l.Line, &l);
    // The walk starts at the first key, which an empty map doesn't have.
    if (lines.empty()) return;
    PrintLines(job, lines.begin()->first, report.LastLine, [&](int32_t line) {
        const auto found = lines.find(line);
        // A line number without an entry prints nothing, but PrintLines has already moved down for
        // it, so the gap stays.
        if (found == lines.end()) return;
        for (const TResidualPiece& piece : found->second->Pieces) {
            if (piece.Kind != 0) {
                PrintKindText(job, ColumnX(job, piece.Column), piece.Text, piece.Kind, color);
                continue;
            }
            // An equation text: code 1 toggles bold, code 3 red.
            int32_t x = ColumnX(job, piece.Column);
            // Bold travels as the kind and red as the override, so a run can be both. Without
            // colours a red run comes out black.
            for (const TMarkedRun& run : SplitResidualMarks(piece.Text))
                x += PrintKindText(job, x, run.Text, run.Bold ? tkBoldText : tkNormalText, color, run.Red ? 0xFF0000 : 0);
        }
    });
}

}  // namespace qel
