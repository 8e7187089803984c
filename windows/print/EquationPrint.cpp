/*
 * Lays out equation text on an open print job, either with comment styles and wrapping or as plain
 * characters. The full print splits the text into lines for one LinePrinter, which collects
 * characters in a pending run and draws it when the style changes or the width runs out. Measuring
 * and drawing share one tab routine, so the wrapping agrees with what is drawn. Font and colour
 * are state of the job's device, so a run must be drawn before the next style is selected.
 */
#include "windows/print/EquationPrint.h"

#include <cmath>
#include <cstring>
#include "core/base/DrawingHelpers.h"
#include "core/settings/Settings.h"
#include "windows/print/PrintFonts.h"
#include "windows/print/PrintJob.h"

namespace qel {

namespace {

// Print styles: 1 normal text, 2 comments, 3 comments that begin with "!".
void SelectStyle(TPrintJob& job, int32_t style) {
    // Style 1 keeps the normal font in black; style 2 reads TextStyles[2] and CommentColors[0],
    // style 3 reads TextStyles[3] and CommentColors[1].
    platform::PrintFontDesc font = job.PrintFonts[pfNormal];
    uint32_t color = RGBBlack;
    if (style >= 2) {
        // Printed comment styles: 0 plain, 1 bold, 2 italic.
        const int16_t printed = Preferences.TextStyles[static_cast<std::size_t>(style)];
        font.Bold = printed == 1;
        font.Italic = printed == 2;
        if (Preferences.PrintInColor) color = ColorIndexToRGB(Preferences.CommentColors[static_cast<std::size_t>(style - 2)]);
    }
    job.PrintCanvas->SetFont(font);
    job.PrintCanvas->SetColor(color);
}

bool IsBreakCharacter(char c) { return c != '\0' && std::strchr("\t\r )*+,-/;=]^", c) != nullptr; }

// Draws (or only measures) a text whose tabs go to stops of tabWidth from the left
// margin, starting at x; returns the x after it.
int32_t TabbedText(TPrintJob& job, int32_t x, const std::string& text, int32_t tabWidth, bool draw) {
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t tab = std::min(text.find('\t', from), text.size());
        const std::string piece = text.substr(from, tab - from);
        if (!piece.empty()) {
            if (draw) job.PrintCanvas->DrawText(x, job.PrintLineY(), piece);
            x += job.PrintCanvas->TextWidth(piece);
        }
        if (tab == text.size()) break;
        // A tab moves to the next stop even when x is already on one: with the margin at 100 and
        // stops 40 apart, x 150 and x 140 both go to 180.
        const int32_t offset = x - job.PrintLeftMargin;
        x = job.PrintLeftMargin + (offset / tabWidth + 1) * tabWidth;
        from = tab + 1;
    }
    return x;
}

struct LinePrinter {
    TPrintJob& job;
    int32_t tabWidth = 1;
    int32_t usable = 0;
    int32_t indent = 0;
    int32_t advance = 0;

    // Measures from the place where the run would be drawn, since a tab's width depends on its x.
    int32_t Width(const std::string& pending) const {
        const int32_t start = job.PrintLeftMargin + indent + advance;
        return TabbedText(job, start, pending, tabWidth, false) - start;
    }
    void Put(const std::string& piece) {
        const int32_t start = job.PrintLeftMargin + indent + advance;
        advance += TabbedText(job, start, piece, tabWidth, true) - start;
    }
    // The two halves add up to the full continuation indent; advance restarts because the width
    // test counts from the left margin.
    void Continue() {
        job.AdvancePrintLines(1);
        indent = ContinuationIndent / 2;
        advance = ContinuationIndent / 2;
    }

    void Print(const std::string& line) {
        job.AdvancePrintLines(1);
        indent = 0;
        advance = 0;
        int32_t depth = 0;
        bool bang = false;
        std::string pending;
        for (std::size_t i = 0; i < line.size() && job.PrintAbortState < 2; ++i) {
            const char c = line[i];
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            const int32_t before = depth;
            if (c == '{') {
                ++depth;
                bang = next == '!';
            } else if (c == '}') {
                --depth;
            } else if (c == '"') {
                // A quote opens a comment at depth 0 and closes one at depth 1; deeper inside
                // nested braces it changes nothing.
                if (depth == 1) depth = 0;
                else if (depth == 0) depth = 1, bang = next == '!';
            }
            if (depth < 0) depth = 0;
            if (before == 0 && depth > 0) {
                // A comment opens: the normal text before it goes out first.
                Put(pending);
                pending.clear();
                SelectStyle(job, bang ? 3 : 2);
            }
            pending += c;
            if (before > 0 && depth == 0) {
                Put(pending);
                pending.clear();
                SelectStyle(job, 1);
                continue;
            }
            // The last break character starts the new line: if "alpha+beta" is too wide, "alpha"
            // is drawn and "+beta" carries over. Without one, only the current character moves on.
            // The cut is at least 1, so each continuation line follows some drawn text.
            if (indent + advance + Width(pending) > usable && pending.size() > 1) {
                std::size_t cut = pending.size() - 1;  // before the current character
                for (std::size_t k = pending.size() - 1; k > 0; --k)
                    if (IsBreakCharacter(pending[k])) {
                        cut = k;
                        break;
                    }
                Put(pending.substr(0, cut));
                pending.erase(0, cut);
                Continue();
            }
        }
        Put(pending);
        SelectStyle(job, 1);
    }
};

}  // namespace

void PrintEquationText(TPrintJob& job, const std::string& text) {
    if (!job.PrintCanvas) return;
    SelectStyle(job, 1);
    LinePrinter printer{job};
    // Measured after the normal style is selected, because the width depends on the device's font.
    // The minimum of 1 keeps TabbedText from dividing by zero.
    printer.tabWidth = std::max<int32_t>(1, static_cast<int32_t>(std::lround(job.PrintCanvas->TextWidth("F") * 3.2)));
    printer.usable = job.PrintPageWidth - job.PrintLeftMargin - job.PrintRightMargin;
    std::size_t from = 0;
    // The abort poll is asked before each text line; within a line the printer only looks at
    // PrintAbortState, which a page break can raise.
    while (from < text.size() && !job.PrintStopped()) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        from = end + 1;
        if (line.empty()) {
            job.AdvancePrintLines(1);
            job.PrintCanvas->DrawText(job.PrintLeftMargin, job.PrintLineY(), " ");
            continue;
        }
        if (line.size() > PrintedLineLimit) line.resize(PrintedLineLimit);
        printer.Print(line);
    }
}

void PrintEquationSelection(TPrintJob& job, const std::string& selection) {
    if (!job.PrintCanvas) return;
    job.AdvancePrintLines(1);
    job.SelectPrintFont(pfNormal);
    job.PrintCanvas->SetColor(RGBBlack);
    int32_t x = job.PrintLeftMargin;
    for (char c : selection) {
        if (job.PrintAbortState >= 2) break;
        if (c == '\n') continue;
        if (c == '\r') {
            job.AdvancePrintLines(1);
            x = job.PrintLeftMargin;
            continue;
        }
        // With a left margin of 100 on a page 1000 wide, wrapping begins once x passes 800, and
        // only at one of these characters. A space is dropped at the break; another character
        // starts the new line.
        if (x + 2 * job.PrintLeftMargin > job.PrintPageWidth && std::strchr(" +-/*({", c) != nullptr) {
            job.AdvancePrintLines(1);
            x = job.PrintLeftMargin;
            if (c == ' ') continue;
        }
        const std::string piece = c == '\t' ? std::string(5, ' ') : std::string(1, c);
        job.PrintCanvas->DrawText(x, job.PrintLineY(), piece);
        x += job.PrintCanvas->TextWidth(piece);
    }
}

}  // namespace qel
