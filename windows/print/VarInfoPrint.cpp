#include "windows/print/VarInfoPrint.h"

#include <algorithm>
#include "core/errors/ErrorState.h"
#include "core/errors/MessageIds.h"
#include "core/model/ModelStore.h"
#include "windows/VariableInfo.h"
#include "windows/print/PrintEngine.h"
#include "windows/print/PrintText.h"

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

void PrintVariableInfoRows(const VariableInfo& info) {
    std::size_t longest = 9;
    for (int32_t r = 0; r < info.RowCount(); ++r) longest = std::max(longest, info.CellText(r, vcName).size());
    const int32_t n = 20 + static_cast<int32_t>(longest);
    // Character columns of the guess, lower, upper, display and units.
    const int32_t columns[] = {n, n + 18, n + 36, n + 54, n + 64};
    auto x = [](int32_t column) { return PrintLeftMargin + column * PrintCharWidth; };
    SelectPrintFont(pfNormal);
    const int32_t titles[] = {MsgGuessTitle, MsgLowerTitle, MsgUpperTitle, MsgDisplayTitle, MsgUnitsTitle};
    PrintCanvas->DrawText(PrintLeftMargin, PrintLineY(), LoadMessageText(MsgVariableTitle));
    for (int k = 0; k < 5; ++k) PrintCanvas->DrawText(x(columns[k]), PrintLineY(), LoadMessageText(titles[k]));
    const int32_t ruleY = PrintLineY() + PrintTextHeight + 1;
    PrintCanvas->DrawLine(PrintLeftMargin, ruleY, PrintPageWidth - PrintRightMargin, ruleY);
    AdvancePrintLines(1);
    for (int32_t r = 0; r < info.RowCount() && PrintAbortState < 2 && !PrintStopped(); ++r) {
        PrintCanvas->DrawText(PrintLeftMargin, PrintLineY(), info.CellText(r, vcName));
        PrintCanvas->DrawText(x(columns[0]), PrintLineY(), info.CellText(r, vcGuess));
        for (int32_t column : {int32_t(vcLower), int32_t(vcUpper)}) {
            SelectPrintFont(info.CellItalic(r, column) ? pfItalic : pfNormal);
            PrintCanvas->DrawText(x(columns[column - vcGuess]), PrintLineY(), info.CellText(r, column));
        }
        SelectPrintFont(pfNormal);
        PrintCanvas->DrawText(x(columns[3]), PrintLineY(), DisplayText(info, r));
        PrintCanvas->DrawText(x(columns[4]), PrintLineY(), info.CellText(r, vcUnits));
        AdvancePrintLines(1);
    }
}

}  // namespace qel
