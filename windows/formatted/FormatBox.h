// One box of a formatted equation and the layout state shared by the operations that
// build and place box lists. All coordinates are device pixels of the output in use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/base/DrawingHelpers.h"
#include "platform/DrawingSurface.h"

namespace qel {

// What a box is.
enum TBoxKind : int32_t {
    bkText = 0,
    bkBar = 1,        // fraction bar; -1 marks the bar that gives its list's axis
    bkAxisBar = -1,
    bkRoot = 2,
    bkLeftBracket = 3,
    bkRightBracket = 4,
    bkLeftBracket2 = 5,
    bkRightBracket2 = 6,
    bkAbsBar = 7,
    bkIntegral = 8,
    bkSum = 9,
    bkProduct = 10,
    bkPi = 13,
    bkFractionGroup = 14,
    bkPowerOfTen = 19,
    bkOperator = 20,  // also where a printed equation may be broken
};

// The operation that made a box.
enum TBoxGroup : int32_t {
    bgNone = 0,
    bgBar = 1,
    bgSeparator = 4,
    bgPlus = 5,
    bgMinus = 6,
    bgEquals = 7,
    bgTimes = 8,
    bgSlash = 11,
    bgRaisedStart = 12,
    bgRaisedEnd = -12,
};

// Drawing codes inside a box's text.
inline constexpr char SuperscriptStart = 5;
inline constexpr char SuperscriptEnd = 6;
inline constexpr char BracketSubscriptStart = 10;
inline constexpr char BracketSubscriptEnd = 11;
inline constexpr char EnDash = static_cast<char>(150);
inline constexpr char MiddleDot = static_cast<char>(183);
inline constexpr char SubscriptEnd = static_cast<char>(160);

struct TFormatBox {
    std::string Text;         // at most 30 characters
    int32_t Size = 0;         // pixels; <= 0 draws no text; -1 a group box
    int32_t Style = 0;        // platform::TextStyleCode
    int32_t Face = 1;
    uint8_t SubGreek = 0;
    uint8_t SubGreek2 = 0;
    int32_t Kind = bkText;
    int32_t Group = bgNone;
    TIntRect Rect;
    int32_t Width = 0;
    int32_t Height = 0;
    uint8_t IsFunctionName = 0;
    uint8_t IsBlockLine = 0;
    int32_t Indent = 0;
    uint8_t BreakSeparators = 0;
};

// A list of boxes; the first is its head.
using TBoxList = std::vector<TFormatBox>;

// What every layout operation reads: the output, its units and the window's values.
struct TLayoutState {
    platform::DrawingSurface* Surface = nullptr;
    int32_t UnitX = 1;
    int32_t UnitY = 1;
    int32_t BaseFontSize = 13;
    int32_t LineHeight = 15;
    int32_t IndentStep = 21;
    int32_t Y = 0;                  // the current output line: new boxes get this Top
    bool InlineFractions = false;
    bool InRoutine = false;         // statements of a FUNCTION or PROCEDURE: " := "
    bool ShowSubscripts = true;
    std::string ListSeparator = ",";
};

}  // namespace qel
