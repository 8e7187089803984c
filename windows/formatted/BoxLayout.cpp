/*
 * Builds the two-dimensional layout of an equation from flat lists of boxes, each box with its own
 * rectangle. MakeTextBox measures the smallest pieces; the Layout functions take finished lists,
 * shift them beside or above one another, line up their axes and join them into one longer list.
 * The front box of a finished list normally carries the rectangle of the whole, which ExtentOf
 * relies on when the list becomes part of something larger. Group codes left on the boxes tell
 * later steps where sums, separators and exponents are, and so where parentheses are needed. All
 * measuring goes through the one surface in TLayoutState, whose selected font changes on the way.
 */
#include "windows/formatted/BoxLayout.h"

#include <algorithm>
#include <climits>

namespace qel {

namespace {

// While any is false, into holds nothing yet and is replaced, so its initial zeros never stretch
// the union. Callers that start from a real rectangle pass any as true.
void UniteRect(TIntRect& into, const TIntRect& r, bool& any) {
    if (!any) {
        into = r;
        any = true;
        return;
    }
    into.Left = std::min(into.Left, r.Left);
    into.Top = std::min(into.Top, r.Top);
    into.Right = std::max(into.Right, r.Right);
    into.Bottom = std::max(into.Bottom, r.Bottom);
}

void MoveRect(TIntRect& r, int32_t dx, int32_t dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
}

// Walks a list and tells for each box whether it lies in a raised part (an exponent
// or a summand's raised piece): from a box of group 12 (or a lone -12) up to and
// including the next box of group -12.
template <class Visit>
void ForEachOutsideRaised(const TBoxList& list, Visit&& visit) {
    bool raised = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TFormatBox& b = list[i];
        // An end mark met outside a raised part is skipped by itself and opens nothing. That is
        // how an exponent of a single box appears: LayoutPower writes the start mark and then the
        // end mark on the same box, and the end mark remains.
        if (!raised && (b.Group == bgRaisedStart || b.Group == bgRaisedEnd)) {
            if (b.Group == bgRaisedStart) raised = true;
            continue;
        }
        if (raised) {
            if (b.Group == bgRaisedEnd) raised = false;
            continue;
        }
        visit(i);
    }
}

int32_t Middle(const TIntRect& r) { return (r.Top + r.Bottom) / 2; }

bool IsOpening(const TFormatBox& b) {
    return b.Text == "(" || b.Kind == bkLeftBracket || b.Kind == bkLeftBracket2;
}
bool IsClosing(const TFormatBox& b) {
    return b.Text == ")" || b.Kind == bkRightBracket || b.Kind == bkRightBracket2;
}

// Stricter than NeedsParens: a product, a fraction bar or an earlier exponent counts as well, and
// brackets are not looked at. So the base of a second power is wrapped, as in (x²)³.
bool HasGroupedBox(const TBoxList& list) {
    return std::any_of(list.begin(), list.end(), [](const TFormatBox& b) { return b.Group != bgNone; });
}

void RemoveCodes(std::string& text, char a, char b) {
    text.erase(std::remove_if(text.begin(), text.end(), [&](char c) { return c == a || c == b; }), text.end());
}

}  // namespace

// The font stays selected on the surface, so code that measures must select its own first. The
// limits apply to the font alone: a box keeps the size it was given, even outside 6 to 28.
void SelectBoxFont(TLayoutState& s, int32_t size, int32_t style) {
    s.Surface->SetFont(std::clamp(size, 6, 28), style);
}

// Measures a text of at most 30 characters and places it at left 0, top s.Y; callers move it from
// there. The codes for accents and subscripts stay in Text, only their width is taken out.
TFormatBox MakeTextBox(TLayoutState& s, const std::string& source, int32_t size, int32_t style) {
    TFormatBox box;
    std::string text = source.substr(0, 30);
    int32_t dashes = 0;
    for (char& c : text)
        if (c == '-') {
            c = EnDash;
            ++dashes;
        }
    SelectBoxFont(s, size, style);
    // The height comes from a fixed sample, so boxes of one font line up whatever letters they
    // hold.
    box.Height = s.Surface->TextHeight("Hg");
    std::string plain = text;
    RemoveCodes(plain, SuperscriptStart, SuperscriptEnd);
    box.Width = s.Surface->TextWidth(plain) + 2 * s.UnitX * dashes;
    const std::size_t bar = text.find('_');
    if (bar != std::string::npos) {
        // A subscript starts the width afresh: for "T_in" at size 12, "T" is measured at 12, "in"
        // at 10, and one unit is added between them.
        box.Width = s.Surface->TextWidth(text.substr(0, bar));
        if (text.find('@') != std::string::npos) {
            box.Width -= s.Surface->TextWidth("@");
            box.Height = s.Surface->TextHeight("D");
        }
        if (text.find(BracketSubscriptEnd) != std::string::npos)
            box.Width -= s.Surface->TextWidth(std::string(1, BracketSubscriptEnd));
        SelectBoxFont(s, size - 2, style);
        box.Width += s.Surface->TextWidth(text.substr(bar + 1)) + s.UnitX;
        SelectBoxFont(s, size, style);
    }
    // Accent codes take no width of their own.
    if (text.find("\\.") != std::string::npos) box.Width -= s.Surface->TextWidth("\\.");
    for (const char* accent : {"\\*", "\\_", "\\^"})
        if (text.find(accent) != std::string::npos) box.Width -= s.Surface->TextWidth("\\");
    box.Width = std::max(box.Width, 0);
    box.Text = text;
    box.Size = size;
    box.Style = style;
    box.Rect = {0, s.Y, box.Width, s.Y + box.Height};
    return box;
}

TBoxList SingleBox(TLayoutState& s, const std::string& text, int32_t size, int32_t style) {
    return {MakeTextBox(s, text, size, style)};
}

// Size -1 marks a box that only bounds others. ExtentOf, GetWidth and GetHeight pass over such
// boxes inside a list and count the ones with a positive size.
TFormatBox MakeGroupBox(const TIntRect& rect) {
    TFormatBox g;
    g.Size = -1;
    g.Rect = rect;
    return g;
}

TIntRect ExtentOf(const TBoxList& list) {
    TIntRect r;
    bool any = false;
    // The front box counts whatever its size, being the one that bounds the list. Its rectangle
    // therefore has to move along with the rest, as ShiftH and ShiftV see to.
    if (!list.empty()) UniteRect(r, list.front().Rect, any);
    for (const TFormatBox& b : list)
        if (b.Size > 0) UniteRect(r, b.Rect, any);
    return r;
}

// Finds the height at which a list lines up with its neighbours: the widest fraction bar decides,
// otherwise the middle of what is not raised. The list is not const because the chosen bar is
// marked as bkAxisBar; both kinds are searched, so a bar marked by an earlier call still counts.
int32_t AxisOf(TBoxList& list, const TLayoutState& s) {
    if (list.empty()) return s.Y;
    if (list.size() == 1) return Middle(list.front().Rect);
    TIntRect unionRect;
    bool any = false;
    int32_t bar = -1;
    ForEachOutsideRaised(list, [&](std::size_t i) {
        const TFormatBox& b = list[i];
        // Raised parts have been left out by the walk, so neither a tall exponent nor a fraction
        // inside it moves the line of its base.
        if (b.Width <= 0) return;
        UniteRect(unionRect, b.Rect, any);
        if ((b.Kind == bkBar || b.Kind == bkAxisBar) && (bar < 0 || b.Width > list[bar].Width))
            bar = static_cast<int32_t>(i);
    });
    if (bar >= 0) {
        list[bar].Kind = bkAxisBar;
        return list[bar].Rect.Top + 9 * s.UnitY;
    }
    if (!any) {
        // Wholly raised (an exponent on its own): the middle of what it shows.
        for (const TFormatBox& b : list)
            if (b.Width > 0) UniteRect(unionRect, b.Rect, any);
        if (!any) unionRect = list.front().Rect;
    }
    return Middle(unionRect);
}

// Only list moves; reference keeps its place, though its widest bar may get marked by AxisOf.
void AlignAxis(TBoxList& reference, TBoxList& list, const TLayoutState& s) {
    ShiftV(list, AxisOf(reference, s) - AxisOf(list, s));
}

void ShiftH(TBoxList& list, int32_t dx) {
    for (TFormatBox& b : list) MoveRect(b.Rect, dx, 0);
}

void ShiftV(TBoxList& list, int32_t dy) {
    for (TFormatBox& b : list) MoveRect(b.Rect, 0, dy);
}

int32_t GetWidth(const TBoxList& list) {
    if (list.empty()) return 0;
    int32_t right = INT32_MIN;
    for (const TFormatBox& b : list)
        if (b.Size > 0) right = std::max(right, b.Rect.Left + b.Width);
    // The width runs from the left of the front box to the furthest right edge of a sized box, so
    // the front box has to be the leftmost. With no sized box at all, the front box's own Width is
    // the answer.
    if (right == INT32_MIN) return list.front().Width;
    return right - list.front().Rect.Left;
}

// Exponents are left out, so that brackets around x² stay as low as those around x. A list that is
// wholly raised falls back on its front box.
int32_t GetHeight(const TBoxList& list) {
    if (list.empty()) return 0;
    TIntRect r;
    bool any = false;
    ForEachOutsideRaised(list, [&](std::size_t i) {
        if (list[i].Size > 0) UniteRect(r, list[i].Rect, any);
    });
    if (!any) r = list.front().Rect;
    return r.Bottom - r.Top;
}

void WrapGroup(TBoxList& list) {
    if (list.empty()) return;
    const TIntRect r = ExtentOf(list);
    // A front box without a positive size is reused and only gets the new rectangle, so wrapping
    // twice does not pile up group boxes, and a fraction group keeps its kind.
    if (list.front().Size > 0)
        list.insert(list.begin(), MakeGroupBox(r));
    else
        list.front().Rect = r;
}

void AppendBoxes(TBoxList& list, const TBoxList& tail) { list.insert(list.end(), tail.begin(), tail.end()); }

// Only Kind changes. The group code stays, so NeedsParens still recognises a sum afterwards.
void MakeUnbreakable(TBoxList& list) {
    for (TFormatBox& b : list)
        if (b.Kind == bkOperator) b.Kind = bkText;
}

void Parenthesize(TLayoutState& s, TBoxList& list) {
    if (list.empty()) return;
    const int32_t h = GetHeight(list);
    TFormatBox open, close;
    // A list taller than one line gets drawn brackets, whose Size is their height and not a font
    // size. With UnitX 1, a height of 60 gives a width of 12, while 30 would give 6 and is raised
    // to 7.
    if (h > s.LineHeight) {
        open.Size = close.Size = h;
        open.Kind = bkLeftBracket;
        close.Kind = bkRightBracket;
        open.Height = close.Height = h;
        open.Width = close.Width = std::max(h / 5, 7 * s.UnitX);
    } else {
        open = MakeTextBox(s, "(", s.BaseFontSize, 0);
        close = MakeTextBox(s, ")", s.BaseFontSize, 0);
        open.Width += s.UnitX;
    }
    TIntRect r = ExtentOf(list);
    // The bracket is measured up from the bottom because h leaves out exponents while the extent
    // includes them. The extent is taken again after the shift, since the closing bracket belongs
    // at the moved right edge.
    open.Rect = {r.Left, r.Bottom - h, r.Left + open.Width, r.Bottom};
    ShiftH(list, open.Width);
    r = ExtentOf(list);
    close.Rect = {r.Right + s.UnitX, r.Bottom - h, r.Right + s.UnitX + close.Width, r.Bottom};
    list.insert(list.begin(), open);
    list.push_back(close);
    WrapGroup(list);
}

// Here r tells that a sum is open to the outside, o that a plus or minus has been met, and f that
// a bracket opened before any of them. In "(a+b)" the closing bracket finds f set and clears r, so
// no parentheses are added; in "(a+b)+c" the second plus sets r again.
bool NeedsParens(const TBoxList& list) {
    int32_t depth = 0;
    bool r = false, f = false, o = false, closedLast = false;
    for (const TFormatBox& b : list) {
        closedLast = false;
        if (b.Group == bgPlus || b.Group == bgMinus) r = o = true;
        if (IsOpening(b)) {
            ++depth;
            if (!o) f = true;
        } else if (IsClosing(b)) {
            --depth;
            closedLast = true;
            if (depth == 0) {
                if (f) r = false;
                f = false;
            }
        }
    }
    if (closedLast && f) r = false;
    return r;
}

TBoxList LayoutBinaryOp(TLayoutState& s, TBoxList left, TBoxList right, int32_t op) {
    std::string text;
    int32_t extra = 0;
    switch (op) {
        case bgSeparator: text = s.ListSeparator + " "; break;
        case bgPlus: text = " + "; extra = s.UnitX; break;
        case bgMinus: text = std::string(" ") + EnDash + " "; extra = 3 * s.UnitX; break;
        case bgEquals: text = s.InRoutine ? " := " : "  =  "; break;
        default: text = std::string(" ") + MiddleDot + " "; extra = s.UnitX; break;
    }
    // Only the right side of a minus needs this: a-(b+c) changes its meaning without parentheses,
    // (a+b)-c does not.
    if (op == bgMinus && NeedsParens(right)) Parenthesize(s, right);
    int32_t w = GetWidth(left) + s.UnitX;
    if (op == bgTimes) {
        if (NeedsParens(left)) Parenthesize(s, left);
        if (NeedsParens(right)) Parenthesize(s, right);
        // Parentheses may just have widened the left side, so its width is taken again, here
        // without the extra unit.
        w = GetWidth(left);
    }
    TFormatBox box = MakeTextBox(s, text, s.BaseFontSize, 0);
    box.Width += extra;
    if (op == bgPlus || op == bgMinus || op == bgTimes) box.Kind = bkOperator;
    // The operator stays readable in the finished list, where NeedsParens and HasGroupedBox look
    // for it when this result becomes an operand.
    box.Group = op;
    const int32_t x0 = left.empty() ? 0 : left.front().Rect.Left;
    box.Rect.Left = x0 + w + s.UnitX;
    box.Rect.Right = box.Rect.Left + box.Width;
    TBoxList opList{box};
    AlignAxis(left, opList, s);
    const TIntRect rr = ExtentOf(right);
    // The right side starts where the operator box ends. With x0 0, a left width of 40, UnitX 1
    // and a plus of width 12, w is 41, the operator spans 42 to 54, and the right side begins at
    // 54.
    ShiftH(right, x0 + w + box.Width + s.UnitX - rr.Left);
    AlignAxis(opList, right, s);
    TIntRect u = ExtentOf(left);
    const TIntRect ur = ExtentOf(right);
    bool any = true;
    UniteRect(u, ur, any);
    TBoxList result{MakeGroupBox(u)};
    AppendBoxes(result, left);
    AppendBoxes(result, opList);
    AppendBoxes(result, right);
    return result;
}

TBoxList LayoutNegate(TLayoutState& s, TBoxList operand) {
    int32_t depth = 0;
    bool sum = false;
    for (const TFormatBox& b : operand) {
        if (b.Kind == bkLeftBracket || b.Kind == bkLeftBracket2) ++depth;
        if (b.Kind == bkRightBracket || b.Kind == bkRightBracket2) --depth;
        // A sum outside drawn brackets would have the sign bind to its first term alone; a product
        // reads the same without parentheses.
        if (depth == 0 && (b.Group == bgPlus || b.Group == bgMinus)) sum = true;
    }
    if (sum) Parenthesize(s, operand);
    TFormatBox dash = MakeTextBox(s, std::string(1, EnDash), s.BaseFontSize, 0);
    dash.Width += 2 * s.UnitX;
    const TIntRect r = ExtentOf(operand);
    dash.Rect.Left = r.Left;
    dash.Rect.Right = r.Left + dash.Width;
    TBoxList dashList{dash};
    AlignAxis(operand, dashList, s);
    ShiftH(operand, dash.Width);
    AppendBoxes(dashList, operand);
    WrapGroup(dashList);
    return dashList;
}

namespace {

bool IsSingleDigit(const TBoxList& list) {
    return list.size() == 1 && list[0].Kind == bkText && list[0].Text.size() == 1 &&
           list[0].Text[0] >= '0' && list[0].Text[0] <= '9';
}

}  // namespace

TBoxList LayoutFraction(TLayoutState& s, TBoxList n, TBoxList d) {
    // Two single digits such as 1/2 stay on the line even when stacked fractions are wanted; 12/5
    // gets a bar unless InlineFractions is set.
    if (s.InlineFractions || (IsSingleDigit(n) && IsSingleDigit(d))) {
        TFormatBox slash = MakeTextBox(s, " / ", s.BaseFontSize, 0);
        slash.Group = bgSlash;
        slash.Width += 2 * s.UnitX;
        const TIntRect rn = ExtentOf(n);
        slash.Rect.Left = rn.Right + s.UnitX;
        slash.Rect.Right = slash.Rect.Left + slash.Width;
        TBoxList slashList{slash};
        AlignAxis(n, slashList, s);
        ShiftH(d, slashList[0].Rect.Right - ExtentOf(d).Left);
        AlignAxis(n, d, s);
        AppendBoxes(n, slashList);
        AppendBoxes(n, d);
        WrapGroup(n);
        return n;
    }
    // The parts of a stacked fraction or an exponent lose their operator kind, since they hold
    // their place only relative to each other.
    MakeUnbreakable(n);
    MakeUnbreakable(d);
    const int32_t wn = GetWidth(n), wd = GetWidth(d);
    const TIntRect rn = ExtentOf(n);
    TFormatBox bar;
    bar.Kind = bkBar;
    bar.Group = bgBar;
    bar.Size = s.BaseFontSize;
    bar.Width = std::max(wn, wd) + 4 * s.UnitY;
    bar.Height = s.UnitX;
    bar.Rect.Left = rn.Left;
    // The rectangles overlap the bar on purpose of the arithmetic. With both units 1, a line
    // height of 20 and a numerator from 0 to 20, the bar spans 0 to 1, the numerator moves to -13
    // to 7, and the denominator starts at 15. AxisOf then gives 9, close to the middle of a plain
    // line.
    bar.Rect.Top = rn.Bottom - s.LineHeight;
    bar.Rect.Bottom = bar.Rect.Top + s.UnitY;
    bar.Rect.Right = bar.Rect.Left + bar.Width;
    int32_t lowest = INT32_MIN;
    for (const TFormatBox& b : n) lowest = std::max(lowest, b.Rect.Bottom);
    ShiftV(n, bar.Rect.Bottom + 6 * s.UnitX - lowest);
    ShiftH(n, bar.Rect.Left + (bar.Width - wn) / 2 - rn.Left);
    const TIntRect rd = ExtentOf(d);
    ShiftV(d, bar.Rect.Top + s.LineHeight - 5 * s.UnitY - rd.Top);
    ShiftH(d, bar.Rect.Left + (bar.Width - wd) / 2 - rd.Left);
    TBoxList parts = n;
    parts.push_back(bar);
    AppendBoxes(parts, d);
    TFormatBox group = MakeGroupBox(ExtentOf(parts));
    TIntRect u = group.Rect;
    bool any = true;
    // ExtentOf skips unsized boxes behind the front one, so they are united here separately.
    for (const TFormatBox& b : parts) UniteRect(u, b.Rect, any);
    group.Rect = u;
    group.Kind = bkFractionGroup;
    parts.insert(parts.begin(), group);
    return parts;
}

// The exponent must not be empty, as its first and last boxes receive the raised marks. It is
// shrunk first and placed afterwards, because scaling by 7/8 about the origin also moves it.
TBoxList LayoutPower(TLayoutState& s, TBoxList base, TBoxList e) {
    MakeUnbreakable(e);
    for (TFormatBox& b : e) {
        if (b.Size > 5) b.Size -= 3;
        b.Rect = {b.Rect.Left * 7 / 8, b.Rect.Top * 7 / 8, b.Rect.Right * 7 / 8, b.Rect.Bottom * 7 / 8};
        b.Width = b.Rect.Right - b.Rect.Left;
    }
    if (HasGroupedBox(e)) {
        Parenthesize(s, e);
        ShiftH(e, -1);
    }
    e.front().Group = bgRaisedStart;
    e.back().Group = bgRaisedEnd;
    // sin²(x): a function name followed by nothing but its arguments.
    std::size_t name = 0;
    while (name < base.size() && base[name].Size == -1) ++name;
    // For a function name with only its arguments behind it, the exponent goes between the two. An
    // operator outside the brackets, as in sin(x)+1, rules this out.
    bool functionPower = name < base.size() && base[name].IsFunctionName;
    if (functionPower) {
        int32_t depth = 0;
        for (std::size_t i = name + 1; i < base.size(); ++i) {
            if (IsOpening(base[i])) ++depth;
            if (IsClosing(base[i])) --depth;
            if (depth == 0 && base[i].Group != bgNone) functionPower = false;
        }
    }
    if (functionPower) {
        const TFormatBox& n = base[name];
        ShiftH(e, n.Rect.Right - ExtentOf(e).Left);
        ShiftV(e, n.Rect.Top + 3 * s.UnitY - AxisOf(e, s));
        const int32_t ew = GetWidth(e);
        for (std::size_t i = name + 1; i < base.size(); ++i) MoveRect(base[i].Rect, ew, 0);
        // The insertion can reallocate base, so n, a reference into it, must not be used from here
        // on.
        base.insert(base.begin() + static_cast<std::ptrdiff_t>(name) + 1, e.begin(), e.end());
    } else {
        if (HasGroupedBox(base)) Parenthesize(s, base);
        const TIntRect rb = ExtentOf(base);
        ShiftH(e, rb.Right - ExtentOf(e).Left);
        ShiftV(e, rb.Top + 3 * s.UnitY - AxisOf(e, s));
        const int32_t axisB = AxisOf(base, s);
        const int32_t eBottom = ExtentOf(e).Bottom;
        // A tall exponent is lifted until its bottom rests on the base's axis. With UnitY 1 and
        // the axis at 10, a bottom at 30 moves up by 20, while one at 12 stays, being within the 3
        // units allowed.
        if (axisB < eBottom - 3 * s.UnitY) ShiftV(e, -(eBottom - axisB));
        AppendBoxes(base, e);
    }
    TIntRect u;
    bool any = false;
    for (const TFormatBox& b : base)
        if (b.Size > 0 || &b == &base.front()) UniteRect(u, b.Rect, any);
    base.insert(base.begin(), MakeGroupBox(u));
    return base;
}

TBoxList LayoutSqrt(TLayoutState& s, TBoxList radicand) {
    MakeUnbreakable(radicand);
    const TIntRect r = ExtentOf(radicand);
    TFormatBox root;
    root.Kind = bkRoot;
    root.Rect = {r.Left, r.Top - 2 * s.UnitY, r.Left, r.Bottom + s.UnitY};
    // The room for the root sign grows with its height: a radicand 20 high with units of 1 makes
    // the sign 23 high and shifts the radicand right by 13.
    const int32_t d = (root.Rect.Bottom - root.Rect.Top) / 2 + 2 * s.UnitX;
    ShiftH(radicand, d);
    root.Width = d + GetWidth(radicand);
    root.Height = root.Rect.Bottom - root.Rect.Top;
    root.Rect.Right = root.Rect.Left + root.Width;
    radicand.insert(radicand.begin(), root);
    TIntRect u = root.Rect;
    bool any = true;
    UniteRect(u, ExtentOf(TBoxList(radicand.begin() + 1, radicand.end())), any);
    // The root stands at the front of the list and takes the place of a group box, so its
    // rectangle has to cover everything.
    radicand.front().Rect = u;
    return radicand;
}

TBoxList LayoutAbs(TLayoutState& s, TBoxList operand) {
    MakeUnbreakable(operand);
    const TIntRect r = ExtentOf(operand);
    TFormatBox right;
    right.Kind = bkAbsBar;
    right.Size = s.BaseFontSize;
    right.Width = 7 * s.UnitX;
    right.Height = GetHeight(operand);
    right.Rect = {r.Right, r.Bottom + 2 * s.UnitY - right.Height, r.Right + right.Width, r.Bottom + 2 * s.UnitY};
    operand.push_back(right);
    TFormatBox left = right;
    // The right bar is already in the list and counts in this height. For an operand from 0 to 20
    // with UnitY 1, the right bar spans 2 to 22, the height is now 22, and 20 + 4 - 22 puts the
    // left bar's top at 2 as well.
    left.Height = GetHeight(operand);
    left.Rect = {r.Left, r.Bottom + 4 * s.UnitY - left.Height, r.Left + left.Width, r.Bottom + 2 * s.UnitY};
    ShiftH(operand, 7 * s.UnitX);
    operand.insert(operand.begin(), left);
    WrapGroup(operand);
    return operand;
}

TBoxList LayoutNamedArguments(TLayoutState& s, const std::string& name, TBoxList arguments, int32_t gap,
                              bool functionName, int32_t nameStyle) {
    return LayoutNamedArguments(s, MakeTextBox(s, name, s.BaseFontSize, nameStyle), std::move(arguments), gap,
                                functionName);
}

TBoxList LayoutNamedArguments(TLayoutState& s, TFormatBox n, TBoxList arguments, int32_t gap, bool functionName) {
    // LayoutPower reads this flag to decide whether an exponent may stand between the name and its
    // arguments.
    n.IsFunctionName = functionName ? 1 : 0;
    n.Width += 2 * s.UnitX;
    n.Rect.Right = n.Rect.Left + n.Width;
    TBoxList result{n};
    Parenthesize(s, arguments);
    AlignAxis(result, arguments, s);
    // The two units added to the name's width are taken off again, so gap counts from the end of
    // the measured name.
    ShiftH(arguments, n.Rect.Left + n.Width - 2 * s.UnitX + gap - ExtentOf(arguments).Left);
    AppendBoxes(result, arguments);
    WrapGroup(result);
    return result;
}

TBoxList LayoutFunctionCall(TLayoutState& s, const std::string& name, TBoxList argument) {
    return LayoutNamedArguments(s, name, std::move(argument), 2 * s.UnitX, true);
}

// Extends list in place but leaves its front rectangle as it was; the caller wraps the list once
// the last piece is on. An empty tail is not expected, and JoinArguments filters those out.
void JoinWithBox(TLayoutState& s, TBoxList& list, const std::string& text, int32_t style, int32_t group,
                 TBoxList tail) {
    TFormatBox box = MakeTextBox(s, text, s.BaseFontSize, style);
    box.Group = group;
    const TIntRect r = ExtentOf(list);
    box.Rect.Left = r.Right;
    box.Rect.Right = r.Right + box.Width;
    TBoxList boxList{box};
    AlignAxis(list, boxList, s);
    ShiftH(tail, box.Rect.Right - ExtentOf(tail).Left);
    AlignAxis(list, tail, s);
    AppendBoxes(list, boxList);
    AppendBoxes(list, tail);
}

TBoxList JoinArguments(TLayoutState& s, std::vector<TBoxList> arguments, bool comma) {
    TBoxList result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        TBoxList& a = arguments[i];
        if (a.empty()) continue;
        // Testing result rather than the index lets leading empty arguments drop out without
        // leaving a separator behind.
        if (result.empty()) {
            ShiftH(a, -ExtentOf(a).Left);
            result = std::move(a);
            continue;
        }
        JoinWithBox(s, result, comma ? s.ListSeparator + " " : std::string(" "), 0, bgSeparator, std::move(a));
    }
    // With no arguments at all, a box of zero width and one line height keeps the list non-empty,
    // so that brackets can still be put around it.
    if (result.empty()) result.push_back(MakeGroupBox({0, s.Y, 0, s.Y + s.LineHeight}));
    WrapGroup(result);
    return result;
}

TBoxList LayoutCall2(TLayoutState& s, const std::string& name, TBoxList a, TBoxList b, bool comma) {
    std::vector<TBoxList> args;
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    TBoxList joined = JoinArguments(s, std::move(args), comma);
    if (name.empty()) {
        Parenthesize(s, joined);
        return joined;
    }
    // The name is not flagged as a function here, so a power of such a call goes after the closing
    // bracket, and the separator's group code makes LayoutPower wrap the whole call first.
    return LayoutNamedArguments(s, name, std::move(joined), 2 * s.UnitX, false);
}

TBoxList LayoutCall3(TLayoutState& s, const std::string& name, TBoxList a, TBoxList b, TBoxList c) {
    std::vector<TBoxList> args;
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    args.push_back(std::move(c));
    return LayoutNamedArguments(s, name, JoinArguments(s, std::move(args)), 2 * s.UnitX, false);
}

TBoxList LayoutPolarToRect(TLayoutState& s, TBoxList a, TBoxList b) {
    JoinWithBox(s, a, std::string(" ") + static_cast<char>(208) + " ", platform::tsSymbol, bgNone, std::move(b));
    WrapGroup(a);
    return a;
}

namespace {

// Limits of an integral: smaller and pressed together about their left edge.
void ShrinkLimit(TBoxList& limit) {
    if (limit.empty()) return;
    const int32_t x0 = limit.front().Rect.Left;
    for (TFormatBox& b : limit) {
        // Sizes go down by 4 but stay at least 1, so that a sized box does not turn into one the
        // extents skip.
        if (b.Size > 0) b.Size = std::max(b.Size - 4, 1);
        b.Rect.Left = x0 + (b.Rect.Left - x0) * 7 / 10;
        b.Rect.Right = x0 + (b.Rect.Right - x0) * 7 / 10;
        b.Width = b.Rect.Right - b.Rect.Left;
    }
}

}  // namespace

// Either limit may be null or empty and is then left out. The lists behind the pointers are shrunk
// and moved in place, then copied into the result, so the caller's limits are changed afterwards.
TBoxList LayoutIntegral(TLayoutState& s, TBoxList f, const std::string& variable, bool variableGreek,
                        TBoxList* lower, TBoxList* upper) {
    if (lower) ShrinkLimit(*lower);
    if (upper) ShrinkLimit(*upper);
    Parenthesize(s, f);
    const TIntRect rf = ExtentOf(f);
    TFormatBox blank = MakeTextBox(s, " ", s.BaseFontSize, 0);
    blank.Rect.Left = rf.Right;
    blank.Rect.Right = rf.Right + blank.Width;
    TFormatBox d = MakeTextBox(s, "d", s.BaseFontSize, 0);
    d.Rect.Left = blank.Rect.Right;
    d.Rect.Right = d.Rect.Left + d.Width;
    TFormatBox v = MakeTextBox(s, variable, s.BaseFontSize, variableGreek ? platform::tsSymbol : 0);
    v.Rect.Left = d.Rect.Right + s.UnitX;
    v.Rect.Right = v.Rect.Left + v.Width;
    TBoxList tail{blank, d, v};
    AlignAxis(f, tail, s);
    AppendBoxes(f, tail);
    WrapGroup(f);

    const int32_t hf = GetHeight(f);
    // The sign grows with the integrand: a height of 60 with UnitY 1 gives 40 + 12 = 52.
    // SelectBoxFont still measures at no more than 28, so Size can exceed the font used for the
    // height.
    const int32_t size = std::max(2 * hf / s.UnitY / 3 + 12, s.BaseFontSize + 2);
    TFormatBox sign;
    sign.Kind = bkIntegral;
    sign.Size = size;
    sign.Style = platform::tsSymbol;
    SelectBoxFont(s, size / 4, platform::tsSymbol);
    const int32_t w = s.Surface->TextWidth(std::string(1, static_cast<char>(186))) + 4 * s.UnitX;
    SelectBoxFont(s, size, platform::tsSymbol);
    sign.Height = s.Surface->TextHeight(std::string(1, static_cast<char>(242)));
    sign.Width = w;
    sign.Rect = {0, s.Y, 0, s.Y + sign.Height * 3 / 4};
    TBoxList signList{sign};
    AlignAxis(f, signList, s);
    TFormatBox& g = signList.front();
    g.Rect.Left = ExtentOf(f).Left;
    g.Rect.Right = g.Rect.Left + w + (2 * size / 6) * s.UnitX;
    if (upper && !upper->empty()) {
        ShiftH(*upper, g.Rect.Left + w + s.UnitX - ExtentOf(*upper).Left);
        const TIntRect ru = ExtentOf(*upper);
        // The bottom of the upper limit lands half its own height below the sign's top, which
        // centres the limit on that edge.
        ShiftV(*upper, g.Rect.Top + (ru.Bottom - ru.Top) / 2 - ru.Bottom);
        upper->front().Rect.Top -= 4 * s.UnitX;
    }
    if (lower && !lower->empty()) {
        ShiftH(*lower, g.Rect.Left + w - ExtentOf(*lower).Left);
        const TIntRect rl = ExtentOf(*lower);
        ShiftV(*lower, (size / 6) * s.UnitX + (g.Rect.Bottom - rl.Top) * 3 / 4);
    }
    // The integrand moves only now, because the sign took its left edge from the integrand's old
    // place.
    ShiftH(f, g.Rect.Right - ExtentOf(f).Left);
    TBoxList result = signList;
    if (upper) AppendBoxes(result, *upper);
    if (lower) AppendBoxes(result, *lower);
    AppendBoxes(result, f);
    result.insert(result.begin(), MakeGroupBox(ExtentOf(result)));
    TIntRect u = result.front().Rect;
    bool any = true;
    for (const TFormatBox& b : result) UniteRect(u, b.Rect, any);
    result.front().Rect = u;
    return result;
}

TBoxList LayoutSumProduct(TLayoutState& s, bool product, const std::string& lowerText,
                          const std::string& upperText, TBoxList summand) {
    TFormatBox lower = MakeTextBox(s, lowerText, s.BaseFontSize - 3, 0);
    TFormatBox upper = MakeTextBox(s, upperText, s.BaseFontSize - 3, 0);
    Parenthesize(s, summand);
    TFormatBox sign = MakeTextBox(s, product ? "P" : "S", 24, platform::tsSymbol);
    sign.Kind = product ? bkProduct : bkSum;
    if (product) sign.Width += 2 * s.UnitX;
    // The sign's box is at least as wide as the lower limit, so a long "i=1" style text does not
    // run into the summand.
    sign.Width = std::max(sign.Width, lower.Width) + 3 * s.UnitX;
    sign.Rect.Right = sign.Rect.Left + sign.Width;
    TBoxList signList{sign};
    AlignAxis(summand, signList, s);
    const TIntRect rs = signList.front().Rect;
    ShiftH(summand, rs.Right + 4 * s.UnitX - ExtentOf(summand).Left);
    // Centres a limit on the sign's box, two units to the left, and sets its bottom edge. It uses
    // rs, taken after the axis alignment, since the local sign still has its old vertical place.
    const auto centre = [&](TFormatBox& limit, int32_t bottom) {
        const int32_t dx = (sign.Width - limit.Width) / 2 + rs.Left - limit.Rect.Left - 2 * s.UnitX;
        limit.Rect.Left += dx;
        limit.Rect.Right += dx;
        const int32_t dy = bottom - limit.Rect.Bottom;
        limit.Rect.Top += dy;
        limit.Rect.Bottom += dy;
    };
    centre(lower, rs.Bottom + 8 * s.UnitY);
    centre(upper, rs.Top + 4 * s.UnitY);
    TBoxList result{signList.front(), lower, upper};
    AppendBoxes(result, summand);
    result.insert(result.begin(), MakeGroupBox(ExtentOf(result)));
    return result;
}

TBoxList LayoutArrayElement(TLayoutState& s, TBoxList name, std::vector<TBoxList> indices) {
    TFormatBox n = name.empty() ? MakeTextBox(s, "", s.BaseFontSize, 0) : name.front();
    std::string text = n.Text;
    if (!text.empty() && text.front() == '\'') text.erase(0, 1);
    if (!text.empty() && text.back() == '\'') text.pop_back();
    // The name is measured again because its quotes are gone. Only the first box of name is used.
    n = MakeTextBox(s, text, n.Size > 0 ? n.Size : s.BaseFontSize, n.Style);
    TBoxList joined = JoinArguments(s, std::move(indices));
    for (TFormatBox& b : joined) {
        if (b.Size > 0) b.Size = n.Size - 2;
        const int32_t h = b.Rect.Bottom - b.Rect.Top;
        // The indices drop by half the name's font size, 6 units for size 12, and keep their
        // height.
        b.Rect.Top += (n.Size / 2) * s.UnitY;
        b.Rect.Bottom = b.Rect.Top + h;
    }
    // Beside the name, one unit after it, as a written subscript is drawn.
    ShiftH(joined, n.Rect.Right + s.UnitX - ExtentOf(joined).Left);
    TBoxList result{n};
    AppendBoxes(result, joined);
    TIntRect u = ExtentOf(result);
    // The name's box doubles as the bounding box of the element: its rectangle grows over the
    // indices, while its Width remains that of the name alone.
    result.front().Rect = u;
    return result;
}

void MakePowerOfTen(TLayoutState& s, TFormatBox& box) {
    SelectBoxFont(s, box.Size, box.Style);
    box.Kind = bkPowerOfTen;
    // The letter "E" is swapped for "x10 " in the width only; Text keeps it. The rectangle grows
    // by two units above and below on each call, so a box should pass through here once.
    box.Width = s.Surface->TextWidth(box.Text) + s.Surface->TextWidth("x10 ") + s.UnitX - s.Surface->TextWidth("E");
    box.Rect.Right = box.Rect.Left + box.Width;
    box.Rect.Top -= 2 * s.UnitY;
    box.Rect.Bottom += 2 * s.UnitY;
}

TFormatBox MakePiBox(TLayoutState& s) {
    TFormatBox box = MakeTextBox(s, "p", s.BaseFontSize, platform::tsSymbol);
    box.Kind = bkPi;
    return box;
}

}  // namespace qel
