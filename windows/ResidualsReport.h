// What the Residuals window shows, apart from any widget: for each module and the
// main program every equation by block, with its block number, relative and
// absolute residual and its text, in which the variables that the block finds are
// marked bold (code 1), a table run's inputs plain, and integration variables red
// (code 3); the copied text, Find over the report's lines and the equation under a line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "core/model/ModelRecords.h"

namespace qel {

// Marker characters inside an equation text.
inline constexpr char ResidualBoldMark = '\x01';
inline constexpr char ResidualRedMark = '\x03';

struct TResidualPiece {
    int32_t Column = 0;
    std::string Text;
    int32_t Kind = 1;  // the Solution window's text kinds; 0: an equation text with marks
};

struct TResidualLine {
    int32_t Line = 0;
    std::vector<TResidualPiece> Pieces;
    const TEquationRecord* Equation = nullptr;  // the row's equation, or none
    std::string SearchText;                     // what Find searches on this line
};

struct TResidualReport {
    std::vector<TResidualLine> Lines;
    int32_t LastLine = 0;
    bool RedUsed = false;
    int32_t WidthChars = 10;
};

// An equation text cut at its marks: each run with the bold and red it is drawn in.
struct TMarkedRun {
    std::string Text;
    bool Bold = false;
    bool Red = false;
};
std::vector<TMarkedRun> SplitResidualMarks(const std::string& text);

// "There are a total of 3 equations in 2 blocks." and its forms.
std::string ResidualsHeader(int32_t equations, int32_t blocks, bool addedBlock, const std::string& ending);
// The report from column originColumn (1 on screen, 0 printed).
TResidualReport BuildResidualReport(int32_t originColumn);
// block TAB |relative| TAB absolute TAB text, CR LF a line, in the rows' order.
std::string ResidualsCopyText();

// The equation drawn on a report line; nullptr when none.
const TEquationRecord* EquationOnLine(const TResidualReport& report, int32_t line);

// Find over the report's lines: from the line after the last hit when continuing,
// else from the first; every occurrence in a line is tried, whole word needs
// delimiters (or a mark, or the edge) around it. Returns the line found, 0 when none.
int32_t FindInResiduals(const TResidualReport& report, const std::string& text, int32_t afterLine, bool wholeWord,
                        bool matchCase);

}  // namespace qel
