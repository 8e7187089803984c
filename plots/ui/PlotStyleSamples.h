// Samples of the curve line styles and symbols, drawn by the plot's own drawing code,
// for the lists that choose them (Modify Plot's line and symbol boxes).
#pragma once
#include <QComboBox>
#include <QIcon>

namespace qel {

// The sample of line style 0..6 in colour index color; style 0 draws nothing.
QIcon LineStyleSample(int style, int color);
// The sample of symbol code 1..21 of a size in colour index color.
QIcon SymbolSample(int code, int color, int size);

// Shows the seven line styles as samples in box (its items stay, their names become
// tool tips; "None" keeps its text).
void ShowLineStyleSamples(QComboBox* box, int color);
// Shows symbols 1..21 of box as samples at a size and colour ("None" keeps its text).
void ShowSymbolSamples(QComboBox* box, int color, int size);

}  // namespace qel
