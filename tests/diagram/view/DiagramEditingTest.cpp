// Editing a diagram window with the mouse and keys, without a display: selection,
// bands, hot areas, drags of texts, objects and the picture, the drawing tools,
// alignment and the double click.
#include <gtest/gtest.h>
#include "core/base/RunState.h"
#include "diagram/picture/MetafileWriter.h"
#include "diagram/view/DiagramEditing.h"
#include "plots/model/DrawObjectGeometry.h"
#include "support/QelTest.h"

namespace qel::diagram {
namespace {

class DiagramEditingTest : public test::QelTest {
protected:
    void SetUp() override {
        QelTest::SetUp();
        d_.Reset();
        d_.ShowsMessage = false;
        d_.Main.Picture.reset();
        d_.Main.ToolBar.Visible = true;
        d_.TextItems = {Text(20, 20, 80, 36), Text(20, 60, 80, 76), Text(200, 200, 260, 216)};
        edit_.SetClientSize(600, 400);
        TDiagramEditView view;
        view.AskText = [this](const std::string& caption, const std::string& prompt) -> std::optional<std::string> {
            asked_.push_back(caption + "|" + prompt);
            if (names_.empty()) return std::nullopt;
            std::string n = names_.front();
            names_.erase(names_.begin());
            return n;
        };
        view.TextDialog = [this](int32_t item) { textDialogs_.push_back(item); };
        view.ObjectDialog = [this](bool line) { objectDialogs_.push_back(line); };
        view.ModifyHotAreaDlg = [this](int32_t area) { hotAreaDialogs_.push_back(area); };
        view.FitToScreen = [this] { ++fits_; };
        view.ShowChildWindow = [this](int32_t w) { shownWindows_.push_back(w); };
        edit_.SetView(view);
    }
    static TDiagramTextItem Text(int16_t l, int16_t t, int16_t r, int16_t b) {
        TDiagramTextItem item;
        item.Text = "x";
        item.Bounds = {l, t, r, b};
        return item;
    }
    static TDrawObject Object(uint8_t kind, int16_t l, int16_t t, int16_t r, int16_t b) {
        TDrawObject o;
        o.Kind = kind;
        o.Bounds = {l, t, r, b};
        SetObjectHandles(o);
        return o;
    }
    void Click(TPoint p, TDiagramKeys keys = {}) {
        edit_.Press(p, false, keys, platform_.tick);
        edit_.Release(p, keys);
    }
    void Drag(TPoint from, TPoint to, TDiagramKeys keys = {}, uint32_t heldMs = 500) {
        edit_.Press(from, false, keys, platform_.tick);
        edit_.Move({(from.X + to.X) / 2, (from.Y + to.Y) / 2}, keys, platform_.tick + heldMs / 2);
        edit_.Move(to, keys, platform_.tick + heldMs);
        edit_.Release(to, keys);
    }
    // A double click as the window receives it: press, release, the double click and
    // its second press and release.
    void DoubleClickAt(TPoint p, TDiagramKeys keys = {}) {
        Click(p, keys);
        edit_.DoubleClick(keys);
        Click(p, keys);
    }
    std::vector<int> SelectedTexts() const {
        std::vector<int> s;
        for (std::size_t i = 0; i < d_.TextItems.size(); ++i)
            if (d_.TextItems[i].Selected) s.push_back(static_cast<int>(i));
        return s;
    }
    TDiagramModel d_;
    TDiagramEditing edit_{d_, 0};
    std::vector<std::string> names_, asked_;
    std::vector<int32_t> textDialogs_, hotAreaDialogs_, shownWindows_;
    std::vector<bool> objectDialogs_;
    int fits_ = 0;
};

// A click selects one text; Shift adds to the selection, Ctrl toggles an item in or
// out of it, a plain click on another item starts again, a click on nothing clears it.
TEST_F(DiagramEditingTest, ClicksSelectTextItems) {
    struct Step {
        TPoint At;
        TDiagramKeys Keys;
        std::vector<int> Selected;
    };
    const Step steps[] = {
        {{30, 25}, {}, {0}},
        {{30, 65}, {true, false}, {0, 1}},
        {{210, 205}, {false, true}, {0, 1, 2}},
        {{30, 65}, {false, true}, {0, 2}},
        {{30, 65}, {}, {1}},
        {{400, 300}, {}, {}},
    };
    for (const Step& s : steps) {
        Click(s.At, s.Keys);
        EXPECT_EQ(SelectedTexts(), s.Selected) << s.At.X << "," << s.At.Y;
    }
    EXPECT_EQ(edit_.AlignEnabled(), false);
}

// Ctrl-click on the only selected object unselects it and forgets the reference.
TEST_F(DiagramEditingTest, CtrlClickOnTheOnlySelectedObjectClearsTheReference) {
    d_.Objects = {Object(DrawRectangle, 300, 100, 360, 160)};
    Click({330, 130});
    EXPECT_EQ(d_.Objects[0].Selected, 1);
    EXPECT_EQ(edit_.Reference().Kind, AlignRefKind::Object);
    Click({330, 130}, {false, true});
    EXPECT_EQ(d_.Objects[0].Selected, 0);
    EXPECT_EQ(edit_.Reference().Kind, AlignRefKind::None);
}

// A Ctrl press that unselects an object and goes on into a drag leaves that object
// where it is.
TEST_F(DiagramEditingTest, AnObjectUnselectedByCtrlIsNotDragged) {
    d_.Objects = {Object(DrawRectangle, 100, 100, 160, 160), Object(DrawRectangle, 300, 100, 360, 160)};
    Click({130, 130});
    Click({330, 130}, {true, false});
    ASSERT_EQ(d_.Objects[1].Selected, 1);
    Drag({330, 130}, {350, 140}, {false, true});
    EXPECT_EQ(d_.Objects[1].Selected, 0);
    EXPECT_EQ(d_.Objects[1].Bounds, (TSmallRect{300, 100, 360, 160}));
}

// A selection band selects what lies wholly inside it; Esc during the band selects
// nothing; objects of another window are never touched.
TEST_F(DiagramEditingTest, SelectionBandAndEscape) {
    d_.Objects = {Object(DrawLine, 10, 100, 90, 100), Object(DrawEllipse, 10, 100, 90, 140)};
    d_.Objects[1].DiagramWindow = 1;
    Drag({5, 5}, {100, 110});
    EXPECT_EQ(SelectedTexts(), (std::vector<int>{0, 1}));
    EXPECT_EQ(d_.Objects[0].Selected, 1);
    EXPECT_EQ(d_.Objects[1].Selected, 0);
    EXPECT_TRUE(edit_.AlignEnabled());

    Click({400, 300});
    edit_.Press({5, 5}, false, {}, platform_.tick);
    edit_.Move({100, 110}, {}, platform_.tick + 50);
    EXPECT_TRUE(edit_.BandShown());
    EXPECT_TRUE(edit_.KeyDown(DiagramKey::Escape, {}));
    edit_.Release({100, 110}, {});
    EXPECT_TRUE(SelectedTexts().empty());
    EXPECT_EQ(d_.Objects[0].Selected, 0);
}

// A Ctrl+Shift band makes a hot area: a band under 50 square units asks nothing;
// every overlapped area is confirmed with 401 (No cancels); the name comes from the
// question 444 with blanks on the left removed, and an empty name cancels.
TEST_F(DiagramEditingTest, CtrlShiftBandMakesAHotArea) {
    struct Case {
        TPoint To;
        std::vector<int32_t> Answers;
        std::vector<std::string> Names;
        std::size_t Questions;  // 401 boxes shown
        std::size_t NamesAsked;
        const char* Made;       // the new area's name, nullptr for none
    };
    const Case cases[] = {
        {{306, 208}, {}, {"Pump"}, 0, 0, nullptr},        // 6 x 8
        {{400, 300}, {}, {"  Pump"}, 0, 1, "Pump"},
        {{400, 300}, {}, {"   "}, 0, 1, nullptr},
        {{520, 320}, {7}, {"Valve"}, 1, 0, nullptr},      // overlaps Boiler, No
        {{520, 320}, {6}, {"Valve"}, 1, 1, "Valve"},
    };
    for (const Case& c : cases) {
        d_.HotAreas.clear();
        THotArea boiler;
        boiler.Name = "Boiler";
        boiler.Bounds = {450, 250, 550, 350};
        boiler.Window.WindowNumber = 1;
        d_.HotAreas.push_back(boiler);
        platform_.shownBoxes.clear();
        platform_.answers.assign(c.Answers.begin(), c.Answers.end());
        names_ = c.Names;
        asked_.clear();
        DocumentSaved = 1;
        Drag({300, 200}, c.To, {true, true});
        EXPECT_EQ(platform_.shownBoxes.size(), c.Questions);
        if (c.Questions > 0) {
            EXPECT_EQ(platform_.shownBoxes[0].text,
                      "The area you have defined overlaps the area created for Boiler.  Continue?");
        }
        ASSERT_EQ(asked_.size(), c.NamesAsked);
        if (c.NamesAsked > 0) {
            EXPECT_EQ(asked_[0], "Enter a name for this hot area|Name: ");
        }
        if (!c.Made) {
            EXPECT_EQ(d_.HotAreas.size(), 1u);
            continue;
        }
        ASSERT_EQ(d_.HotAreas.size(), 2u);
        const THotArea& a = d_.HotAreas[1];
        EXPECT_EQ(a.Name, c.Made);
        EXPECT_EQ(a.Bounds, (TIntRect{300, 200, c.To.X, c.To.Y}));
        EXPECT_TRUE(a.Enabled);
        EXPECT_EQ(a.HostWindow, 0);
        EXPECT_EQ(a.Window.WindowNumber, 2);
        EXPECT_EQ(a.Window.ParentWindowNumber, 0);
        EXPECT_EQ(DocumentSaved, 0);
    }
}

// Moving the picture moves everything of the window with it; with Ctrl only the
// picture; a release where the press was moves nothing.
TEST_F(DiagramEditingTest, PictureDragMovesTheWindowOrOnlyThePicture) {
    d_.Main.Picture = MakePlaceholderPicture();
    d_.TextItems = {Text(400, 350, 450, 366)};
    d_.Objects = {Object(DrawLine, 420, 300, 500, 320)};
    THotArea area;
    area.Bounds = {400, 200, 450, 250};
    d_.HotAreas.push_back(area);
    d_.Main.Calculate.Visible = true;
    d_.Main.Calculate.Bounds = {500, 10, 580, 35};
    const TIntRect picture = edit_.PictureBox();
    ASSERT_GT(picture.Right, picture.Left + 20);
    const TPoint inside{picture.Left + 5, picture.Top + 5};

    Drag(inside, inside);
    EXPECT_EQ(d_.Main.PictureOriginX, 0);

    Drag(inside, {inside.X + 10, inside.Y + 20}, {false, true});
    EXPECT_EQ(d_.Main.PictureOriginX, 10);
    EXPECT_EQ(d_.Main.PictureOriginY, 20);
    EXPECT_EQ(d_.TextItems[0].Bounds.Left, 400);
    EXPECT_EQ(d_.Main.Calculate.Bounds.Left, 500);

    const TPoint moved{inside.X + 10, inside.Y + 20};
    Drag(moved, {moved.X + 5, moved.Y - 10});
    EXPECT_EQ(d_.Main.PictureOriginX, 15);
    EXPECT_EQ(d_.Main.PictureOriginY, 10);
    EXPECT_EQ(d_.TextItems[0].Bounds, (TSmallRect{405, 340, 455, 356}));
    EXPECT_EQ(d_.Objects[0].Bounds, (TSmallRect{425, 290, 505, 310}));
    EXPECT_EQ(d_.HotAreas[0].Bounds, (TIntRect{405, 190, 455, 240}));
    EXPECT_EQ(d_.Main.Calculate.Bounds, (TSmallRect{505, 0, 585, 25}));
}

// A text drag starts only 150 ms after the press: a quick click only selects; items
// stop at the left and top edges without changing their size.
TEST_F(DiagramEditingTest, TextDragStartsAfterTheDelay) {
    struct Case {
        uint32_t Held;
        TPoint To;
        TSmallRect Bounds;
    };
    const Case cases[] = {
        {100, {60, 55}, {20, 20, 80, 36}},
        {200, {60, 55}, {50, 50, 110, 66}},
        {200, {0, 0}, {0, 0, 60, 16}},
    };
    for (const Case& c : cases) {
        d_.TextItems[0].Bounds = {20, 20, 80, 36};
        edit_.Press({30, 25}, false, {}, platform_.tick);
        edit_.Move(c.To, {}, platform_.tick + c.Held);
        edit_.Release(c.To, {});
        EXPECT_EQ(d_.TextItems[0].Bounds, c.Bounds) << c.Held;
        EXPECT_EQ(d_.TextItems[0].Selected, 1);
    }
}

// Objects: a rectangle's left handle dragged with Shift keeps it square; a line end
// follows the mouse; the body moves the whole object.
TEST_F(DiagramEditingTest, ObjectHandlesResizeAndBodiesMove) {
    d_.Objects = {Object(DrawRectangle, 300, 100, 360, 140), Object(DrawLine, 100, 300, 200, 300)};
    Drag({300, 120}, {280, 125}, {true, false});
    TSmallRect r = d_.Objects[0].Bounds;
    EXPECT_EQ(r.Left, 280);
    EXPECT_EQ(r.Right - r.Left, r.Bottom - r.Top);

    Drag({200, 300}, {220, 340});
    EXPECT_EQ(d_.Objects[1].Bounds, (TSmallRect{100, 300, 220, 340}));

    Drag({150, 320}, {160, 330});
    EXPECT_EQ(d_.Objects[1].Bounds, (TSmallRect{110, 310, 230, 350}));
    // The handles follow the object at the release.
    EXPECT_EQ(d_.Objects[1].Handles[1], HandleAround(230, 350));
}

// A tool chosen and left when the tool bar closes draws nothing in run mode: the
// press goes to the diagram as any run-mode press.
TEST_F(DiagramEditingTest, AToolLeftArmedDrawsNothingAfterTheBarCloses) {
    edit_.BeginObject(DrawLine);
    edit_.ToggleToolBar();
    ASSERT_FALSE(edit_.EditMode());
    Drag({100, 100}, {200, 110});
    EXPECT_TRUE(d_.Objects.empty());
}

// The drawing tools: a new line copies the last line (or is thin, black, without
// head, arrow size 3); with Shift it stays horizontal; a rectangle drawn with Shift
// is square; the object lands on this window.
TEST_F(DiagramEditingTest, ToolsDrawLinesAndShapes) {
    edit_.BeginObject(DrawLine);
    EXPECT_EQ(edit_.Cursor(), DiagramCursor::Cross);
    Drag({100, 100}, {200, 110}, {true, false});
    ASSERT_EQ(d_.Objects.size(), 1u);
    const TDrawObject& line = d_.Objects[0];
    EXPECT_EQ(line.Bounds, (TSmallRect{100, 100, 200, 100}));
    EXPECT_EQ(line.LineType, 1);
    EXPECT_EQ(line.ArrowType, 0);
    EXPECT_EQ(line.ArrowSize, 3);
    EXPECT_EQ(line.FillColor, 0xFFFFFF);
    EXPECT_EQ(line.Handles[0], HandleAround(100, 100));

    d_.Objects[0].LineColor = 0x0000FF;
    edit_.BeginObject(DrawLine);
    Drag({10, 300}, {60, 340});
    ASSERT_EQ(d_.Objects.size(), 2u);
    EXPECT_EQ(d_.Objects[1].LineColor, 0x0000FF);

    edit_.BeginObject(DrawRectangle);
    Drag({300, 300}, {340, 370}, {true, false});
    ASSERT_EQ(d_.Objects.size(), 3u);
    const TSmallRect b = d_.Objects[2].Bounds;
    EXPECT_EQ(b, (TSmallRect{300, 300, 340, 340}));
    EXPECT_EQ(d_.Objects[2].DiagramWindow, 0);
    EXPECT_EQ(d_.Objects[2].Handles[2], HandleAround(340, 320));
}

// Align: left sides take the reference's; Space Equally of lefts 0, 10 and 100 (the
// last reaching furthest) gives 0, 50 and 100.
TEST_F(DiagramEditingTest, AlignAndSpaceEqually) {
    struct Case {
        int32_t Horizontal;
        std::vector<int16_t> Lefts;
    };
    const Case cases[] = {{1, {0, 0, 0}}, {4, {0, 50, 100}}};
    for (const Case& c : cases) {
        d_.TextItems = {Text(0, 20, 40, 36), Text(10, 60, 50, 76), Text(100, 100, 160, 116)};
        edit_.UnselectAll();
        Click({5, 25});
        Click({15, 65}, {true, false});
        Click({110, 105}, {true, false});
        int32_t offered = 0;
        TDiagramEditView view;
        view.AlignDialog = [&](int32_t n, int32_t& h, int32_t& v) {
            offered = n;
            h = c.Horizontal;
            v = 0;
            return true;
        };
        edit_.SetView(view);
        edit_.Align();
        EXPECT_EQ(offered, 3);
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(d_.TextItems[i].Bounds.Left, c.Lefts[i]) << c.Horizontal << " " << i;
        EXPECT_TRUE(SelectedTexts().empty());
    }
}

// Arrow keys move the selection one unit; Delete takes it away.
TEST_F(DiagramEditingTest, ArrowKeysMoveAndDeleteRemoves) {
    d_.Objects = {Object(DrawEllipse, 300, 100, 360, 160)};
    Click({30, 25});
    Click({330, 130}, {true, false});
    EXPECT_TRUE(edit_.KeyDown(DiagramKey::Right, {}));
    EXPECT_TRUE(edit_.KeyDown(DiagramKey::Down, {}));
    EXPECT_EQ(d_.TextItems[0].Bounds, (TSmallRect{21, 21, 81, 37}));
    EXPECT_EQ(d_.Objects[0].Bounds, (TSmallRect{301, 101, 361, 161}));
    EXPECT_EQ(d_.Objects[0].Handles[0], HandleAround(301, 131));
    EXPECT_TRUE(edit_.KeyDown(DiagramKey::Delete, {}));
    EXPECT_EQ(d_.TextItems.size(), 2u);
    EXPECT_TRUE(d_.Objects.empty());
    EXPECT_FALSE(edit_.KeyDown(DiagramKey::Delete, {}));
}

// The double click: on a text its dialog (and the press that follows is ignored); on
// an object the line or box dialog; with Ctrl+Shift in a hot area its dialog; on
// nothing the question 445, whose OK fits the diagram to the screen.
TEST_F(DiagramEditingTest, DoubleClickOpensTheDialogOfWhatIsHit) {
    d_.Objects = {Object(DrawLine, 300, 50, 400, 50), Object(DrawEllipse, 300, 100, 360, 160)};
    THotArea area;
    area.Bounds = {450, 300, 550, 380};
    area.Enabled = false;
    d_.HotAreas.push_back(area);

    DoubleClickAt({30, 65});
    EXPECT_EQ(textDialogs_, (std::vector<int32_t>{1}));
    EXPECT_EQ(SelectedTexts(), (std::vector<int>{1}));
    // Only the press right after the dialog is ignored.
    Click({400, 300});
    EXPECT_TRUE(SelectedTexts().empty());

    DoubleClickAt({350, 50});
    DoubleClickAt({330, 130});
    EXPECT_EQ(objectDialogs_, (std::vector<bool>{true, false}));
    EXPECT_EQ(d_.Objects[1].Selected, 0);

    DoubleClickAt({500, 340}, {true, true});
    EXPECT_EQ(hotAreaDialogs_, (std::vector<int32_t>{1}));
    EXPECT_TRUE(d_.HotAreas.size() == 1u);

    for (int32_t answer : {2, 1}) {
        platform_.answers = {answer};
        platform_.shownBoxes.clear();
        DoubleClickAt({580, 20});
        ASSERT_EQ(platform_.shownBoxes.size(), 1u);
        EXPECT_EQ(platform_.shownBoxes[0].text, "Resize diagram to fit screen?");
    }
    EXPECT_EQ(fits_, 1);
    EXPECT_EQ(shownWindows_.size(), 0u);
}

// Run mode: no selection, no drags; a press in an enabled hot area shows its window.
TEST_F(DiagramEditingTest, RunModePressesOnlyOpenWindowsAndInputs) {
    d_.Main.ToolBar.Visible = false;
    THotArea area;
    area.Bounds = {450, 300, 550, 380};
    area.Window.WindowNumber = 1;
    d_.HotAreas.push_back(area);
    Drag({30, 25}, {90, 90});
    EXPECT_EQ(d_.TextItems[0].Bounds.Left, 20);
    EXPECT_TRUE(SelectedTexts().empty());
    Click({500, 340});
    EXPECT_EQ(shownWindows_, (std::vector<int32_t>{1}));
    EXPECT_EQ(d_.HotAreas[0].Window.ParentWindowNumber, 0);
    edit_.Press({30, 25}, false, {}, platform_.tick);
    edit_.DoubleClick({});
    EXPECT_TRUE(textDialogs_.empty());
}

// Showing the tool bar brings it back inside the client area; a distributable
// program never shows it; toggling clears the selection.
TEST_F(DiagramEditingTest, ToolBarTogglesEditMode) {
    d_.Main.ToolBar.Visible = false;
    d_.Main.ToolBar.Bounds = {580, 390, 0, 0};
    edit_.SetToolBarSize(300, 30);
    d_.TextItems[0].Selected = 1;
    edit_.ToggleToolBar();
    EXPECT_TRUE(edit_.EditMode());
    EXPECT_EQ(d_.Main.ToolBar.Bounds.Left, 300);
    EXPECT_EQ(d_.Main.ToolBar.Bounds.Top, 370);
    EXPECT_EQ(d_.TextItems[0].Selected, 0);
    // A drag on the bar moves it, never past the left or top edge.
    Drag({310, 380}, {0, 0});
    EXPECT_EQ(d_.Main.ToolBar.Bounds.Left, 0);
    EXPECT_EQ(d_.Main.ToolBar.Bounds.Top, 0);
    edit_.ToggleToolBar();
    EXPECT_FALSE(edit_.EditMode());
    Distributable = 1;
    edit_.ToggleToolBar();
    EXPECT_FALSE(edit_.EditMode());
    SetDiagramToolBars(d_, true, true);
    EXPECT_FALSE(d_.Main.ToolBar.Visible);
    Distributable = 0;
}

// Hovering a hot area in edit mode names it; out of edit mode (as when its document
// goes) no name stays up, and back in edit mode none shows until the next hover.
TEST_F(DiagramEditingTest, AHotAreasHintGoesWithEditMode) {
    THotArea pump;
    pump.Name = "Pump";
    pump.Bounds = {300, 100, 400, 200};
    pump.Enabled = true;
    pump.Window.WindowNumber = 1;
    d_.HotAreas.push_back(pump);
    edit_.Move({350, 150}, {}, platform_.tick);
    EXPECT_EQ(edit_.Hint(), "Pump");
    edit_.ToggleToolBar();
    ASSERT_FALSE(edit_.EditMode());
    EXPECT_EQ(edit_.Hint(), "");
    edit_.ToggleToolBar();
    ASSERT_TRUE(edit_.EditMode());
    EXPECT_EQ(edit_.Hint(), "");
    edit_.Move({350, 150}, {}, platform_.tick);
    EXPECT_EQ(edit_.Hint(), "Pump");
}

}  // namespace
}  // namespace qel::diagram
