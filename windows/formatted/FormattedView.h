// The Formatted Equations window without its display: one drawing pass lays out and
// draws the include lines, every FUNCTION and PROCEDURE with its header and END line,
// every MODULE, then the main program, with the shown comments in their places; the
// view keeps where each item was drawn, its drag offset and its selection mark, and
// answers clicks, drags, Select All and Copy.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "core/model/ModelStore.h"
#include "windows/formatted/EquationFormatter.h"
#include "windows/formatted/FormatBox.h"
#include "windows/formatted/FormattedDrawing.h"

namespace qel {

class TPrintJob;

enum class TFormattedOutput : uint8_t { Screen, Print, Copy };

struct TFormattedPass {
    TFormattedOutput Output = TFormattedOutput::Screen;
    TPrintJob* Job = nullptr;     // the job a print pass prints into
    int32_t BaseFontSize = 13;
    int32_t UnitX = 1;
    int32_t UnitY = 1;
    int32_t VisibleTop = 0;       // the visible band, in view coordinates
    int32_t VisibleBottom = 1 << 30;
    int32_t PageWidth = 999999;   // where comments wrap and printed lines break
    int32_t LeftMargin = 0;
    int32_t RightMargin = 40;
    bool DrawAll = false;         // format every equation, not only those near the band
    bool CommentColours = true;
    bool ClearSelection = false;  // copying: each copied item loses its mark
};

// One drawn item: an equation, a routine's header (+n) or END line (-n), or a
// module's MODULE line (+index) or END line (-index).
struct TFormatRecord {
    TIntRect Rect;            // where it was drawn, without its drag offset
    const TEquationRecord* Equation = nullptr;
    int32_t Routine = 0;
    int32_t Module = 0;
    std::string Key;
};

// What stays with an item across passes and compiles.
struct TFormattedItem {
    int32_t DX = 0, DY = 0;   // drag offset in screen pixels
    bool Selected = false;
    bool IsComment = false;
    TIntRect LastRect;        // the last drawing, without the offset
    bool Drawn = false;
};

class FormattedView {
public:
    // One pass onto surface. False when an equation could not be formatted: the
    // message was reported at it and the window is to close.
    bool Draw(platform::DrawingSurface& surface, const TFormattedPass& pass);

    // The output line reached and the widest x of the last pass.
    int32_t Bottom() const { return line_; }
    int32_t MaxX() const { return maxX_; }
    // The line reached by the last full pass; 0 after activation.
    int32_t DrawnHeight = 0;
    const std::vector<TFormatRecord>& Records() const { return records_; }
    std::map<std::string, TFormattedItem>& Items() { return items_; }

    // Activation: the next pass draws everything again.
    void Activated();
    // The item under a point (view coordinates, offsets included); empty: none.
    std::string ItemAt(int32_t x, int32_t y) const;
    // The rectangle of an item with its offset.
    TIntRect ItemRect(const std::string& key) const;
    // A press, the moves and the release of the left button: a release at most one
    // pixel away toggles the item's selection, a longer drag moves it. A press on no
    // item unselects everything.
    void Press(int32_t x, int32_t y);
    void Release(int32_t x, int32_t y);
    bool Dragging() const { return !dragKey_.empty(); }
    TPoint PressPoint() const { return {pressX_, pressY_}; }
    const std::string& DragKey() const { return dragKey_; }
    void UnselectAll();
    // Marks the items lying wholly inside the band top..bottom.
    void SelectAll(int32_t top, int32_t bottom);
    bool IsSelected() const;
    // The equation of an item (for the jump to its text); nullptr for other items.
    const TEquationRecord* EquationOf(const std::string& key) const;

    // Puts the selected items on the clipboard as a picture (text measured by measurer)
    // and unselects them; false when nothing was selected or the clipboard took nothing.
    bool CopySelection(platform::DrawingSurface& measurer);

    // Drops everything kept (a new document).
    void Reset();

private:
    struct Row;
    bool DrawChain(const TEquationRecord* first, int32_t routine, const TModuleRecord* module, const std::string& text);
    // An item drawn before and now far from the visible band only moves the line on
    // by its stored height: true when it was skipped so.
    bool SkipFarItem(const TFormattedItem& item, int32_t y, bool sameRow, int32_t eqLine);
    // Places an equation's boxes on the row at y (beside the row's last item when
    // sameRow, indented inside a routine or module) and draws them; returns the rect drawn.
    TIntRect PlaceAndDraw(TBoxList& list, const TFormattedItem& item, int32_t y, bool sameRow, bool indented);
    // A printed equation wider than the page, on as many lines as it needs.
    void DrawAcrossLines(TBoxList& list, const TFormattedItem& item, TPen& pen, const TIntRect& r, int32_t x,
                         int32_t h, int32_t room);
    void DrawComments(int32_t before, const std::string& text, int32_t nextLine, int32_t previousLine);
    void DrawCommentText(const std::string& comment, int32_t kind, int32_t x, int32_t y, TFormattedItem& item);
    // The word and the bold name of a header or END line (a routine's with its Greek
    // letters, greekName); nullptr when a copy leaves it out.
    TFormattedItem* BeginBlockLine(const std::string& key, const std::string& word, const std::string& name,
                                   TPen& pen, bool greekName = false);
    // The lines it takes: 1, or 2 with the header's "$Common " line.
    int32_t DrawRoutineLine(int32_t routine, bool header);
    void DrawModuleLine(const TModuleRecord* module, bool header);
    void AdvanceLine(int32_t h);
    void CloseRow();
    // The line (1-based) of a position of the Equations text.
    int32_t LineOf(int32_t position) const;
    std::string EquationKey(const TEquationRecord& e, int32_t routine, int32_t module);
    void Invert(const TIntRect& r, const TFormattedItem& item);
    int32_t ScaledX(int32_t dx) const;
    int32_t ScaledY(int32_t dy) const;

    platform::DrawingSurface* surface_ = nullptr;
    TFormattedPass pass_;
    TLayoutState layout_;
    TFormatPassState walk_;
    int32_t line_ = 0;
    int32_t lineStep_ = 0;
    int32_t maxX_ = 0;
    int32_t x0_ = 0;
    bool rowOpen_ = false;
    int32_t rowTop_ = 0, rowBottom_ = 0, rowRight_ = 0, rowLine_ = -1;
    int32_t commentIndent_ = 0;
    int32_t previousEnd_ = -1;
    const TCommentSpan* commentCursor_ = nullptr;
    TIntRect lastCommentRect_{9999, 9999, 0, 0};
    std::map<std::string, int32_t> keyCounts_;
    std::vector<int32_t> lineStarts_;  // where each line of the Equations text begins
    std::vector<TFormatRecord> records_;
    std::map<std::string, TFormattedItem> items_;
    std::string dragKey_;
    int32_t pressX_ = 0, pressY_ = 0;
};

// The one view of the program's Formatted Equations window (the print job reads it too).
FormattedView& TheFormattedView();

}  // namespace qel
