#include "windows/formatted/FormattedView.h"

#include <algorithm>
#include <cmath>
#include <set>
#include "core/compiler/CharacterSets.h"
#include "core/compiler/CompileContext.h"
#include "core/base/RunState.h"
#include "core/base/ShellServices.h"
#include "core/compiler/LineReader.h"
#include "core/errors/ErrorState.h"
#include "core/model/EquationRecords.h"
#include "core/model/ModelStore.h"
#include "core/settings/Settings.h"
#include "core/text/DisplayNames.h"
#include "platform/PictureClipboard.h"
#include "windows/formatted/BoxLayout.h"
#include "windows/formatted/DuplicateRanges.h"
#include "windows/formatted/DuplicateTemplates.h"
#include "windows/formatted/EquationWalk.h"
#include "windows/formatted/FormattedDrawing.h"
#include "windows/print/PrintJob.h"

namespace qel {

namespace {

constexpr uint32_t IncludeGreen = 0x008000;
// Items this far below the visible band are still formatted.
constexpr int32_t VisibleSlack = 64;

// "Else" in front of the ELSE statement of a one-line IF, on the statement's axis.
void PrefixElse(TLayoutState& s, TBoxList& list) {
    TBoxList head = SingleBox(s, "  Else  ", s.BaseFontSize, 0);
    AlignAxis(list, head, s);
    ShiftH(list, ExtentOf(head).Right - ExtentOf(list).Left);
    head.front().Indent = list.front().Indent;
    AppendBoxes(head, list);
    list = std::move(head);
}

bool IsShownComment(const TCommentSpan& span) {
    TCommentSpanInfo info;
    return span.Category == 1 || (GetCommentSpanInfo(&span, info) && info.IsQuoted);
}

TIntRect Inflate(TIntRect r, int32_t dx, int32_t dy) {
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
    return r;
}

TIntRect Moved(TIntRect r, int32_t dx, int32_t dy) {
    r.Left += dx;
    r.Right += dx;
    r.Top += dy;
    r.Bottom += dy;
    return r;
}

// A PROCEDURE call, a MODULE call inside a module and an external procedure's CALL
// leave one record per output, all at the CALL's text.
bool IsCallOutputRecord(const TEquationRecord& e) {
    const std::size_t n = e.Tokens.size();
    if (n < 2 || e.Tokens[n - 1] != tkEquals) return false;
    const TTokenCode call = e.Tokens[n - 2];
    return call == tkUserFunction || call == tkModuleCall || call == tkExternalProcedureOutput;
}

// The record of a call's first output: in a DUPLICATE block each copy of the CALL
// starts with one. A PROCEDURE's code ends with the output's number, the routine's,
// the call and "="; a MODULE's and a library procedure's with the output's number,
// the call and "=".
bool StartsCall(const TEquationRecord& e) {
    if (!IsCallOutputRecord(e) || e.Constants.empty()) return false;
    if (e.Tokens[e.Tokens.size() - 2] != tkUserFunction) return e.Constants.back() == 1;
    return e.Constants.size() >= 2 && e.Constants[e.Constants.size() - 2] == 1;
}

// A later copy of a DUPLICATE block's statement: only the first copy is shown.
// A statement's label and a one-line IF's condition stand ahead of the statement that
// shares their text; they start no DUPLICATE copies.
bool LeadsItsLine(const TEquationRecord& e) { return (e.Label > 0 && e.Tokens.empty()) || e.IfTargets; }

bool IsRepeatedCopy(const TEquationRecord* previous, const TEquationRecord& e) {
    return previous && previous->TextStart == e.TextStart && e.Label == 0 && e.TextEnd > 0 &&
           !IsCallOutputRecord(e) && !LeadsItsLine(*previous);
}

bool Holds(const TIntRect& r, int32_t x, int32_t y) { return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom; }

}  // namespace

FormattedView& TheFormattedView() {
    static FormattedView view;
    return view;
}

void FormattedView::Reset() {
    items_.clear();
    records_.clear();
    DrawnHeight = 0;
    dragKey_.clear();
}

void FormattedView::Activated() {
    DrawnHeight = 0;
    lastCommentRect_ = {9999, 9999, 0, 0};
    walk_.OutputNames.clear();
}

int32_t FormattedView::ScaledX(int32_t dx) const {
    if (pass_.Output != TFormattedOutput::Print) return dx;
    return static_cast<int32_t>(std::lround(static_cast<double>(dx) * pass_.Job->PrintDotsPerInch / 96.0));
}

int32_t FormattedView::ScaledY(int32_t dy) const {
    if (pass_.Output != TFormattedOutput::Print) return dy;
    return static_cast<int32_t>(std::lround(static_cast<double>(dy) * pass_.Job->PrintLayoutDPI / 96.0));
}

void FormattedView::AdvanceLine(int32_t h) {
    if (pass_.Output != TFormattedOutput::Print) {
        line_ += h;
        return;
    }
    if (h % 2) ++h;
    const int32_t k = (2 * h + lineStep_ - 1) / std::max(lineStep_, 1);
    line_ += k * lineStep_ / 2;
    TPrintJob& job = *pass_.Job;
    if (line_ >= job.PrintPageHeight - lineStep_ * 3 / 2 && job.PrintAbortState < 2) {
        job.NewPrintPage();
        line_ = job.PrintLine * job.PrintLineHeight + k * lineStep_ / 2;
    }
}

void FormattedView::CloseRow() {
    if (!rowOpen_) return;
    rowOpen_ = false;
    AdvanceLine(lineStep_);
}

int32_t FormattedView::LineOf(int32_t position) const {
    if (position < 0) return 0;
    return static_cast<int32_t>(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position) -
                                lineStarts_.begin());
}

std::string FormattedView::EquationKey(const TEquationRecord& e, int32_t routine, int32_t module) {
    std::string key = "E" + std::to_string(module) + ":" + std::to_string(routine) + ":" + e.Text;
    const int32_t n = keyCounts_[key]++;
    return key + "#" + std::to_string(n);
}

void FormattedView::Invert(const TIntRect& r, const TFormattedItem& item) {
    if (pass_.Output != TFormattedOutput::Screen || !item.Selected) return;
    surface_->InvertRect(r.Left + item.DX, r.Top + item.DY, r.Right + item.DX, r.Bottom + item.DY);
}

bool FormattedView::Draw(platform::DrawingSurface& surface, const TFormattedPass& pass) {
    surface_ = &surface;
    pass_ = pass;
    records_.clear();
    keyCounts_.clear();
    walk_.BlockDepth = 0;
    walk_.PendingElse = 0;
    layout_ = TLayoutState{};
    layout_.Surface = &surface;
    layout_.UnitX = pass.UnitX;
    layout_.UnitY = pass.UnitY;
    layout_.ShowSubscripts = Preferences.ShowSubscripts != 0;
    layout_.ListSeparator = std::string(1, ListSeparator);
    lineStep_ = SetupFonts(layout_, pass.BaseFontSize);
    if (pass.Output == TFormattedOutput::Print) {
        // Sizes are in screen pixels; the printer's fonts scale them by its resolution.
        const TPrintJob& job = *pass.Job;
        layout_.LineHeight = job.PrintLineHeight;
        lineStep_ = job.PrintLinesPerPage > 0 ? job.PrintPageHeight / job.PrintLinesPerPage : job.PrintLineHeight;
        if (lineStep_ % 2) ++lineStep_;
        layout_.IndentStep = 30 * pass.UnitX;
        line_ = job.PrintLine * job.PrintLineHeight;
    } else {
        surface.SetFont(layout_.BaseFontSize, 0);
        layout_.IndentStep = 3 * surface.TextWidth("0");
        line_ = pass.Output == TFormattedOutput::Copy ? -2 : 5;
    }
    maxX_ = 0;
    rowOpen_ = false;
    rowLine_ = -1;
    commentIndent_ = 0;
    previousEnd_ = -1;
    commentCursor_ = CommentList;
    lastCommentRect_ = {9999, 9999, 0, 0};
    ErrorCode = 0;
    AdvanceLine(lineStep_);
    x0_ = pass.Output == TFormattedOutput::Print ? pass.LeftMargin : 10 * pass.UnitX;
    const std::string text = EquationWindow().Text();
    lineStarts_.assign(1, 0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts_.push_back(static_cast<int32_t>(i) + 1);

    // $INCLUDE lines, in green; each entry is the whole line ("$Include " and the name).
    for (const TIncludeEntry& include : CurrentCompile().IncludeList) {
        surface.SetColor(IncludeGreen);
        TPen pen{x0_, line_, 0};
        SelectBoxFont(layout_, layout_.BaseFontSize, 0);
        DrawString(layout_, pen, include.Text);
        maxX_ = std::max(maxX_, pen.MaxX);
        AdvanceLine(lineStep_);
        surface.SetColor(0);
    }

    bool ok = true;
    // FUNCTIONs and PROCEDUREs.
    for (int32_t r = 1; r <= RoutineCount && ok; ++r) {
        const TRoutineRecord* routine = RoutineTable[r];
        if (!routine || routine->IsLibrary || (routine->FirstEquation && routine->FirstEquation->FromInclude)) continue;
        if (!pass.DrawAll && line_ > pass.VisibleBottom + VisibleSlack) break;
        DrawComments(routine->HeaderStart - 1, text, -1, -1);
        CloseRow();
        const int32_t headerLines = DrawRoutineLine(r, true);
        // The header's own lines, and room for a root sign's top on the first statement.
        AdvanceLine(headerLines * layout_.LineHeight + lineStep_ / 2);
        walk_.BlockDepth = 0;
        walk_.PendingElse = 0;
        ok = DrawChain(routine->FirstEquation, r, MainModule, text);
        CloseRow();
        if (!ok) break;
        DrawRoutineLine(r, false);
        AdvanceLine(lineStep_);
        AdvanceLine(lineStep_);
    }
    // MODULEs in text order.
    std::vector<const TModuleRecord*> modules;
    for (const TModuleRecord* m : ModuleList)
        // Only those the last compile found in the text: a MODULE deleted since keeps
        // its record and its old equations.
        if (m && m != MainModule && !m->IsLibrary && m->IsDefined && m->FirstEquation) modules.push_back(m);
    std::stable_sort(modules.begin(), modules.end(),
                     [](const TModuleRecord* a, const TModuleRecord* b) { return a->FirstLine < b->FirstLine; });
    for (const TModuleRecord* m : modules) {
        if (!ok) break;
        TCurrentModuleScope scope(const_cast<TModuleRecord*>(m));
        CloseRow();
        DrawModuleLine(m, true);
        AdvanceLine(layout_.LineHeight + lineStep_ / 2);
        ok = DrawChain(m->FirstEquation, 0, m, text);
        CloseRow();
        if (!ok) break;
        DrawModuleLine(m, false);
        AdvanceLine(lineStep_);
        AdvanceLine(lineStep_);
    }
    // The main program, then the comments after its last equation.
    if (ok) {
        TCurrentModuleScope scope(MainModule);
        ok = DrawChain(MainModule ? MainModule->FirstEquation : nullptr, 0, MainModule, text);
        if (ok) {
            DrawComments(static_cast<int32_t>(text.size()) + 1, text, 999999, -1);
            CloseRow();
            AdvanceLine(lineStep_);
        }
    }
    surface.SetColor(0);
    if (ok && pass.Output == TFormattedOutput::Screen) DrawnHeight = line_;
    return ok;
}

namespace {

// A record that goes with the one before it: the statement after its label or
// one-line IF, the outputs of one CALL.
bool Continues(const TEquationRecord* before, const TEquationRecord& e) {
    return before && before->TextStart == e.TextStart && !IsRepeatedCopy(before, e) && !StartsCall(e);
}

// The chain in drawing order. The ELSE statement of a one-line IF stands off the
// chain: it is drawn after the THEN statement, on its row, and the chain goes on
// from there.
class TChainOrder {
public:
    const TEquationRecord* Next(const TEquationRecord* e) {
        if (e->IfTargets && e->IfTargets->OwnedElse) oneLineIf_ = e->IfTargets;
        if (oneLineIf_ && e == oneLineIf_->WhenTrue) {
            elseStatement_ = oneLineIf_->OwnedElse;
            afterElse_ = e->Next;
            oneLineIf_ = nullptr;
            return elseStatement_;
        }
        if (e == elseStatement_) return afterElse_;
        return e->Next;
    }
    bool IsElse(const TEquationRecord* e) const { return e == elseStatement_; }

private:
    const TIfTargets* oneLineIf_ = nullptr;
    const TEquationRecord* elseStatement_ = nullptr;
    const TEquationRecord* afterElse_ = nullptr;
};

// DUPLICATE blocks: each statement of a block is shown once (its first copy),
// however many statements the block holds and whatever its limits; the copies of
// the later index values repeat a text already shown. Asked once per record, in
// drawing order.
class TRepeatFilter {
public:
    explicit TRepeatFilter(const std::string& text) : blocks_(text) {}
    const std::vector<TDuplicateRange>& LoopsAt(int32_t textStart) const { return blocks_.At(textStart); }
    // previousShown: the last record drawn.
    bool Repeats(const TEquationRecord& e, bool isElse, const TEquationRecord* previousShown) {
        goesWithPrevious_ = Continues(previousRecord_, e);
        const std::vector<TDuplicateRange>& loops = LoopsAt(e.TextStart);
        bool repeated = false;
        if (isElse) {
            // A one-line IF's ELSE branch goes with its IF: in a block, with a later
            // copy's IF it is a later copy too.
            repeated = elseOfRepeat_;
        } else if (loops.empty()) {
            repeated = IsRepeatedCopy(previousShown, e);
        } else {
            repeated = goesWithPrevious_ ? previousSkipped_ : shown_.count(e.TextStart) > 0;
            if (!repeated) shown_.insert(e.TextStart);
        }
        if (e.IfTargets && e.IfTargets->OwnedElse) elseOfRepeat_ = repeated;
        previousRecord_ = &e;
        previousSkipped_ = repeated;
        return repeated;
    }
    // Whether the record last asked about goes with the one before it.
    bool GoesWithPrevious() const { return goesWithPrevious_; }

private:
    const TDuplicateSpans blocks_;
    std::set<int32_t> shown_;
    const TEquationRecord* previousRecord_ = nullptr;
    bool previousSkipped_ = false;
    bool goesWithPrevious_ = false;
    bool elseOfRepeat_ = false;  // the last one-line IF with an ELSE was a later copy
};

// A jump: GOTO and the label number.
bool IsGoto(const TEquationRecord& e) { return e.Tokens.size() >= 2 && e.Tokens[0] == tkLabel; }

// What an IF's condition leads to when it holds: 0 a statement of its own line, 1 a
// label of the user's, 2 past its block, 3 back to its REPEAT.
int32_t ConditionKind(const TEquationRecord& e) {
    const TEquationRecord* then = e.IfTargets ? e.IfTargets->WhenTrue : nullptr;
    if (!then || !IsGoto(*then)) return 0;
    const int32_t label = then->Tokens[1];
    return label <= formatwalk::LastLabelNumber ? 1 : label < formatwalk::RepeatLabel ? 2 : 3;
}

// The records a block's statement is drawn from, in place of its first copy's from
// first on (first and the records that go with it), one for one: its template's.
// Empty when the statement is drawn from its first copy: a labelled statement, an
// ELSE or ENDIF line, or a template that does not compile or does not match the copy
// record for record. A jump is the copy's own (it names no index, and its label is
// the one the copy's ELSE and ENDIF close). links: a MODULE call's template links.
std::vector<const TEquationRecord*> WrittenRecords(TDuplicateTemplates& templates, const TEquationRecord& first,
                                                   int32_t routine, const TModuleRecord* module,
                                                   const std::string& text, const TEquationRecord*& links) {
    links = nullptr;
    const std::string statement = StatementText(text, first.TextStart, first.TextEnd);
    if (first.ModuleCall < 0) {
        const TModuleRecord* owner = module ? module : MainModule;
        const std::vector<TEquationRecord*>* made = owner ? templates.LinksFor(statement, first, *owner) : nullptr;
        if (!made) return {};
        links = made->front();
        return {made->back()};
    }
    std::vector<const TEquationRecord*> copy{&first};
    for (const TEquationRecord* r = first.Next; r && Continues(copy.back(), *r); r = r->Next) copy.push_back(r);
    const std::vector<TEquationRecord*>* made = templates.For(statement, routine);
    // What an IF's condition leads to (its branch, its jump) stands apart from it in
    // the copy; in the template it follows the condition.
    const bool condition = copy.size() == 1 && first.IfTargets;
    if (!made || made->size() < copy.size() || (!condition && made->size() != copy.size())) return {};
    std::vector<const TEquationRecord*> shown;
    for (std::size_t k = 0; k < copy.size(); ++k) {
        const TEquationRecord& c = *copy[k];
        const TEquationRecord& t = *(*made)[k];
        if (c.Label != 0 || c.ModuleCall < 0 || IsCallOutputRecord(c) != IsCallOutputRecord(t) ||
            IsGoto(c) != IsGoto(t) || (c.IfTargets != nullptr) != (t.IfTargets != nullptr) ||
            ConditionKind(c) != ConditionKind(t) ||
            (c.IfTargets && (c.IfTargets->OwnedElse != nullptr) != (t.IfTargets->OwnedElse != nullptr)))
            return {};
        shown.push_back(IsGoto(c) ? &c : &t);
    }
    return shown;
}

}  // namespace

bool FormattedView::DrawChain(const TEquationRecord* first, int32_t routine, const TModuleRecord* module,
                              const std::string& text) {
    const bool copying = pass_.Output == TFormattedOutput::Copy;
    const bool printing = pass_.Output == TFormattedOutput::Print;
    const int32_t moduleIndex = module ? module->Index : 0;
    int32_t previousLine = -1;
    const TEquationRecord* previousShown = nullptr;
    TRepeatFilter repeats(text);
    // A statement of a block is drawn as written, with its index (X[i] = 2*i).
    TDuplicateTemplates templates;
    std::vector<const TEquationRecord*> written;
    std::size_t writtenAt = 0;
    const TEquationRecord* writtenLinks = nullptr;
    const TEquationRecord* writtenElse = nullptr;  // of the one-line IF drawn as written
    TChainOrder order;
    for (const TEquationRecord* e = first; e; e = order.Next(e)) {
        if (printing && pass_.Job->PrintAbortState >= 2) break;
        if (e->FromInclude) continue;
        // The copies a MODULE call or a DUPLICATE block leaves in the chain: a block
        // shows its first copy with the ranges; a call's copies are the module's own,
        // and its last link shows the CALL.
        if (!e->Text.empty() && e->Text[0] == '@' && e->ModuleCall >= 0) continue;
        const bool isElse = order.IsElse(e);
        if (repeats.Repeats(*e, isElse, previousShown)) continue;
        const std::vector<TDuplicateRange>& loops = repeats.LoopsAt(e->TextStart);
        const bool goesWithPrevious = repeats.GoesWithPrevious();
        const bool goesOn = e->Next && Continues(e, *e->Next);
        const std::string key = EquationKey(*e, routine, moduleIndex);
        TFormattedItem& item = items_[key];
        if (copying && !item.Selected) continue;
        if (copying && pass_.ClearSelection) item.Selected = false;

        DrawComments(e->TextStart, text, LineOf(e->TextStart), previousLine);
        const int32_t eqLine = LineOf(e->TextStart);
        // In a routine only a label or a one-line IF keeps its statement beside it.
        const bool sameRow = rowOpen_ && eqLine == rowLine_ &&
                             (routine == 0 || isElse || (previousShown && LeadsItsLine(*previousShown)));
        if (!sameRow) {
            CloseRow();
            rowTop_ = line_;
            rowBottom_ = line_;
            rowRight_ = 0;
        }
        const int32_t y = sameRow ? rowTop_ : line_;
        previousLine = eqLine;
        previousEnd_ = e->TextEnd;
        previousShown = e;
        if (SkipFarItem(item, y, sameRow, eqLine)) {
            records_.push_back({item.LastRect, e, routine, moduleIndex, key});
            continue;
        }
        layout_.Y = y;
        // A block's statement: its template's record in place of the copy's; when
        // that cannot be drawn, the first copy's.
        TBoxList list;
        bool formatted = false;
        if (!loops.empty()) {
            if (isElse) {
                // The ELSE branch of a one-line IF drawn as written: its template's.
                written.clear();
                if (writtenElse) written.push_back(writtenElse);
                writtenElse = nullptr;
                writtenAt = 0;
            } else if (!goesWithPrevious) {
                written = WrittenRecords(templates, *e, routine, module, text, writtenLinks);
                writtenAt = 0;
                if (!written.empty() && written.front()->IfTargets) writtenElse = written.front()->IfTargets->OwnedElse;
            }
            if (writtenAt < written.size()) {
                const TEquationRecord& shown = *written[writtenAt++];
                const TRunNumberScope keep(ErrorCode, ErrorCode);
                const TRunStateScope<const TEquationRecord*> links(walk_.CallLinks, writtenLinks);
                list = FormatEquation(layout_, walk_, shown, routine, module);
                formatted = ErrorCode == 0;
                if (!formatted) list.clear();
            }
        }
        if (!formatted) list = FormatEquation(layout_, walk_, *e, routine, module);
        if (ErrorCode != 0) {
            ReportEquationError(ErrorCode, e->TextStart, e->TextEnd, e->Line);
            return false;
        }
        if (list.empty()) continue;
        if (isElse) PrefixElse(layout_, list);
        // The range line closes the statement (after the last record that goes with it).
        if (!isElse && !loops.empty() && !goesOn) {
            const int32_t start = std::clamp<int32_t>(e->TextStart, 0, static_cast<int32_t>(text.size()));
            const int32_t end = std::clamp<int32_t>(e->TextEnd, start, static_cast<int32_t>(text.size()));
            AppendDuplicateRanges(layout_, list, RangesNamedBy(loops, text.substr(start, end - start)));
        }
        const bool indented = routine > 0 || (module && module != MainModule);
        const TIntRect drawn = PlaceAndDraw(list, item, y, sameRow, indented);
        // A row the page end pushed onto the next page: what follows on it (its
        // units) goes there too.
        if (!sameRow) rowTop_ = drawn.Top + 1;
        rowOpen_ = true;
        rowLine_ = eqLine;
        rowRight_ = drawn.Right - 3;
        rowBottom_ = std::max(rowBottom_, drawn.Bottom);
        if (pass_.Output == TFormattedOutput::Screen) {
            item.LastRect = drawn;
            item.Drawn = true;
        }
        records_.push_back({drawn, e, routine, moduleIndex, key});
        Invert(drawn, item);
    }
    // What follows the last equation on its line (its units) stays on its row; the
    // next equation drew it for every other one.
    if (rowOpen_ && previousLine > 0) {
        const int32_t lineEnd = static_cast<std::size_t>(previousLine) < lineStarts_.size()
                                    ? lineStarts_[static_cast<std::size_t>(previousLine)] - 2
                                    : static_cast<int32_t>(text.size());
        DrawComments(lineEnd, text, -1, previousLine);
    }
    if (pass_.Output != TFormattedOutput::Copy) CloseRow();
    return true;
}

bool FormattedView::SkipFarItem(const TFormattedItem& item, int32_t y, bool sameRow, int32_t eqLine) {
    if (pass_.DrawAll || !item.Drawn || pass_.Output != TFormattedOutput::Screen) return false;
    const TIntRect& last = item.LastRect;
    const bool near = (last.Top >= pass_.VisibleTop - VisibleSlack && last.Top <= pass_.VisibleBottom + VisibleSlack) ||
                      (last.Bottom >= pass_.VisibleTop - VisibleSlack &&
                       last.Bottom <= pass_.VisibleBottom + VisibleSlack) ||
                      (last.Top < pass_.VisibleTop && last.Bottom > pass_.VisibleBottom);
    if (near) return false;
    // Far from the visible band: only its stored height moves the line on.
    const int32_t h = last.Bottom - last.Top - 2;
    if (!sameRow) line_ = y + h;
    rowOpen_ = true;
    rowLine_ = eqLine;
    rowBottom_ = std::max(rowBottom_, y + h);
    rowRight_ = last.Right - 3;
    return true;
}

TIntRect FormattedView::PlaceAndDraw(TBoxList& list, const TFormattedItem& item, int32_t y, bool sameRow,
                                     bool indented) {
    // Place: top on the row's line, x after a comment in front and the indent.
    const TIntRect extent = ExtentOf(list);
    ShiftV(list, y - extent.Top);
    TIntRect r = ExtentOf(list);
    for (const TFormatBox& b : list) {
        r.Top = std::min(r.Top, b.Rect.Top);
        r.Bottom = std::max(r.Bottom, b.Rect.Bottom);
    }
    if (r.Top < y) {
        ShiftV(list, y - r.Top);
        r = Moved(r, 0, y - r.Top);
    }
    const int32_t h = r.Bottom - r.Top;
    int32_t x = x0_ + commentIndent_;
    if (indented) x = x0_ + 15 * pass_.UnitX + commentIndent_ + list.front().Indent;
    if (sameRow) x = x0_ + rowRight_ + 10 * pass_.UnitX + commentIndent_ - x0_;
    commentIndent_ = 0;
    const bool printing = pass_.Output == TFormattedOutput::Print;
    if (!sameRow) {
        const int32_t before = line_;
        AdvanceLine(h);
        if (printing && line_ < before) {
            ShiftV(list, line_ - h - y);
            r = Moved(r, 0, line_ - h - y);
        }
    } else {
        line_ = std::max(line_, y + h);
    }
    const int32_t dx = x - r.Left;
    TPen pen{0, 0, maxX_};
    const int32_t room = pass_.PageWidth - pass_.LeftMargin - pass_.RightMargin / 2;
    if (printing && r.Right - r.Left > room && pass_.Job->PrintAbortState < 2) {
        DrawAcrossLines(list, item, pen, r, x, h, room);
    } else {
        int32_t brackets = 0;
        DrawFormattedEqn(layout_, pen, list, dx + ScaledX(item.DX), ScaledY(item.DY), brackets);
    }
    maxX_ = std::max(maxX_, std::max(pen.MaxX, r.Right + dx));
    return Inflate(Moved(r, dx, 0), 3, 1);
}

void FormattedView::DrawAcrossLines(TBoxList& list, const TFormattedItem& item, TPen& pen, const TIntRect& r,
                                    int32_t x, int32_t h, int32_t room) {
    // Too wide for the page: continued on the next lines, broken only before an
    // operator box (stacked parts, exponents and roots have none).
    int32_t brackets = 0;
    TBoxList part;
    int32_t partLeft = r.Left, startX = x;
    int32_t lastBreak = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const TFormatBox& b = list[i];
        if (b.Kind == bkOperator && b.Rect.Right - partLeft + (startX - pass_.LeftMargin) > room && lastBreak >= 0) {
            DrawFormattedEqn(layout_, pen, part, startX - partLeft + ScaledX(item.DX), ScaledY(item.DY), brackets);
            part.clear();
            AdvanceLine(h);
            startX = pass_.LeftMargin * 4 / 3;
            partLeft = b.Rect.Left;
            const int32_t shift = line_ - h - b.Rect.Top + (b.Rect.Top - r.Top);
            for (std::size_t j = i; j < list.size(); ++j) {
                list[j].Rect.Top += shift;
                list[j].Rect.Bottom += shift;
            }
        }
        if (b.Kind == bkOperator) lastBreak = static_cast<int32_t>(i);
        part.push_back(list[i]);
    }
    DrawFormattedEqn(layout_, pen, part, startX - partLeft + ScaledX(item.DX), ScaledY(item.DY), brackets);
}

TFormattedItem* FormattedView::BeginBlockLine(const std::string& key, const std::string& word,
                                             const std::string& name, TPen& pen, bool greekName) {
    TFormattedItem& item = items_[key];
    if (pass_.Output == TFormattedOutput::Copy) {
        if (!item.Selected) return nullptr;
        if (pass_.ClearSelection) item.Selected = false;
    }
    pen = TPen{x0_ + ScaledX(item.DX), line_ + ScaledY(item.DY), maxX_};
    SelectBoxFont(layout_, layout_.BaseFontSize, 0);
    DrawString(layout_, pen, word);
    pen.X += 10 * pass_.UnitX;
    // A routine is named as variables are (eta_fin with a Greek eta), bold when Latin.
    std::string shown = name;
    bool greek = false;
    if (greekName) MakeGreekDisplayName(shown, 30, greek);
    DrawFuncName(layout_, pen, shown, greek ? platform::tsSymbol : platform::tsBold);
    return &item;
}

int32_t FormattedView::DrawRoutineLine(int32_t n, bool header) {
    const TRoutineRecord* r = RoutineTable[n];
    const std::string key = std::string(header ? "R+" : "R-") + r->Name;
    TPen pen;
    TFormattedItem* shown =
        BeginBlockLine(key, header ? (r->NumOutputs > 0 ? "Procedure" : "Function") : "End", r->Name, pen, true);
    // The routine's $COMMON names (parameters that stand for main-program variables).
    std::vector<std::string> common;
    for (const TParamRecord* p = r->Params; header && p; p = p->Next)
        if (p->Number < 0) common.push_back(p->Name);
    const int32_t lines = common.empty() ? 1 : 2;
    if (!shown) return lines;
    TFormattedItem& item = *shown;
    if (header) {
        const auto param = [&](int32_t i) -> std::string {
            return static_cast<std::size_t>(i) < r->Locals.size() && r->Locals[i] ? r->Locals[i]->Name : std::string();
        };
        DrawString(layout_, pen, " (");
        for (int32_t i = 1; i <= r->NumInputs + r->NumOutputs; ++i) {
            if (i == r->NumInputs + 1) DrawString(layout_, pen, " : ");
            else if (i > 1) DrawString(layout_, pen, layout_.ListSeparator + " ");
            std::string name = param(i);
            bool greek = false;
            MakeGreekDisplayName(name, 30, greek);
            DrawFuncName(layout_, pen, name, greek ? platform::tsSymbol : 0);
        }
        SelectBoxFont(layout_, layout_.BaseFontSize, 0);
        DrawString(layout_, pen, ")");
        if (!common.empty()) {
            // A second line under the header names them, separated as the inputs.
            const int32_t right = pen.X;
            pen.X = x0_ + ScaledX(item.DX);
            pen.Y += layout_.LineHeight;
            DrawString(layout_, pen, "$Common ");
            for (std::size_t i = 0; i < common.size(); ++i) {
                if (i > 0) DrawString(layout_, pen, layout_.ListSeparator + " ");
                std::string name = common[i];
                bool greek = false;
                MakeGreekDisplayName(name, 30, greek);
                DrawFuncName(layout_, pen, name, greek ? platform::tsSymbol : 0);
                SelectBoxFont(layout_, layout_.BaseFontSize, 0);
            }
            pen.X = std::max(pen.X, right);
        }
    }
    maxX_ = std::max(maxX_, pen.MaxX);
    const TIntRect rect =
        Inflate({x0_, line_, pen.X - ScaledX(item.DX), line_ + lines * layout_.LineHeight}, 3, 4);
    records_.push_back({rect, nullptr, header ? n : -n, 0, key});
    Invert(rect, item);
    return lines;
}

void FormattedView::DrawModuleLine(const TModuleRecord* m, bool header) {
    const std::string key = std::string(header ? "M+" : "M-") + m->Name;
    TPen pen;
    TFormattedItem* shown = BeginBlockLine(key, header ? "MODULE" : "END", m->Name, pen);
    if (!shown) return;
    TFormattedItem& item = *shown;
    if (header) {
        const auto name = [&](int32_t index) {
            return index >= 1 && static_cast<std::size_t>(index) < m->Variables.size() && m->Variables[index]
                       ? m->Variables[index]->Name
                       : std::string("?");
        };
        DrawString(layout_, pen, " (");
        for (int32_t i = 1; i <= m->NumInputs; ++i) {
            if (i > 1) DrawString(layout_, pen, layout_.ListSeparator + " ");
            DrawFuncName(layout_, pen, name(m->ParameterVars[static_cast<std::size_t>(i)]), 0);
        }
        for (int32_t i = 1; i <= m->NumOutputs; ++i) {
            if (i == 1) DrawString(layout_, pen, m->HeaderHasColon ? " : " : layout_.ListSeparator + " ");
            else DrawString(layout_, pen, layout_.ListSeparator + " ");
            DrawFuncName(layout_, pen, name(m->OutputVars[static_cast<std::size_t>(i)]), 0);
        }
        SelectBoxFont(layout_, layout_.BaseFontSize, 0);
        DrawString(layout_, pen, ")");
    }
    maxX_ = std::max(maxX_, pen.MaxX);
    const TIntRect rect = Inflate({x0_, line_, pen.X - ScaledX(item.DX), line_ + layout_.LineHeight}, 3, 4);
    records_.push_back({rect, nullptr, 0, header ? m->Index : -m->Index, key});
    Invert(rect, item);
}

void FormattedView::DrawComments(int32_t before, const std::string& text, int32_t nextLine, int32_t previousLine) {
    const bool copying = pass_.Output == TFormattedOutput::Copy;
    while (commentCursor_ && commentCursor_->Start - 1 <= before) {
        const TCommentSpan& span = *commentCursor_;
        commentCursor_ = commentCursor_->Next;
        if (!IsShownComment(span) || span.End > static_cast<int32_t>(text.size()) || span.Start < 0) continue;
        const int32_t kind = span.Category == 1 ? 1 : 0;
        std::string comment = text.substr(static_cast<std::size_t>(span.Start),
                                          static_cast<std::size_t>(span.End - span.Start));
        if (kind == 1 && !comment.empty()) comment.erase(0, 1);
        std::string key = "C:" + comment;
        key += "#" + std::to_string(keyCounts_[key]++);
        TFormattedItem& item = items_[key];
        item.IsComment = true;
        if (copying && !item.Selected) continue;
        if (copying && pass_.ClearSelection) item.Selected = false;
        const int32_t commentLine = LineOf(span.Start);
        int32_t x = x0_, y = line_;
        bool sharesRow = false;
        if (commentLine == nextLine && commentLine != previousLine) {
            CloseRow();
            y = line_;
            sharesRow = true;
        } else if (commentLine == previousLine && rowOpen_) {
            x = rowRight_ + 15 * pass_.UnitX;
            y = rowTop_;
            sharesRow = true;
        } else {
            CloseRow();
            y = line_;
        }
        const int32_t before = line_;
        const int32_t height = item.LastRect.Bottom - item.LastRect.Top;
        if (!pass_.DrawAll && pass_.Output == TFormattedOutput::Screen && item.Drawn &&
            (y > pass_.VisibleBottom + VisibleSlack || y + height < pass_.VisibleTop - VisibleSlack)) {
            // Far from the visible band: only where it stands is kept.
            item.LastRect = Moved(item.LastRect, x - item.LastRect.Left, y - item.LastRect.Top);
            line_ = std::max(line_, y + height - lineStep_ - 2);
        } else {
            DrawCommentText(comment, kind, x, y, item);
        }
        const int32_t width = item.LastRect.Right - item.LastRect.Left;
        if (commentLine == nextLine && commentLine != previousLine) {
            commentIndent_ = comment.empty() ? 0 : width + 15 * pass_.UnitX;
            line_ = before;
        } else if (sharesRow) {
            // After the equation before it: what follows on this row starts past the
            // comment (rowRight_); a later row owes it nothing.
            commentIndent_ = 0;
            rowRight_ = item.LastRect.Right;
        } else {
            commentIndent_ = 0;
        }
        if (!sharesRow) AdvanceLine(2 * lineStep_);
        records_.push_back({item.LastRect, nullptr, 0, 0, key});
        Invert(item.LastRect, item);
    }
}

void FormattedView::DrawCommentText(const std::string& comment, int32_t kind, int32_t x, int32_t y,
                                    TFormattedItem& item) {
    const bool printing = pass_.Output == TFormattedOutput::Print;
    const int32_t styleCode = Preferences.TextStyles[static_cast<std::size_t>(kind)];
    const int32_t style = styleCode == 1 ? platform::tsItalic : styleCode == 2 ? platform::tsBold : 0;
    const int32_t size = layout_.BaseFontSize;
    const int32_t small = size * 4 / 5;
    const bool colours = pass_.CommentColours && (!printing || Preferences.PrintInColor);
    surface_->SetColor(colours ? ColorIndexToRGB(Preferences.CommentColors[static_cast<std::size_t>(kind)]) : 0);
    const int32_t lower = static_cast<int32_t>(std::lround(pass_.UnitY * size * 5.0 / 12.0));
    const int32_t raise = static_cast<int32_t>(std::lround(size * pass_.UnitY / 5.0));
    const int32_t dx = ScaledX(item.DX), dy = ScaledY(item.DY);
    if (lastCommentRect_.Top == y && lastCommentRect_.Right >= x && lastCommentRect_.Left <= x) x += 25 * pass_.UnitX;
    const int32_t left = x;
    const int32_t step = printing ? lineStep_ : lineStep_ * 4 / 3;
    const int32_t pageWidth = pass_.PageWidth, rightMargin = pass_.RightMargin;
    int32_t penX = x, penY = y, widest = 0, wordStart = x;
    bool sub = false, sup = false, endedWithBreak = false;
    const auto font = [&](bool smallFont) { surface_->SetFont(smallFont ? small : size, style); };
    const auto restore = [&] {
        if (sub) penY -= lower;
        if (sup) penY += raise;
        sub = sup = false;
        font(false);
    };
    const auto newLine = [&] {
        widest = std::max(widest, penX - left);
        penY += step;
        penX = left;
        wordStart = left;
    };
    const auto draw = [&](const std::string& t) {
        surface_->DrawText(penX + dx, penY + dy, t);
        penX += surface_->TextWidth(t);
    };
    // "[" or "_" inside a subscript separates two indices.
    const auto startSubscript = [&] {
        if (sub) {
            draw(",");
            return;
        }
        sub = true;
        font(true);
        penY += lower;
    };
    font(false);
    for (std::size_t i = 0; i < comment.size(); ++i) {
        const char c = comment[i];
        // The rest of the text is measured only near the edge: a long comment stays linear.
        const bool nearEdge = penX > pageWidth - 5 * rightMargin / 2;
        const bool due = (nearEdge && surface_->TextWidth(comment.substr(i)) > rightMargin) ||
                         penX > pageWidth - rightMargin;
        if (due && i > 0) {
            if (penX > pageWidth) {
                newLine();
            } else if (c == ' ' || c == '\r' || c == '*' || c == '+' || c == '-') {
                std::size_t k = i + 1;
                while (k < comment.size() && k <= i + 10 && comment[k] == ' ') ++k;
                const bool onlyBlanks = k >= comment.size() || comment[k] == '\r' || comment[k] == '\n';
                if (!onlyBlanks) newLine();
                if (c != '\r') continue;
            }
        }
        if (c == '\r' || c == '\n') {
            restore();
            newLine();
            if (i + 1 < comment.size() && (comment[i + 1] == '\n' || comment[i + 1] == '\r') && comment[i + 1] != c) ++i;
            endedWithBreak = i + 1 >= comment.size();
            continue;
        }
        endedWithBreak = false;
        if (c == '\t') {
            const int32_t tab = 36 * pass_.UnitX;
            penX = (penX / tab + 1) * tab;
            continue;
        }
        if (c == ']' && (sub || sup)) {
            const bool wasSup = sup;
            restore();
            if (wasSup) draw("]");
            continue;
        }
        if (c == '[' && i > 0 && comment[i - 1] != ' ') {
            startSubscript();
            continue;
        }
        if (c == '_') {
            const auto accent = [&](const char* word) {
                const std::size_t n = std::char_traits<char>::length(word);
                if (comment.size() - i < n) return false;
                for (std::size_t k = 0; k < n; ++k)
                    if (std::tolower(static_cast<unsigned char>(comment[i + k])) != word[k]) return false;
                return true;
            };
            const int32_t middle = (wordStart + penX) / 2;
            if (accent("_dot")) {
                surface_->FillCircle(middle + dx, penY + dy + 1, std::max(surface_->DotsPerInch() / 96, 1));
                i += 3;
                continue;
            }
            if (accent("_star")) {
                draw("*");
                i += 4;
                continue;
            }
            if (accent("_bar")) {
                surface_->DrawLine(wordStart + dx, penY + dy, penX + dx, penY + dy);
                i += 3;
                continue;
            }
            if (accent("_hat")) {
                surface_->DrawLine(wordStart + dx, penY + dy + 2, middle + dx, penY + dy - 1);
                surface_->DrawLine(middle + dx, penY + dy - 1, penX + dx, penY + dy + 2);
                i += 3;
                continue;
            }
            startSubscript();
            continue;
        }
        if (c == '^') {
            if (sup) {
                draw(",");
            } else {
                if (sub) restore();
                sup = true;
                font(true);
                penY -= raise;
            }
            continue;
        }
        if (c == ' ' || c == ')' || c == '*' || c == '+' || c == '-' || c == '/' || c == '=') {
            if (sub || sup) restore();
            draw(std::string(1, c));
            wordStart = penX;
            continue;
        }
        draw(std::string(1, c));
    }
    restore();
    widest = std::max(widest, penX - left);
    maxX_ = std::max(maxX_, left + widest);
    item.LastRect = {left, y, left + widest, std::max(penY + step + 2, y + step + 2)};
    item.Drawn = true;
    lastCommentRect_ = item.LastRect;
    if (!endedWithBreak && penY > y) line_ = std::max(line_, penY);
    surface_->SetColor(0);
    surface_->SetFont(layout_.BaseFontSize, 0);
}

std::string FormattedView::ItemAt(int32_t x, int32_t y) const {
    for (const TFormatRecord& r : records_) {
        const auto it = items_.find(r.Key);
        const int32_t dx = it == items_.end() ? 0 : it->second.DX;
        const int32_t dy = it == items_.end() ? 0 : it->second.DY;
        if (Holds(Moved(r.Rect, dx, dy), x, y)) return r.Key;
    }
    return {};
}

TIntRect FormattedView::ItemRect(const std::string& key) const {
    for (const TFormatRecord& r : records_)
        if (r.Key == key) {
            const auto it = items_.find(key);
            return it == items_.end() ? r.Rect : Moved(r.Rect, it->second.DX, it->second.DY);
        }
    return {};
}

const TEquationRecord* FormattedView::EquationOf(const std::string& key) const {
    for (const TFormatRecord& r : records_)
        if (r.Key == key) return r.Equation;
    return nullptr;
}

void FormattedView::Press(int32_t x, int32_t y) {
    dragKey_ = ItemAt(x, y);
    pressX_ = x;
    pressY_ = y;
    if (dragKey_.empty()) UnselectAll();
}

void FormattedView::Release(int32_t x, int32_t y) {
    if (dragKey_.empty()) return;
    TFormattedItem& item = items_[dragKey_];
    const int32_t dx = x - pressX_, dy = y - pressY_;
    const bool routineLine = dragKey_[0] == 'R' || item.IsComment;
    if (std::abs(dx) > 1 || std::abs(dy) > 1) {
        // Equations and MODULE lines keep 16-bit offsets, routine lines and comments 32-bit ones.
        const auto clamp16 = [](int32_t v) { return std::clamp(v, -32768, 32767); };
        item.DX = routineLine ? item.DX + dx : clamp16(item.DX + dx);
        item.DY = routineLine ? item.DY + dy : clamp16(item.DY + dy);
    } else {
        item.Selected = !item.Selected;
    }
    dragKey_.clear();
}

bool FormattedView::CopySelection(platform::DrawingSurface& measurer) {
    if (!IsSelected()) return false;
    // A first pass measures the selected items, a second draws them for each form of
    // the picture; a last one takes their marks away.
    TFormattedPass pass;
    pass.Output = TFormattedOutput::Copy;
    pass.BaseFontSize = 13;
    pass.DrawAll = true;
    if (!Draw(measurer, pass)) return false;
    platform::ClipboardPicture picture;
    picture.Width = maxX_ + 30;
    picture.Height = line_ - 2 * lineStep_ + lineStep_ + 20;
    picture.Draw = [this, pass](platform::DrawingSurface& surface) { Draw(surface, pass); };
    platform::PictureClipboard* clipboard = platform::CurrentPictureClipboard();
    const bool put = clipboard && clipboard->SetPicture(picture);
    TFormattedPass clear = pass;
    clear.ClearSelection = true;
    Draw(measurer, clear);
    return put;
}

void FormattedView::UnselectAll() {
    for (auto& [key, item] : items_) item.Selected = false;
}

void FormattedView::SelectAll(int32_t top, int32_t bottom) {
    UnselectAll();
    for (const TFormatRecord& r : records_) {
        TFormattedItem& item = items_[r.Key];
        const TIntRect rect = Moved(r.Rect, item.DX, item.DY);
        if (rect.Top >= top - 5 && rect.Bottom <= bottom + 5) item.Selected = true;
    }
}

bool FormattedView::IsSelected() const {
    for (const TFormatRecord& r : records_) {
        const auto it = items_.find(r.Key);
        if (it != items_.end() && it->second.Selected) return true;
    }
    return false;
}

}  // namespace qel
