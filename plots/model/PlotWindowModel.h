// The ten plot windows apart from any widget: each window's plot lines, texts,
// drawing objects and settings block, its caption and whether it is shown; how a
// window is made from the preferences, emptied and given a new text. A widget shows
// one of these and keeps nothing of its own.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "plots/model/DrawObject.h"
#include "plots/model/PlotCurve.h"
#include "plots/model/PlotSettings.h"
#include "plots/model/PlotTextItem.h"

namespace qel {

struct TPreferences;

inline constexpr int32_t PlotWindowCount = 10;
// Clearance right of and below the plot area inside a window.
inline constexpr int32_t PlotWindowMarginRight = 70;
inline constexpr int32_t PlotWindowMarginBottom = 60;

// The screen a new window must fit on, in pixels.
struct TScreenSize {
    int32_t Width = 1280;
    int32_t Height = 1024;
};

class TPlotWindow {
public:
    // Window number (1 to 10) made with the preferences' plot area, scale-label
    // fonts, border, grid and ticks; hidden and empty.
    TPlotWindow(int32_t number, const TPreferences& preferences, TScreenSize screen);

    int32_t Number() const { return number_; }
    int32_t Kind() const { return 8 + number_; }
    const std::string& Caption() const { return caption_; }
    bool Shown() const { return shown_; }
    // Showing, hiding, emptying and captioning tell the window's view.
    void Show();
    void Hide();
    int32_t ClientWidth() const { return clientWidth_; }
    int32_t ClientHeight() const { return clientHeight_; }
    // A window holds a plot while it has plot lines.
    bool HasPlot() const { return !Curves.empty(); }

    // Empties the window (lines with their arrays, texts, objects) and hides it with
    // its caption back to "Plot Window n"; the settings block stays.
    void DisposeAll();
    // The caption of the window and of its Windows-menu entry: the record's text.
    void SetCaption(const TPlotTextItem& record);
    // Appends a text placed below the middle of the top of the plot area, not
    // measured yet; the text is cut to 80 characters.
    TPlotTextItem& NewText(const std::string& text, uint8_t orientation, int16_t legendCurve, int16_t font,
                           int16_t size, int16_t style, int16_t color, uint8_t opaque);

    // The caption of an empty window.
    std::string EmptyCaption() const;

    std::vector<TPlotCurve> Curves;   // in drawing order
    std::vector<TPlotTextItem> Texts;
    std::vector<TDrawObject> Objects;
    TPlotSettings Settings;
    int32_t OldPlotRight = 0;
    int32_t OldPlotBottom = 0;

private:
    int32_t number_;
    std::string caption_;
    bool shown_ = false;
    int32_t clientWidth_ = 0;
    int32_t clientHeight_ = 0;
};

// The program's ten windows, made at start-up with the preferences as they are then;
// making them again replaces them. Nothing before the first call.
void CreatePlotWindows(const TPreferences& preferences, TScreenSize screen = {});
// Window n (1 to 10), nullptr for any other n or before the windows are made.
TPlotWindow* PlotWindow(int32_t n);
// Empties every window (the model reset).
void DisposeAllPlotWindows();
// The number of windows that hold a plot.
int32_t PlotWindowsWithPlots();

// The window plot dialogs, curve fitting, printing and macros work on (1 to 10).
extern int32_t CurrentPlotWindow;

// What shows the windows on screen, told after window n was shown, hidden, emptied,
// captioned or given new lines so that it repaints and follows. Installed by the
// desktop at start-up; without a display nothing is told.
using PlotWindowViewHook = std::function<void(int32_t number)>;
void SetPlotWindowViewHook(PlotWindowViewHook hook);
bool PlotWindowViewInstalled();
void PlotWindowChanged(int32_t number);

// The model reset hides the plot windows and empties them (not while a document is
// read, which fills them itself). Installed once at start-up.
void InstallPlotWindowHooks();

}  // namespace qel
