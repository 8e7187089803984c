/*
 * Colours each line of a text document according to the categories found by CategoriseLine.
 * ReadPreferences prepares the formats, and highlightBlock applies them to runs of equal category.
 * The scan state is stored with each block, so a comment can continue from one line to the next.
 */
#include "windows/ui/CommentHighlighter.h"

#include "core/base/DrawingHelpers.h"
#include "core/settings/Settings.h"
#include "platform/qt/TextCodec.h"
#include "windows/EquationEditing.h"

namespace qel {

namespace {
QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
}  // namespace

CommentHighlighter::CommentHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) { ReadPreferences(); }

void CommentHighlighter::ReadPreferences() {
    plain_ = QTextCharFormat();
    // Equations in black, so that comments stand out in their colours.
    plain_.setForeground(QColor(Qt::black));
    for (int k = 0; k < 2; ++k) {
        QTextCharFormat f;
        f.setForeground(FromRgb(ColorIndexToRGB(Preferences.CommentColors[static_cast<std::size_t>(k)])));
        // Screen styles: 0 plain, 1 italic, 2 bold, 3 bold italic.
        const int style = Preferences.TextStyles[static_cast<std::size_t>(k)];
        f.setFontItalic(style == 1 || style == 3);
        f.setFontWeight(style >= 2 ? QFont::Bold : QFont::Normal);
        comment_[k] = f;
    }
    // The text already shown keeps its old formats until it is highlighted again.
    rehighlight();
}

QTextCharFormat CommentHighlighter::FormatOf(int category) const {
    if (category == 0 || category == 1) return comment_[category];
    return plain_;
}

void CommentHighlighter::highlightBlock(const QString& text) {
    CommentScanState state = CommentScanState::Unpack(previousBlockState());
    // Categories count bytes of the converted line, while setFormat counts characters of text, so
    // the positions match only as long as one character gives one byte.
    const std::string line = platform::ToWindows1252(text);
    const std::vector<TextCategory> cats = CategoriseLine(line, state);
    int runStart = 0;
    // Goes one past the end to close the last run. Categories 0, 0, -1 give setFormat(0, 2) at i =
    // 2 and setFormat(2, 1) at i = 3; an empty line sets nothing.
    for (int i = 1; i <= static_cast<int>(cats.size()); ++i) {
        if (i < static_cast<int>(cats.size()) && cats[static_cast<std::size_t>(i)] == cats[static_cast<std::size_t>(runStart)]) continue;
        setFormat(runStart, i - runStart, FormatOf(static_cast<int>(cats[static_cast<std::size_t>(runStart)])));
        runStart = i;
    }
    // Qt hands this value to the next block as its previous state, and highlights that block again
    // when the value changes.
    setCurrentBlockState(state.Pack());
}

}  // namespace qel
