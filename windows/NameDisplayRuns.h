// A variable name as the program shows it, without drawing it: the base with Greek
// letters in the Symbol font and an accent over it (bar, hat, dot), a part raised
// after "|", the subscripts after "_" lowered in the smaller font with the list
// separator between them (X_1_2 shows 1,2 below the line), and DELTA names as the
// Greek letter. Table headings also show an array element T[3] with its index as
// subscript. The Solution window and the tables draw names with it, on the screen
// and in print.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

enum class TNameAccent : uint8_t { None, Bar, Hat, Dot };
enum class TNameLevel : int8_t { Base = 0, Raised = 1, Lowered = -1 };

struct TNameRun {
    std::string Text;
    TNameLevel Level = TNameLevel::Base;
    bool Symbol = false;  // drawn in the Symbol font
    bool Small = false;   // drawn 2 points smaller
    bool operator==(const TNameRun&) const = default;
};

struct TNameLayout {
    std::vector<TNameRun> Runs;      // the first run is the base
    TNameAccent Accent = TNameAccent::None;  // drawn over the base
};

enum class TElementIndex : uint8_t { AsWritten, Lowered };

// With subscripts shown (Preferences.ShowSubscripts) the runs above; otherwise the
// name as written in one run.
TNameLayout NameDisplayRuns(const std::string& name, TElementIndex index = TElementIndex::Lowered);

// The name in the markup of plot texts, so that a plot draws it as above (W_dot_net:
// W with a dot over it and the subscript net), ready for any text to follow: it ends
// in the text's own face, with at most a subscript open, which the blank, "=", ")"
// or operator after it ends. Without subscripts shown, the name as written.
std::string NamePlotText(const std::string& name);

}  // namespace qel
