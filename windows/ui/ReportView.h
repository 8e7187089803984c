// The drawing surface of the Solution, Residuals and Debug windows: text placed in
// character columns and lines, scrolled, with the window's text kinds (colours and
// fonts). The owner paints through a callback and gets presses in content coordinates.
#pragma once
#include <QAbstractScrollArea>
#include <QFont>
#include <functional>
#include <string>
#include <vector>
#include "windows/NameDisplayRuns.h"
#include "windows/UnitsRuns.h"

namespace qel {

class ReportView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    int CharWidth() const;
    int LineHeight() const;
    static constexpr int TopOffset = 5;
    // y of a line's text box top, in content coordinates.
    int LineTop(int line) const { return line * LineHeight() + TopOffset; }
    // The line under a content y (lines start at 0).
    int LineAt(int y) const { return (y - TopOffset) / LineHeight(); }

    // The size of what is drawn, in pixels; the scroll ranges follow.
    void SetContentSize(int width, int height);
    // Content coordinates of a viewport point, and the rectangle in view.
    QPoint ToContent(const QPoint& viewportPoint) const;
    QRect VisibleContent() const;
    void ScrollToLine(int line, bool centre);

    // Text of a kind at a column and line (Windows-1252); returns its pixel width.
    // Kinds: 1 black, 2 red, 3 blue, 4 green, 6 bold, 21 underlined, 22 red underlined.
    int DrawText(QPainter& p, int column, int line, const std::string& text, int kind, int textColorIndex = 0);
    // The same at a pixel x; small draws in the small font, lowered by drop pixels.
    int DrawTextAt(QPainter& p, int x, int line, const std::string& text, int kind, int textColorIndex = 0,
                   bool small = false, int drop = 0);
    // Runs of text one after another from x: raised and lowered runs in the small
    // font, a third of a line above or below the base line. Returns the pixel width.
    int DrawRunsAt(QPainter& p, int x, int line, const std::vector<TScriptRun>& runs, int kind, int textColorIndex = 0);
    // A name's runs from x: Greek letters as such, subscripts in the small font a
    // third of a line lower, a raised part a third higher, the accent over the base.
    // Returns the pixel width.
    int DrawNameAt(QPainter& p, int x, int line, const TNameLayout& name, int kind, int textColorIndex = 0);
    // The content y that the small letters of a lowered run on a line reach down to.
    int LoweredBottom(int line) const;
    static QColor KindColour(int kind);
    QFont FontForKind(int kind) const;

    // Renders the whole content (not only what is in view) into an image.
    QImage RenderContent(int width, int height);

    std::function<void(QPainter&)> paintContent;
    std::function<void(const QPoint& contentPoint, Qt::MouseButton button, bool doubleClick)> pressed;
    std::function<bool(int key)> keyPressed;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateRanges();
    QSize content_;
};

}  // namespace qel
