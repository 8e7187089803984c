// Options > Preferences apart from any widget: the seven pages' controls filled from
// the preferences record, the folders and the reference-fluid library folder; the
// plot sizes shown in inches or centimetres and read back as pixels; OK, which applies
// every control to the record, and Store, which also makes them the defaults.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include "core/settings/Settings.h"

namespace qel {

// The entries of the lists, in their order (the record keeps the item's position).
inline constexpr std::array<const char*, 8> ScreenFontItems{
    "MS Sans Serif", "Arial", "Times New Roman", "Courier New", "MS LineDraw", "Century SchoolBk", "Bookman Old Style",
    "System"};
inline constexpr std::array<const char*, 7> ScreenSizeItems{"Default", "8", "10", "12", "14", "18", "24"};
inline constexpr std::array<const char*, 8> PrintFontItems{
    "Default", "Arial", "Times New Roman", "Courier New", "Symbol", "Century Schoolbook", "Bookman Old Style",
    "MS Sans Serif"};
inline constexpr std::array<const char*, 7> PrintSizeItems{"Default", "9", "10", "11", "12", "14", "16"};
inline constexpr std::array<const char*, 3> LineSpacingItems{"Single", "1.5", "Double"};
inline constexpr std::array<const char*, 8> PlotFontItems{
    "Default", "Arial", "Times New Roman", "Courier New", "Symbol", "Century SchoolBk", "Bookman Old Style",
    "MS Sans Serif"};
inline constexpr std::array<const char*, 3> TableStyleItems{"plain", "italic", "bold"};
inline constexpr std::array<const char*, 4> CommentStyleItems{"plain", "italic", "bold", "bold italic"};
inline constexpr std::array<const char*, 3> PrintStyleItems{"plain", "bold", "italic"};
inline constexpr std::array<const char*, 3> NameCaseItems{"as typed", "in lower case", "in upper case"};
inline constexpr std::array<const char*, 4> ResolutionItems{"default", "100 dpi", "300 dpi", "600 dpi"};

// The limits of the edits and spins.
inline constexpr int32_t PlotSizeLow = 50, PlotSizeHigh = 32000;
inline constexpr int32_t AxisSizeLow = 4, AxisSizeHigh = 128;
inline constexpr int32_t TickSizeLow = -10, TickSizeHigh = 10;
inline constexpr int32_t MinutesHigh = 999;
// A plot's inch is this share of the screen's.
inline constexpr Extended PlotInchShare = 0.875L;

// What the controls hold.
struct PreferenceEntries {
    // Options.
    bool autosave = false;
    int32_t minutes = 0;
    bool allowEqual = false, routineValues = false, hideSolution = false, sumRow = false, arraysWindow = false;
    bool warnings = false, recentFiles = false, speedbar = false;
    // General.
    int32_t screenFont = 0, screenSize = 0;
    bool subscripts = false;
    int32_t calculatedColor = 0, calculatedStyle = 0, enteredColor = 0, enteredStyle = 0;
    // Equations.
    int32_t comment1Color = 0, comment1Style = 0, comment2Color = 0, comment2Style = 0;
    int32_t functionCase = 0, keywordCase = 0;
    bool wordWrap = false, lineBreaks = false, uniformCase = false;
    // Printer.
    int32_t printFont = 0, printSize = 0, lineSpacing = 0, printComment1 = 0, printComment2 = 0;
    int32_t printCalculated = 0, printEntered = 0;
    // Plots: the sizes as shown ("3.00"), the axis text size as typed.
    std::string width, height, axisSize;
    int32_t plotFont = 0;
    bool bold = false, italic = false, gridlines = false, thickBorder = false;
    int32_t majorTick = 0, minorTick = 0, resolution = 0;
    bool copyInColor = false;
    // Complex.
    bool complex = false, imaginaryJ = false;
    // Directories: default files, additional user library, macros; the folder the
    // reference-fluid library is loaded from.
    std::array<std::string, 3> folders;
    std::string refFluidFolder;
};

// The preferences with each field the dialog sets brought within what it can set: a
// switch 0 or 1, a list position within its list, a colour one of the 16, a size or
// tick within its limits, the auto-save interval 0 to 999 minutes. The integration
// defaults (the Tolerances dialog's) and the plot margins are kept. What a document
// brings passes through here before it is taken.
TPreferences PreferencesWithinDialog(TPreferences p);

// The edit an OK stopped at (None: every edit read).
enum class PreferenceEntry { None, Width, Height, AxisSize };

// "in" or "cm" by the unit system.
std::string PlotSizeUnit();
// pixels as inches (English) or centimetres (SI) at the screen's pixels per inch,
// fixed with 2 decimals.
std::string PlotSizeText(int32_t pixels, int32_t pixelsPerInch);
// The typed size back as pixels; false when it does not read or is outside 50 to 32000.
bool ReadPlotSize(const std::string& text, int32_t pixelsPerInch, int32_t& pixels);
// A typed axis text size of 4 to 128 points.
bool ReadAxisSize(const std::string& text, int32_t& points);

class PreferencesDialogModel {
public:
    // Opening: an auto-save interval beyond 0..999 becomes 0 and a bitmap resolution
    // is brought into 0..3, both in the preferences themselves.
    explicit PreferencesDialogModel(int32_t pixelsPerInch);
    PreferenceEntries Entries() const;

    // OK: every control into the preferences, the folders and the reference-fluid
    // folder (written to its settings file at once). The sizes that do not read are
    // refused with the error beep and keep their old values; the rest is applied all
    // the same. Turning complex algebra on in degree mode asks to switch to radians.
    PreferenceEntry Ok(const PreferenceEntries& e);
    // Store: as OK, then the preferences without the integration defaults (the
    // Tolerances dialog's) become the defaults and QEL.DFT is rewritten. written is
    // false when it could not be (the message shown): the defaults stay as they were.
    PreferenceEntry Store(const PreferenceEntries& e, bool& written);

    // Whether OK turned the Parametric table's sum row on or off.
    bool SumRowChanged() const { return Preferences.TableSumRow != opened_.TableSumRow; }
    int32_t PixelsPerInch() const { return pixelsPerInch_; }

private:
    TPreferences opened_;
    int32_t pixelsPerInch_;
};

}  // namespace qel
