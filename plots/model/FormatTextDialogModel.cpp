/*
 * Runs the text dialog directly on the window's list of texts. The constructor chooses or places
 * the text, Initial fills the controls from it, and Store writes them back for Ok and Apply. Texts
 * are remembered by index, because adding one may move the others; edited_ is -1 when there is
 * nothing to edit, and each action checks that first. In new-text mode untouched_ is set after
 * Apply has placed a further blank text and cleared by typing, which decides what the next Apply
 * or Ok does.
 */
#include "plots/model/FormatTextDialogModel.h"

#include <algorithm>
#include <charconv>
#include "core/base/RunState.h"
#include "core/settings/Settings.h"

namespace qel {

namespace {

constexpr const char* NewTextCaption = "New Text";
// A new text takes the look of the last one once the window holds three.
constexpr std::size_t TextsBeforeCopiedLook = 3;
constexpr int16_t NewTextSize = 10;
// Each Apply places the next new text this much lower.
constexpr int16_t ApplyStep = 20;
constexpr int16_t MaxAngle = 90;

// Blanks around the number are allowed, but the rest must be consumed entirely: " 12 " gives 12,
// while "12.5" stops at the point and "+12" at the sign, and both are refused. out is written only
// on success.
bool WholeNumber(const std::string& text, int16_t& out) {
    std::size_t a = text.find_first_not_of(' '), b = text.find_last_not_of(' ');
    if (a == std::string::npos) return false;
    int value = 0;
    const char* first = text.data() + a;
    const char* last = text.data() + b + 1;
    const auto r = std::from_chars(first, last, value);
    if (r.ec != std::errc() || r.ptr != last) return false;
    // Sizes that draw nothing or cannot be held are refused like a non-number.
    if (value < 1 || value > 999) return false;
    out = static_cast<int16_t>(value);
    return true;
}

}  // namespace

bool AngleChoiceAllowed(const std::string& text) {
    return text.find('\\') == std::string::npos && text.find('_') == std::string::npos;
}

TFormatTextDialogModel::TFormatTextDialogModel(TPlotWindow& w, int32_t index, int32_t firstSelected) : w_(w), newMode_(index < 0) {
    const auto selected = std::count_if(w_.Texts.begin(), w_.Texts.end(), [](const TPlotTextItem& t) { return t.Selected; });
    if (newMode_) {
        int16_t font = Preferences.PlotTextFonts[0], size = NewTextSize, style = 0, color = 0;
        if (w_.Texts.size() >= TextsBeforeCopiedLook) {
            // The look is copied into plain values before NewText runs, since adding a text may
            // move the one referred to here.
            const TPlotTextItem& last = w_.Texts.back();
            font = last.Font;
            size = last.Size;
            style = last.Style;
            color = last.Color;
        }
        TPlotTextItem& t = w_.NewText(NewTextCaption, 0, 0, font, size, style, color, 1);
        t.Pending = -1;
        edited_ = static_cast<int32_t>(w_.Texts.size()) - 1;
    } else {
        // A valid firstSelected wins over index as soon as at least one text is selected.
        edited_ = selected > 0 && firstSelected >= 0 && firstSelected < static_cast<int32_t>(w_.Texts.size()) ? firstSelected : index;
        several_ = selected > 1;
    }
    // Guards the indexing below; with -1 Ok reports success without storing, and the other actions
    // do nothing.
    if (edited_ < 0 || edited_ >= static_cast<int32_t>(w_.Texts.size())) {
        edited_ = -1;
        return;
    }
    firstCreated_ = static_cast<std::size_t>(edited_);
    TPlotTextItem& t = w_.Texts[firstCreated_];
    // Done before the snapshot, so original_ and Initial both see the corrected angle.
    if (t.Angle > MaxAngle || t.Angle < -MaxAngle) t.Angle = 0;
    original_ = t;
}

TTextDialogSettings TFormatTextDialogModel::Initial() const {
    TTextDialogSettings s;
    if (edited_ < 0) return s;
    const TPlotTextItem& t = w_.Texts[static_cast<std::size_t>(edited_)];
    s.Text = t.Text;
    s.Size = std::to_string(t.Size);
    s.Font = t.Font;
    s.Color = t.Color;
    s.Orientation = t.Orientation;
    s.Angle = t.Angle;
    s.Opaque = t.Opaque;
    s.Framed = t.Framed;
    s.Style = t.Style;
    s.Legend = t.LegendCurve;
    return s;
}

bool TFormatTextDialogModel::Store(TPlotTextItem& t, const TTextDialogSettings& s, bool single) {
    int16_t size = 0;
    // Checked before anything is written, so a refused size leaves the text unchanged.
    if (!WholeNumber(s.Size, size)) return false;
    if (single) t.Text = s.Text.substr(0, PlotTextChars);
    t.Color = s.Color;
    t.Size = size;
    t.Font = s.Font;
    t.Orientation = s.Orientation;
    t.Angle = std::clamp<int16_t>(s.Angle, -MaxAngle, MaxAngle);
    t.Pending = 0;
    if (single) t.LegendCurve = s.Legend;
    t.Opaque = s.Opaque;
    t.Framed = s.Framed;
    t.Style = s.Style;
    // The old width and height no longer fit the new look, so they are marked for measuring again;
    // the position in the first two entries stays.
    t.Extent[2] = UnmeasuredExtent;
    t.Extent[3] = UnmeasuredExtent;
    return true;
}

bool TFormatTextDialogModel::Ok(const TTextDialogSettings& s) {
    if (edited_ < 0) return true;
    // The previous Apply already stored its settings, so s is ignored here. edited_ then lies past
    // the end of the list, so Ok must be the last call on the model.
    if (newMode_ && untouched_) {
        // The blank text the last Apply placed goes again.
        w_.Texts.pop_back();
        DocumentSaved = 0;
        PlotWindowChanged(w_.Number());
        return true;
    }
    TPlotTextItem& e = w_.Texts[static_cast<std::size_t>(edited_)];
    if (!Store(e, s, !several_)) return false;
    if (several_) {
        // The others take only what the dialog changed, and always the style.
        for (std::size_t i = 0; i < w_.Texts.size(); ++i) {
            TPlotTextItem& t = w_.Texts[i];
            if (!t.Selected || static_cast<int32_t>(i) == edited_) continue;
            // Compared with the snapshot, not with t: if the size went from 10 to 12, a selected
            // text of size 8 becomes 12, but if it stayed at 10, that text keeps its 8.
            if (e.Color != original_.Color) t.Color = e.Color;
            if (e.Size != original_.Size) t.Size = e.Size;
            if (e.Font != original_.Font) t.Font = e.Font;
            if (e.Orientation != original_.Orientation) t.Orientation = e.Orientation;
            if (e.Framed != original_.Framed) t.Framed = e.Framed;
            if (e.Opaque != original_.Opaque) t.Opaque = e.Opaque;
            t.Style = e.Style;
            t.Extent[2] = UnmeasuredExtent;
            t.Extent[3] = UnmeasuredExtent;
        }
    }
    DocumentSaved = 0;
    PlotWindowChanged(w_.Number());
    return true;
}

bool TFormatTextDialogModel::Apply(const TTextDialogSettings& s) {
    if (!newMode_ || edited_ < 0) return false;
    if (untouched_) {
        // Re-applies to the text the previous Apply confirmed.
        if (w_.Texts.size() < 2) return false;
        // The last text is the untouched blank one, so the confirmed text is the one before it.
        Store(w_.Texts[w_.Texts.size() - 2], s, true);
        PlotWindowChanged(w_.Number());
        return true;
    }
    TPlotTextItem& current = w_.Texts[static_cast<std::size_t>(edited_)];
    if (!Store(current, s, true)) return false;
    // A copy: the new text may move the window's texts, and `current` with them.
    const TPlotTextItem applied = current;
    TPlotTextItem& next = w_.NewText(NewTextCaption, 0, 0, applied.Font, applied.Size, applied.Style, applied.Color, 1);
    next.Extent[0] = applied.Extent[0];
    // Capped to stay within 16 bits: 100 becomes 120, but 32590 becomes 32600.
    next.Extent[1] = static_cast<int16_t>(std::min(32600, applied.Extent[1] + ApplyStep));
    next.Pending = -1;
    edited_ = static_cast<int32_t>(w_.Texts.size()) - 1;
    // Set only after the blank text is in place; from here until TextTyped, Ok would remove that
    // text.
    untouched_ = true;
    DocumentSaved = 0;
    PlotWindowChanged(w_.Number());
    return true;
}

void TFormatTextDialogModel::Cancel() {
    if (!newMode_ || edited_ < 0) return;
    // Everything from the first text placed goes, including those Apply confirmed. This relies on
    // new texts being appended; the minimum keeps the start within the list.
    w_.Texts.erase(w_.Texts.begin() + static_cast<std::ptrdiff_t>(std::min(firstCreated_, w_.Texts.size())), w_.Texts.end());
    DocumentSaved = 0;
    PlotWindowChanged(w_.Number());
}

void TFormatTextDialogModel::Delete() {
    if (edited_ < 0) return;
    w_.Texts.erase(w_.Texts.begin() + edited_);
    // Turns any later Ok, Apply, Cancel or Delete into a call that changes nothing.
    edited_ = -1;
    DocumentSaved = 0;
    PlotWindowChanged(w_.Number());
}

std::array<uint8_t, 24> SymbolGridChars(int32_t grid) {
    static const char lower[] = "abgdezhqiklmnxoprstufcyw";
    std::array<uint8_t, 24> cells{};
    if (grid == 1 || grid == 2) {
        for (std::size_t k = 0; k < 24; ++k)
            cells[k] = static_cast<uint8_t>(grid == 1 ? lower[k] : lower[k] - 'a' + 'A');
        return cells;
    }
    // Plus-minus, infinity, product, sum, integral, diamond, degree, partial, bullet,
    // not equal, approximately, less or equal, the arrows, greater or equal, the
    // double arrows, angle; then three cells of a chi carrying the accents.
    static const uint8_t symbols[24] = {177, 165, 213, 229, 242, 168, 176, 182, 183, 185, 187, 163,
                                        171, 172, 173, 174, 175, 179, 219, 222, 208, 'C', 'C', 'C'};
    std::copy(std::begin(symbols), std::end(symbols), cells.begin());
    return cells;
}

TSymbolInsertion SymbolGridInsertion(int32_t grid, int32_t cell) {
    // Cells count from 1, hence the - 1 when the table is read below.
    if (grid < 1 || grid > 3 || cell < 1 || cell > 24) return {};
    if (grid == 3) {
        if (cell == 7) return {std::string(1, static_cast<char>(176)), 1};  // the degree sign itself
        if (cell == 22) return {"\\.", 2};
        if (cell == 23) return {"\\_", 2};
        if (cell == 24) return {"\\^", 2};
    }
    const char c = static_cast<char>(SymbolGridChars(grid)[static_cast<std::size_t>(cell - 1)]);
    // Grid 1, cell 1 gives the four characters "\sa\" with the caret at 3, before the closing
    // backslash, so what is typed next stays inside the symbol run. The accent codes above have no
    // closing part, so there the caret goes to the end.
    return {std::string("\\s") + c + "\\", 3};
}

}  // namespace qel
