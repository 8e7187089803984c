// The diagram: the main window and the child windows of its hot areas, with the text
// items, hot areas, drawing objects and buttons of all of them held in four lists by
// the main diagram. Every element carries the number of its window: 0 the main
// window, n the child window of the n-th hot area.
#pragma once
#include "plots/model/DrawObject.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "core/base/DrawingHelpers.h"
#include "core/base/Types.h"
#include "diagram/picture/MetafilePicture.h"
#include "plots/model/PlotWindowModel.h"

namespace qel::diagram {

inline constexpr uint8_t ItemStatic = 0, ItemInput = 1, ItemOutput = 2;
// Right or Bottom of an item that is measured at its next drawing.
inline constexpr int16_t NotMeasured = 9999;

// One text item: static text, an input bound to a variable (typed in place or chosen
// from a drop-down list of allowed strings) or an output showing a variable's value.
struct TDiagramTextItem {
    uint8_t Kind = ItemStatic;
    int16_t VarIndex = 0;        // 1-based in the main program; 0 for static text
    int16_t ChoiceIndex = 0;     // the chosen drop-down entry (0-based)
    bool HasDropDown = false;
    Extended Value = 0;          // an input's committed value (a string's pool index)
    TSmallRect Bounds{0, 0, NotMeasured, NotMeasured};
    int16_t ColorIndex = 0;
    int16_t FontSize = 12;
    int16_t FontFace = 0;
    int16_t FontStyle = 0;
    int16_t FormatDisplay = 0;   // 1: the drop-down draws its strings formatted
    uint8_t Opaque = 1;
    uint8_t Framed = 0;
    uint8_t Movable = 1;
    uint8_t ShowUnits = 1;       // for a string input: chosen from a drop-down list
    uint8_t ShowName = 1;
    uint8_t Vertical = 0;
    int16_t NameWidth = 0;
    int16_t UnitsWidth = 0;
    int16_t Angle = 0;
    int16_t WindowNumber = 0;
    int16_t Spaced = 0;
    uint8_t Pending = 0;
    uint8_t Selected = 0;
    std::string Text;            // static text, an input's shown value, or a drop-down's chosen string
    // Colours as stored: 0x00BBGGRR (ColorRefToRgb turns them into 0xRRGGBB).
    uint32_t TextColor = RGBBlack;
    uint32_t FillColor = RGBWhite;
    // The allowed strings of a drop-down input, each possibly followed by "//" and
    // the names it switches to inputs.
    std::vector<std::string> DropDownStrings;
    bool operator==(const TDiagramTextItem&) const = default;
};

// A button of the window's own (Calculate, Help) or of the main window's (Save, Load).
struct TFormButton {
    std::string Caption;
    TSmallRect Bounds;
    bool Visible = false;
    int16_t Tag = 0;             // the Calculate button's action: its glyph is image Tag + 1
    bool GlyphEmpty = false;
    std::string HelpFile;        // the Help button's file
    bool operator==(const TFormButton&) const = default;
};

struct TToolBarPlace {
    TSmallRect Bounds{15, 15, 0, 0};
    bool Visible = false;
    bool operator==(const TToolBarPlace&) const = default;
};

// A diagram window: the main window or a hot area's child window.
struct TDiagramWindow {
    int32_t WindowNumber = 0;
    int32_t ParentWindowNumber = 0;
    std::optional<TMetafilePicture> Picture;
    int16_t PictureOriginX = 0, PictureOriginY = 0;
    // Two words of a child window stored with its picture record.
    int16_t PictureWord1 = 0, PictureWord2 = 0;
    TIntRect Place{0, 0, 300, 250};  // left, top, width, height of a child window
    TToolBarPlace ToolBar;
    TFormButton Calculate, Help;
    // The window's second button flag, stored inverted with its Calculate record: the
    // Calculate button's "Skip confirmations".
    uint8_t SecondButtonFlag = 0;
    // Where a removed Print button stood and its caption, for when it comes back
    // (-999: none removed yet).
    int32_t PrintButtonLeft = -999, PrintButtonTop = -999;
    std::string PrintCaption = "Print";
    // The Print command prints this window (the main window's flag is set at a reset;
    // a child window's is set only by choosing it).
    bool PrintChosen = false;
    bool operator==(const TDiagramWindow&) const = default;
};

// A rectangle of a window that opens a child window.
struct THotArea {
    std::string Name;
    TIntRect Bounds;
    bool Enabled = true;
    int32_t HostWindow = 0;      // the window the area lies on ("Accessed from")
    TDiagramWindow Window;       // the child window it opens
    bool operator==(const THotArea&) const = default;
};

// Plot-access, link and Print buttons (and the third kind documents know).
inline constexpr uint8_t ButtonPlot = 0, ButtonLink = 1, ButtonPrint = 2;
struct TPlotButton {
    uint8_t ButtonKind = ButtonPlot;
    uint8_t StoredKind = 4;      // the record kind: 4 plot, 7 link, 9 the third kind
    int32_t LinkKind = 0;
    std::string Caption;
    std::string Target;
    int32_t GlyphIndex = 0;
    int32_t Tag = 0;             // the plot window of a plot button
    int32_t WindowNumber = 0;
    TSmallRect Bounds;
    bool Visible = true;
    int16_t Word1 = 0;           // bytes 1-2 of its record, kept as read
    bool operator==(const TPlotButton&) const = default;
};

// Stored colours (0x00BBGGRR) and drawing colours (0xRRGGBB), both ways.
inline uint32_t ColorRefToRgb(uint32_t c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline uint32_t RgbToColorRef(uint32_t rgb) { return ColorRefToRgb(rgb); }


struct TDiagramModel {
    TDiagramWindow Main;
    TFormButton Save, Load;
    std::vector<TDiagramTextItem> TextItems;
    std::vector<THotArea> HotAreas;
    std::vector<TDrawObject> Objects;  // each on the window of its DiagramWindow
    std::vector<TPlotButton> Buttons;
    // The main window shows the built-in placeholder picture instead of a pasted one.
    bool ShowsMessage = true;

    TDiagramModel();
    // Window n (0 the main window), or nullptr.
    TDiagramWindow* Window(int32_t n);
    const TDiagramWindow* Window(int32_t n) const;
    int32_t WindowCount() const { return static_cast<int32_t>(HotAreas.size()) + 1; }

    // Edit > Delete on window n (asked before): a child window loses its text items,
    // objects and picture; the main window loses those of every window, all hot areas
    // with their child windows and the buttons that stood on them, and shows the
    // placeholder again; its own buttons stay.
    void Clear(int32_t window);
    // The reset of File New: everything goes, the placeholder returns, the form
    // buttons are hidden with their captions restored.
    void Reset();
    // The placeholder stays until the main diagram holds an item or an object.
    bool DropsPlaceholder() const { return ShowsMessage && (!TextItems.empty() || !Objects.empty()); }
    void DropPlaceholder();

    bool HasDropDownStrings() const;
    int32_t CountDropDownStrings() const;
    bool HasInput() const;
    bool HasInputOrOutput() const;

    bool operator==(const TDiagramModel&) const = default;
};

// The diagram of the running program.
TDiagramModel& Diagram();

}  // namespace qel::diagram
