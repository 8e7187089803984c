/*
 * Draws small icons of line styles and symbols and puts them into combo boxes in place of the item
 * names. Both sample functions hand a drawing step to one helper, which runs it on a fresh
 * picture, and the two Show functions ask for one icon per item after "None". The item index
 * serves directly as style or symbol code, so the order of the items in the box matters.
 */
#include "plots/ui/PlotStyleSamples.h"

#include <QPainter>
#include <QPixmap>
#include "platform/qt/QtDrawingSurface.h"
#include "plots/render/PlotRenderer.h"

namespace qel {

namespace {

constexpr int LineWidth = 48, LineHeight = 12;
constexpr int SymbolWidth = 28, SymbolHeight = 22;

// A white picture drawn by a renderer of the window's scale.
template <class Draw>
QIcon Sample(int width, int height, Draw draw) {
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    {
        // The painter has to end before the icon is made from the picture, so it lives in a block
        // of its own.
        QPainter painter(&picture);
        platform::QtDrawingSurface surface(painter);
        plots::TRenderOutput output;
        plots::PlotRenderer renderer(surface, output);
        draw(renderer);
    }
    return QIcon(picture);
}

}  // namespace

QIcon LineStyleSample(int style, int color) {
    return Sample(LineWidth, LineHeight, [&](plots::PlotRenderer& r) {
        r.DrawLineSample(2, LineWidth - 2, LineHeight / 2, style, color);
    });
}

QIcon SymbolSample(int code, int color, int size) {
    return Sample(SymbolWidth, SymbolHeight, [&](plots::PlotRenderer& r) {
        const TIntRect bar{4, 2, SymbolWidth - 4, SymbolHeight - 2};
        r.DrawSymbol(SymbolWidth / 2, SymbolHeight / 2 - 1, code, color, size, -1, bar);
    });
}

void ShowLineStyleSamples(QComboBox* box, int color) {
    box->setIconSize(QSize(LineWidth, LineHeight));
    for (int i = 0; i < box->count(); ++i) {
        // The name is saved only while there is no tool tip: a second call, say for a new colour,
        // finds the text already emptied and must not save that.
        if (box->itemData(i, Qt::ToolTipRole).isNull()) box->setItemData(i, box->itemText(i), Qt::ToolTipRole);
        if (i == 0) continue;
        box->setItemIcon(i, LineStyleSample(i, color));
        box->setItemText(i, QString());
    }
}

void ShowSymbolSamples(QComboBox* box, int color, int size) {
    box->setIconSize(QSize(SymbolWidth, SymbolHeight));
    for (int i = 1; i < box->count(); ++i) {
        if (box->itemData(i, Qt::ToolTipRole).isNull()) box->setItemData(i, box->itemText(i), Qt::ToolTipRole);
        box->setItemIcon(i, SymbolSample(i, color, size));
        box->setItemText(i, QString());
    }
}

}  // namespace qel
