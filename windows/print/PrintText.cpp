#include "windows/print/PrintText.h"

#include <cmath>
#include "core/base/DrawingHelpers.h"
#include "core/base/ProgramHooks.h"
#include "core/settings/Settings.h"
#include "platform/Platform.h"
#include "windows/SolutionContent.h"
#include "windows/print/PrintEngine.h"

namespace qel {

std::function<bool()>& PrintAbortPoll = SharedPrintJob().PrintAbortPoll;

namespace {

const bool abortPollRegistered = [] {
    RegisterPlainHookSlot("PrintAbortPoll", PrintAbortPoll);
    return true;
}();

}  // namespace

void SelectPrintFont(int32_t index) { SharedPrintJob().SelectPrintFont(index); }

bool PrintUsesColor() { return Preferences.PrintInColor != 0 && !platform::Keys().IsKeyDown(platform::Key::Shift); }

uint32_t PrintKindColor(int32_t kind, bool useColor) {
    if (!useColor) return RGBBlack;
    switch (kind) {
        case tkRedText: return 0xFF0000;
        case tkBlueText: return 0x0000FF;
        case tkGreenText: return 0x008000;
        default: return RGBBlack;
    }
}

int32_t PrintKindText(int32_t x, const std::string& text, int32_t kind, bool useColor, uint32_t overrideRgb) {
    if (!PrintCanvas) return 0;
    if (kind == tkSymbolText) {
        // Only the partial sign is a Symbol character; the names stay in the normal font.
        int32_t width = 0;
        for (std::size_t from = 0; from < text.size();) {
            const bool sign = text[from] == '\xB6';
            std::size_t to = from + 1;
            while (to < text.size() && (text[to] == '\xB6') == sign) ++to;
            SelectPrintFont(sign ? pfSymbol : pfNormal);
            PrintCanvas->SetColor(PrintKindColor(kind, useColor));
            const std::string piece = text.substr(from, to - from);
            PrintCanvas->DrawText(x + width, PrintLineY(), piece);
            width += PrintCanvas->TextWidth(piece);
            from = to;
        }
        SelectPrintFont(pfNormal);
        return width;
    }
    SelectPrintFont(kind == tkBoldText ? pfBold : pfNormal);
    PrintCanvas->SetColor(overrideRgb != 0 && useColor ? overrideRgb : PrintKindColor(kind, useColor));
    PrintCanvas->DrawText(x, PrintLineY(), text);
    const int32_t width = PrintCanvas->TextWidth(text);
    SelectPrintFont(pfNormal);
    PrintCanvas->SetColor(RGBBlack);
    return width;
}

int32_t PrintScaled(int32_t screenPixels) { return SharedPrintJob().PrintScaled(screenPixels); }

int32_t PrintScriptRuns(int32_t x, const std::vector<TScriptRun>& runs, int32_t kind, bool useColor, int32_t loweredBy,
                        uint32_t overrideRgb) {
    if (!PrintCanvas) return 0;
    int32_t width = 0;
    for (const TScriptRun& run : runs) {
        if (run.Level == TScriptLevel::Base) {
            width += PrintKindText(x + width, run.Text, kind, useColor, overrideRgb);
            continue;
        }
        const int32_t shift = run.Level == TScriptLevel::Raised ? -PrintScaled(2) : loweredBy;
        SelectPrintFont(pfSmall);
        PrintCanvas->SetColor(overrideRgb != 0 && useColor ? overrideRgb : PrintKindColor(kind, useColor));
        PrintCanvas->DrawText(x + width, PrintLineY() + shift, run.Text);
        width += PrintCanvas->TextWidth(run.Text);
        SelectPrintFont(pfNormal);
        PrintCanvas->SetColor(RGBBlack);
    }
    return width;
}

int32_t PrintNameRuns(int32_t x, const TNameLayout& name, int32_t kind, bool useColor, int32_t loweredBy,
                      uint32_t overrideRgb) {
    if (!PrintCanvas) return 0;
    const uint32_t rgb = overrideRgb != 0 && useColor ? overrideRgb : PrintKindColor(kind, useColor);
    int32_t width = 0, baseWidth = 0;
    for (std::size_t k = 0; k < name.Runs.size(); ++k) {
        const TNameRun& run = name.Runs[k];
        int32_t font = kind == tkBoldText ? pfBold : pfNormal;
        if (run.Symbol) font = run.Small ? pfSmallSymbol : pfSymbol;
        else if (run.Small) font = pfSmall;
        SelectPrintFont(font);
        PrintCanvas->SetColor(rgb);
        const int32_t shift = run.Level == TNameLevel::Lowered ? loweredBy : run.Level == TNameLevel::Raised ? -loweredBy : 0;
        PrintCanvas->DrawText(x + width, PrintLineY() + shift, run.Text);
        width += PrintCanvas->TextWidth(run.Text);
        if (k == 0) baseWidth = width;
    }
    if (name.Accent != TNameAccent::None && baseWidth > 0) {
        const int32_t top = PrintLineY() - PrintScaled(1), mid = x + baseWidth / 2, d = PrintScaled(3);
        if (name.Accent == TNameAccent::Bar) PrintCanvas->DrawLine(x, top, x + baseWidth - 1, top);
        if (name.Accent == TNameAccent::Hat) {
            PrintCanvas->DrawLine(mid - d, top + d, mid, top);
            PrintCanvas->DrawLine(mid, top, mid + d, top + d);
        }
        if (name.Accent == TNameAccent::Dot) PrintCanvas->DrawLine(mid - 1, top, mid + 1, top);
    }
    SelectPrintFont(pfNormal);
    PrintCanvas->SetColor(RGBBlack);
    return width;
}

bool PrintStopped() { return SharedPrintJob().PrintStopped(); }

}  // namespace qel
