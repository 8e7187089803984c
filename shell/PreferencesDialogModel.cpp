/*
 * Carries the preferences between the global Preferences record and the entries of the Preferences
 * dialog, holding values to the lists and ranges the dialog offers. Entries turns the record into
 * what the controls show; Ok writes the controls back and applies what follows from them, such as
 * fonts, angle unit and folders; Store runs Ok and then saves the result as the defaults.
 * PreferencesWithinDialog applies the same kind of limits to a whole record without a dialog.
 * Since the record is global, Ok changes the running program at once.
 */
#include "shell/PreferencesDialogModel.h"

#include <algorithm>
#include <cmath>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/model/ModelStore.h"
#include "core/settings/DefaultsFile.h"
#include "core/settings/ScreenFonts.h"
#include "core/settings/SettingsChangeScope.h"
#include "core/text/TextNumbers.h"
#include "core/text/TextTrim.h"
#include "shell/MainWindowState.h"
#include "solver/external/RefFluidProcedure.h"

namespace qel {

namespace {

// Bits that combine: bold italic is 3, the highest style value accepted below.
constexpr int16_t FontStyleBold = 1, FontStyleItalic = 2;

// A list position, kept within the list.
int16_t Index(int32_t position, std::size_t count) {
    // The list must not be empty: a count of 0 would put the upper bound at -1, below the lower
    // one, which std::clamp does not allow. With 5 items, -2 gives 0 and 9 gives 4. Clamping comes
    // before the narrowing cast, so a large position cannot wrap round.
    return static_cast<int16_t>(std::clamp<int32_t>(position, 0, static_cast<int32_t>(count) - 1));
}

uint8_t Flag(bool on) { return on ? 1 : 0; }

// The screen's inch in pixels of a plot, in centimetres for SI.
Extended PixelsPerUnit(int32_t pixelsPerInch) {
    // Multiplying a size in the user's unit by this gives pixels, dividing does the reverse. If
    // perInch is 127, SI works with 50 pixels to the centimetre.
    const Extended perInch = pixelsPerInch * PlotInchShare;
    return IsEnglishUnits() ? perInch : perInch / 2.54L;
}

// The colours of the colour lists.
constexpr std::size_t ColorCount = 16;

// Brings a flag to the 0 or 1 that Ok writes. CompileSettings compares such bytes for equality, so
// a stored 2 would look like a change after OK and cause a needless compile.
uint8_t Switch(uint8_t v) { return v != 0 ? 1 : 0; }

}  // namespace

// Works on its own copy, so the caller's record stays as it was. Nothing is refused: a value out
// of range is moved to one the dialog can show.
TPreferences PreferencesWithinDialog(TPreferences p) {
    for (uint8_t* flag : {&p.ColoredText, &p.UniformVariableCase, &p.AllowEqualInFunctions, &p.HideSolutionAfterChange,
                          &p.UseArraysWindow, &p.ShowRoutineValues, &p.TableSumRow, &p.ShowSubscripts, &p.ShowWarnings,
                          &p.WordWrap, &p.ShowLineBreaks, &p.PlotBorderThick, &p.PrintInColor, &p.HideSpeedbar,
                          &p.ComplexMode, &p.ImaginaryJ, &p.CopyPlotsInColor})
        *flag = Switch(*flag);
    p.FunctionNameCase = static_cast<uint8_t>(Index(p.FunctionNameCase, NameCaseItems.size()));
    p.KeywordCase = static_cast<uint8_t>(Index(p.KeywordCase, NameCaseItems.size()));
    p.ScreenFont = Index(p.ScreenFont, ScreenFontItems.size());
    p.ScreenFontSize = Index(p.ScreenFontSize, ScreenSizeItems.size());
    p.PrintFont = Index(p.PrintFont, PrintFontItems.size());
    p.PrintFontSize = Index(p.PrintFontSize, PrintSizeItems.size());
    p.PrintLineSpacing = Index(p.PrintLineSpacing, LineSpacingItems.size());
    // The dialog only knows on and off, so a stored 3 becomes 8, the same count Ok writes.
    p.RecentFileCount = p.RecentFileCount > 0 ? int16_t{8} : int16_t{0};
    for (std::size_t k = 0; k < 2; ++k)
        p.PlotSize[k] = static_cast<int16_t>(std::clamp<int32_t>(p.PlotSize[k], PlotSizeLow, PlotSizeHigh));
    // Covers every text element, while the dialog itself shows element 1 and writes elements 1 to
    // 3.
    for (std::size_t k = 0; k < p.PlotTextSizes.size(); ++k) {
        p.PlotTextSizes[k] = static_cast<int16_t>(std::clamp<int32_t>(p.PlotTextSizes[k], AxisSizeLow, AxisSizeHigh));
        p.PlotTextFonts[k] = Index(p.PlotTextFonts[k], PlotFontItems.size());
        // Clamped, not masked: a stored 5 becomes 3, bold italic, and not 1.
        p.PlotTextStyles[k] = static_cast<int16_t>(std::clamp<int32_t>(p.PlotTextStyles[k], 0, FontStyleBold | FontStyleItalic));
        p.PlotTextColors[k] = Index(p.PlotTextColors[k], ColorCount);
    }
    p.PlotBorderColor = Index(p.PlotBorderColor, ColorCount);
    p.PlotGridColor = Index(p.PlotGridColor, ColorCount);
    // Only the sign counts: zero or more means gridlines are on, below zero means off. A stored 4
    // becomes 0.
    p.PlotGridlines = p.PlotGridlines >= 0 ? int16_t{0} : int16_t{-1};
    for (int16_t& tick : p.TickSizes) tick = static_cast<int16_t>(std::clamp<int32_t>(tick, TickSizeLow, TickSizeHigh));
    p.CommentColors = {Index(p.CommentColors[0], ColorCount), Index(p.CommentColors[1], ColorCount)};
    // Comments on screen, printed comments, table colours and table styles.
    p.TextStyles[0] = Index(p.TextStyles[0], CommentStyleItems.size());
    p.TextStyles[1] = Index(p.TextStyles[1], CommentStyleItems.size());
    p.TextStyles[2] = Index(p.TextStyles[2], PrintStyleItems.size());
    p.TextStyles[3] = Index(p.TextStyles[3], PrintStyleItems.size());
    p.TextStyles[4] = Index(p.TextStyles[4], ColorCount);
    p.TextStyles[5] = Index(p.TextStyles[5], ColorCount);
    p.TextStyles[6] = Index(p.TextStyles[6], TableStyleItems.size());
    p.TextStyles[7] = Index(p.TextStyles[7], TableStyleItems.size());
    for (int16_t& style : p.PrintTableStyles) style = Index(style, PrintStyleItems.size());
    p.BitmapResolution = Index(p.BitmapResolution, ResolutionItems.size());
    // An interval out of range turns auto-save off instead of moving to the nearest limit. Ok
    // differs: there an entry above MinutesHigh is cut to MinutesHigh.
    if (p.AutosaveMinutes < 0 || p.AutosaveMinutes > MinutesHigh) p.AutosaveMinutes = 0;
    return p;
}

std::string PlotSizeUnit() { return IsEnglishUnits() ? "in" : "cm"; }

// The reverse of ReadPlotSize, with two decimals. At 50 pixels to the unit, 333 pixels show as
// 6.66, which reads back as 333.
std::string PlotSizeText(int32_t pixels, int32_t pixelsPerInch) {
    return FormatNumberStrict(pixels / PixelsPerUnit(pixelsPerInch), TNumberFormat{FormatFixed, 2});
}

// Leaves pixels untouched when it returns false, so the caller can keep its stored size.
bool ReadPlotSize(const std::string& text, int32_t pixelsPerInch, int32_t& pixels) {
    Extended v = 0;
    // The finite test is needed for NaN: each comparison with it is false, so it would pass the
    // range check below and reach the integer cast.
    if (!TryParseExtended(TrimmedText(text, " "), v) || !std::isfinite(v)) return false;
    const Extended p = std::round(v * PixelsPerUnit(pixelsPerInch));
    // The limits are in pixels and apply after rounding. Checking before the cast also keeps a
    // huge entry from overflowing the integer.
    if (p < PlotSizeLow || p > PlotSizeHigh) return false;
    pixels = static_cast<int32_t>(p);
    return true;
}

bool ReadAxisSize(const std::string& text, int32_t& points) {
    Extended v = 0;
    // Whole points only: 12.0 is accepted, 12.5 is not. NaN fails the comparison with its own
    // floor and infinity fails the upper limit, so no separate finite test is needed.
    if (!TryParseExtended(TrimmedText(text, " "), v) || v != std::floor(v) || v < AxisSizeLow || v > AxisSizeHigh) return false;
    points = static_cast<int32_t>(v);
    return true;
}

// A resolution of zero or less is replaced by 96, because PlotSizeText divides by a value made
// from it.
PreferencesDialogModel::PreferencesDialogModel(int32_t pixelsPerInch)
    : pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : 96) {
    const SettingsChangeScope settings;
    TPreferences& p = Preferences;
    // These two fields are corrected in the record itself because Entries passes them on
    // unchecked; it limits the list positions as it reads them.
    p.BitmapResolution = std::clamp<int16_t>(p.BitmapResolution, 0, 3);
    if (p.AutosaveMinutes < 0 || p.AutosaveMinutes > MinutesHigh) p.AutosaveMinutes = 0;
    // Copied after the corrections, so it holds the corrected values.
    opened_ = p;
}

// Changes nothing in the record: a list position out of range is shown as the nearest item and is
// stored that way only by Ok.
PreferenceEntries PreferencesDialogModel::Entries() const {
    const TPreferences& p = Preferences;
    PreferenceEntries e;
    e.autosave = p.AutosaveMinutes > 0;
    e.minutes = p.AutosaveMinutes;
    e.allowEqual = p.AllowEqualInFunctions != 0;
    e.routineValues = p.ShowRoutineValues != 0;
    e.hideSolution = p.HideSolutionAfterChange != 0;
    e.sumRow = p.TableSumRow != 0;
    e.arraysWindow = p.UseArraysWindow != 0;
    e.warnings = p.ShowWarnings != 0;
    e.recentFiles = p.RecentFileCount > 0;
    // The record stores the opposite sense, hiding; Ok turns it round again.
    e.speedbar = p.HideSpeedbar == 0;

    e.screenFont = Index(p.ScreenFont, ScreenFontItems.size());
    e.screenSize = Index(p.ScreenFontSize, ScreenSizeItems.size());
    e.subscripts = p.ShowSubscripts != 0;
    // In the table pairs the entered value comes first: TextStyles 4 and 6 are entered, 5 and 7
    // calculated, and PrintTableStyles has the same order. Ok must write to the same positions.
    e.calculatedColor = Index(p.TextStyles[5], 16);
    e.calculatedStyle = Index(p.TextStyles[7], TableStyleItems.size());
    e.enteredColor = Index(p.TextStyles[4], 16);
    e.enteredStyle = Index(p.TextStyles[6], TableStyleItems.size());

    e.comment1Color = Index(p.CommentColors[0], 16);
    e.comment1Style = Index(p.TextStyles[0], CommentStyleItems.size());
    e.comment2Color = Index(p.CommentColors[1], 16);
    e.comment2Style = Index(p.TextStyles[1], CommentStyleItems.size());
    e.functionCase = Index(p.FunctionNameCase, NameCaseItems.size());
    e.keywordCase = Index(p.KeywordCase, NameCaseItems.size());
    e.wordWrap = p.WordWrap != 0;
    e.lineBreaks = p.ShowLineBreaks != 0;
    e.uniformCase = p.UniformVariableCase != 0;

    e.printFont = Index(p.PrintFont, PrintFontItems.size());
    e.printSize = Index(p.PrintFontSize, PrintSizeItems.size());
    e.lineSpacing = Index(p.PrintLineSpacing, LineSpacingItems.size());
    e.printComment1 = Index(p.TextStyles[2], PrintStyleItems.size());
    e.printComment2 = Index(p.TextStyles[3], PrintStyleItems.size());
    e.printCalculated = Index(p.PrintTableStyles[1], PrintStyleItems.size());
    e.printEntered = Index(p.PrintTableStyles[0], PrintStyleItems.size());

    e.width = PlotSizeText(p.PlotSize[0], pixelsPerInch_);
    e.height = PlotSizeText(p.PlotSize[1], pixelsPerInch_);
    // The axis text is the record's fonts, sizes and styles from the second element on.
    e.axisSize = std::to_string(p.PlotTextSizes[1]);
    // Element 1 speaks for elements 1 to 3. If a record holds different values there, OK makes
    // them equal.
    e.plotFont = Index(p.PlotTextFonts[1], PlotFontItems.size());
    e.bold = (p.PlotTextStyles[1] & FontStyleBold) != 0;
    e.italic = (p.PlotTextStyles[1] & FontStyleItalic) != 0;
    e.gridlines = p.PlotGridlines >= 0;
    e.thickBorder = p.PlotBorderThick != 0;
    e.majorTick = std::clamp<int32_t>(p.TickSizes[0], TickSizeLow, TickSizeHigh);
    e.minorTick = std::clamp<int32_t>(p.TickSizes[1], TickSizeLow, TickSizeHigh);
    e.resolution = p.BitmapResolution;
    e.copyInColor = p.CopyPlotsInColor != 0;

    e.complex = p.ComplexMode != 0;
    e.imaginaryJ = p.ImaginaryJ != 0;

    e.folders = DirectoryList;
    e.refFluidFolder = RefFluidLibraryFolder;
    return e;
}

// Does not stop at an entry it cannot read: that field keeps its old value and everything else is
// still stored. The result names the first refused entry in the order width, height, axis size, so
// a bad height and a bad axis size together return Height.
PreferenceEntry PreferencesDialogModel::Ok(const PreferenceEntries& e) {
    PreferenceEntry refused = PreferenceEntry::None;
    {
        const SettingsChangeScope settings;
        TPreferences& p = Preferences;
        // Plots: a size that does not read keeps the stored one.
        int32_t pixels = 0;
        if (ReadPlotSize(e.width, pixelsPerInch_, pixels)) p.PlotSize[0] = static_cast<int16_t>(pixels);
        else refused = PreferenceEntry::Width;
        if (ReadPlotSize(e.height, pixelsPerInch_, pixels)) p.PlotSize[1] = static_cast<int16_t>(pixels);
        else if (refused == PreferenceEntry::None) refused = PreferenceEntry::Height;
        int32_t points = 0;
        if (ReadAxisSize(e.axisSize, points)) {
            // Element 0 is left alone, as it is not part of the axis text.
            for (std::size_t k = 1; k <= 3; ++k) p.PlotTextSizes[k] = static_cast<int16_t>(points);
        } else if (refused == PreferenceEntry::None) {
            refused = PreferenceEntry::AxisSize;
        }
        const int16_t style = static_cast<int16_t>((e.bold ? FontStyleBold : 0) | (e.italic ? FontStyleItalic : 0));
        for (std::size_t k = 1; k <= 3; ++k) {
            p.PlotTextFonts[k] = Index(e.plotFont, PlotFontItems.size());
            p.PlotTextStyles[k] = style;
        }
        p.TickSizes = {static_cast<int16_t>(std::clamp(e.majorTick, TickSizeLow, TickSizeHigh)),
                       static_cast<int16_t>(std::clamp(e.minorTick, TickSizeLow, TickSizeHigh))};
        p.CopyPlotsInColor = Flag(e.copyInColor);
        p.BitmapResolution = Index(e.resolution, ResolutionItems.size());
        p.PlotGridlines = e.gridlines ? 0 : -1;
        p.PlotBorderThick = Flag(e.thickBorder);

        // Screen: comments, wrapping, table values, font.
        p.CommentColors = {Index(e.comment1Color, 16), Index(e.comment2Color, 16)};
        p.TextStyles[0] = Index(e.comment1Style, CommentStyleItems.size());
        p.TextStyles[1] = Index(e.comment2Style, CommentStyleItems.size());
        p.WordWrap = Flag(e.wordWrap);
        p.ShowLineBreaks = Flag(e.lineBreaks);
        p.TextStyles[4] = Index(e.enteredColor, 16);
        p.TextStyles[5] = Index(e.calculatedColor, 16);
        p.TextStyles[6] = Index(e.enteredStyle, TableStyleItems.size());
        p.TextStyles[7] = Index(e.calculatedStyle, TableStyleItems.size());
        p.ScreenFont = Index(e.screenFont, ScreenFontItems.size());
        p.ScreenFontSize = Index(e.screenSize, ScreenSizeItems.size());
        p.Reserved18 = 0;

        // Printer.
        p.PrintFont = Index(e.printFont, PrintFontItems.size());
        p.PrintFontSize = Index(e.printSize, PrintSizeItems.size());
        p.PrintLineSpacing = Index(e.lineSpacing, LineSpacingItems.size());
        p.TextStyles[2] = Index(e.printComment1, PrintStyleItems.size());
        p.TextStyles[3] = Index(e.printComment2, PrintStyleItems.size());
        p.PrintTableStyles = {Index(e.printEntered, PrintStyleItems.size()),
                              Index(e.printCalculated, PrintStyleItems.size())};

        // Options.
        p.AutosaveMinutes = e.autosave ? static_cast<int16_t>(std::clamp(e.minutes, 0, MinutesHigh)) : int16_t{0};
        p.HideSpeedbar = Flag(!e.speedbar);
        p.AllowEqualInFunctions = Flag(e.allowEqual);
        p.ShowRoutineValues = Flag(e.routineValues);
        p.HideSolutionAfterChange = Flag(e.hideSolution);
        p.TableSumRow = Flag(e.sumRow);
        p.UseArraysWindow = Flag(e.arraysWindow);
        p.ShowWarnings = Flag(e.warnings);
        p.RecentFileCount = e.recentFiles ? 8 : 0;
        p.FunctionNameCase = static_cast<uint8_t>(Index(e.functionCase, NameCaseItems.size()));
        p.KeywordCase = static_cast<uint8_t>(Index(e.keywordCase, NameCaseItems.size()));
        p.UniformVariableCase = Flag(e.uniformCase);
        p.ShowSubscripts = Flag(e.subscripts);

        // Complex numbers: angles in radians are offered when they are in degrees.
        p.ComplexMode = Flag(e.complex);
        // The question comes only when complex mode is on and angles are in degrees; 6 is the Yes
        // answer. Any other answer keeps degrees, and complex mode stays on.
        if (e.complex && UnitSettings.Radians == 0 &&
            ShowMessageDialog(LoadMessageText(MsgComplexRadians), mkWarningYesNo, true) == 6) {
            UnitSettings.Radians = 1;
            // Must change together with Radians, since both describe the same angle unit.
            UnitSettings.AngleFactor = RadiansAngleFactor;
        }
        // The main module keeps its own copy of the mode, which has to follow the preference.
        // There may be no main module yet.
        if (MainModule) MainModule->ComplexMode = p.ComplexMode;
        p.ImaginaryJ = Flag(e.imaginaryJ);
        ImaginaryUnitChar = e.imaginaryJ ? 'j' : 'i';
    }
    // Has to follow the storing of ScreenFont and ScreenFontSize, or the fonts would be made from
    // the old choice.
    CreateScreenFonts();
    // One beep, however many entries were refused.
    if (refused != PreferenceEntry::None) ThrottledBeep();

    // Replaces the list in memory; QEL.DIR is written separately by WriteDirectoryList.
    DirectoryList = e.folders;
    // The setting is written only when the folder differs from the one in use.
    if (e.refFluidFolder != RefFluidLibraryFolder) WriteRefFluidLibrarySetting(e.refFluidFolder);
    // Each OK marks the document as unsaved, even when no value changed or an entry was refused.
    DocumentSaved = 0;
    return refused;
}

// Because Ok runs first, Preferences have changed even when a refusal ends the call before the
// defaults are touched. The caller needs both results: a refused entry comes back with written
// false, while None with written false means that the file could not be written.
PreferenceEntry PreferencesDialogModel::Store(const PreferenceEntries& e, bool& written) {
    written = false;
    const PreferenceEntry refused = Ok(e);
    if (refused != PreferenceEntry::None) return refused;
    const TPreferences before = DefaultPreferences;
    TPreferences stored = Preferences;
    // Puts the integration settings of the present defaults back into the copy. Without this,
    // those now in Preferences would become defaults along with the dialog's choices.
    StoreIntegrationDefaults(stored, IntegrationDefaultsOf(DefaultPreferences));
    // Set before the write, which takes no argument and so has to find the new values in the
    // global.
    DefaultPreferences = stored;
    written = WriteDefaultsFile();
    // The defaults in memory stay those of the file, which the failed write left alone.
    if (!written) DefaultPreferences = before;
    return refused;
}

}  // namespace qel
