// The button dialogs without their display (the plot, link, Help and Calculate button
// dialogs: what they show on opening and hand back on OK) and what the tool bar and
// the right button do with their answers.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>
#include "diagram/model/DiagramModel.h"

namespace qel::diagram {

// Modal results of the Delete buttons.
inline constexpr int32_t CalcDialogDeleted = 3;
inline constexpr int32_t ButtonDialogDeleted = 6;

using CaptionWidth = std::function<int32_t(const std::string&)>;

struct TPlotButtonDialogModel {
    int32_t PlotNumber = -1;     // below 0 or above 10: a new button
    std::string Caption;
    bool ShowBitmap = true;
    bool DeleteShown = false;
    std::array<bool, 11> Enabled{};  // radio button i (1..10) enabled
    // Opening: a new button checks "1" (PlotNumber 1 even when that plot is empty).
    void Open(const std::function<bool(int32_t)>& plotHasCurves);
};

struct TLinkButtonDialogModel {
    int32_t LinkKind = -1;       // below 0 or above 10: a new button
    std::string Target;
    std::string Caption;
    int32_t GlyphIndex = 2;
    bool DeleteShown = false;
    bool ChildWindowEnabled = false;
    std::vector<std::string> ChildNames;  // by hot area, 1-based position = index + 1
    int32_t ChildChoice = 0;              // 1-based; 0 none
    std::string ProgramText, ModelText, MacroText = "*.QMF : Par1, Par2, ....";
    int32_t DistributableModel = 1;
    void Open(const TDiagramModel& diagram);
    // OK: Target by the kind (nothing checked: a missing file is reported when used).
    void Accept();
};

// The Help dialog's OK is enabled only while the file name box holds something.
inline bool HelpDialogAccepts(const std::string& file) { return !file.empty(); }

// The Calculate button dialog's OK on window w.
void ApplyCalcButton(TDiagramWindow& window, const std::string& caption, int16_t action, bool showBitmap,
                     bool skipConfirmations, const CaptionWidth& width);
// The Help dialog's answer: a blank file name hides the button.
void ApplyHelpButton(TDiagramWindow& window, const std::string& caption, const std::string& file, bool showBitmap,
                     const CaptionWidth& width);
// The Save and Load caption boxes: an empty Save caption hides the button; Load keeps
// even an empty one.
void ApplySaveCaption(TDiagramModel& diagram, const std::string& answer, const CaptionWidth& width);
void ApplyLoadCaption(TDiagramModel& diagram, const std::string& answer, const CaptionWidth& width);

// New buttons of the tool bar on window w, at (10, 10).
TPlotButton& AddPlotButton(TDiagramModel& diagram, int32_t window, const TPlotButtonDialogModel& dialog,
                           const CaptionWidth& width);
TPlotButton& AddLinkButton(TDiagramModel& diagram, int32_t window, const TLinkButtonDialogModel& dialog,
                           const CaptionWidth& width);
// OK on an existing plot or link button.
void ApplyPlotButton(TPlotButton& button, const TPlotButtonDialogModel& dialog, const CaptionWidth& width);
void ApplyLinkButton(TPlotButton& button, const TLinkButtonDialogModel& dialog, const CaptionWidth& width);
// Resizes a button for its caption and glyph, keeping its corner.
void SizeButton(TSmallRect& bounds, const std::string& caption, bool glyphEmpty, const CaptionWidth& width);

// The Calculate button shown or hidden from the tool bar: when shown it is pulled into
// the client area.
void ToggleCalcButton(TDiagramWindow& window, int32_t clientWidth, int32_t clientHeight, const CaptionWidth& width);

}  // namespace qel::diagram
