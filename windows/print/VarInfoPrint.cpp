/*
 * Prints the variable table: a title line with a rule under it, then one line for each row. The
 * column positions are worked out once from the longest name, so titles and cells share them. Each
 * line is drawn at the job's current position, and the job is then advanced by one. The job must
 * already be open with a canvas, which is used here without a check.
 */
#include "windows/print/VarInfoPrint.h"

#include <algorithm>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "windows/VariableInfo.h"
#include "windows/print/PrintFonts.h"
#include "windows/print/PrintJob.h"

namespace qel {

namespace {

// The display column: the kind letter, its digits for E and F (two blanks for the
// others), then the style letter.
std::string DisplayText(const VariableInfo& info, int32_t row) {
    const std::string kind = info.CellText(row, vcKind);
    std::string text = kind + (kind == "E" || kind == "F" ? info.CellText(row, vcDigits) : "  ");
    if (const std::string style = info.CellText(row, vcStyle); !style.empty()) text += " " + style;
    return text;
}

}  // namespace

void PrintVariableInfoRows(TPrintJob& job, const VariableInfo& info) {
    // Names shorter than 9 characters don't pull the columns further left. With a longest name of
    // 14, n is 34 and the columns start at 34, 52, 70, 88 and 98.
    std::size_t longest = 9;
    for (int32_t r = 0; r < info.RowCount(); ++r) longest = std::max(longest, info.CellText(r, vcName).size());
    const int32_t n = 20 + static_cast<int32_t>(longest);
    // Character columns of the guess, lower, upper, display and units.
    const int32_t columns[] = {n, n + 18, n + 36, n + 54, n + 64};
    auto x = [&job](int32_t column) { return job.PrintLeftMargin + column * job.PrintCharWidth; };
    job.SelectPrintFont(pfNormal);
    const int32_t titles[] = {MsgGuessTitle, MsgLowerTitle, MsgUpperTitle, MsgDisplayTitle, MsgUnitsTitle};
    job.PrintCanvas->DrawText(job.PrintLeftMargin, job.PrintLineY(), LoadMessageText(MsgVariableTitle));
    for (int k = 0; k < 5; ++k) job.PrintCanvas->DrawText(x(columns[k]), job.PrintLineY(), LoadMessageText(titles[k]));
    const int32_t ruleY = job.PrintLineY() + job.PrintTextHeight + 1;
    job.PrintCanvas->DrawLine(job.PrintLeftMargin, ruleY, job.PrintPageWidth - job.PrintRightMargin, ruleY);
    job.AdvancePrintLines(1);
    // The stop is looked at before each row, so a row once begun is printed whole. An empty table
    // leaves just the titles and the rule.
    for (int32_t r = 0; r < info.RowCount() && job.PrintAbortState < 2 && !job.PrintStopped(); ++r) {
        job.PrintCanvas->DrawText(job.PrintLeftMargin, job.PrintLineY(), info.CellText(r, vcName));
        job.PrintCanvas->DrawText(x(columns[0]), job.PrintLineY(), info.CellText(r, vcGuess));
        // Both bounds choose their own font, italic or normal. Subtracting vcGuess gives the index
        // into columns, which relies on guess, lower and upper being consecutive values in that
        // order.
        for (int32_t column : {int32_t(vcLower), int32_t(vcUpper)}) {
            job.SelectPrintFont(info.CellItalic(r, column) ? pfItalic : pfNormal);
            job.PrintCanvas->DrawText(x(columns[column - vcGuess]), job.PrintLineY(), info.CellText(r, column));
        }
        // The upper bound may have left italics selected, which would carry over to the display
        // text, the units and the next row's name.
        job.SelectPrintFont(pfNormal);
        job.PrintCanvas->DrawText(x(columns[3]), job.PrintLineY(), DisplayText(info, r));
        job.PrintCanvas->DrawText(x(columns[4]), job.PrintLineY(), info.CellText(r, vcUnits));
        job.AdvancePrintLines(1);
    }
}

}  // namespace qel
