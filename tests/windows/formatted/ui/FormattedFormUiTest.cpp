// The Formatted Equations window driven as the user does, offscreen: the menu item
// opens it over a model that compiles, a click selects an equation, a short drag
// moves it, Edit > Copy puts the picture on the clipboard and unselects it.
#include <gtest/gtest.h>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include "core/base/RunState.h"
#include "core/errors/ErrorState.h"
#include "core/settings/Settings.h"
#include "platform/PictureClipboard.h"
#include "platform/RecordingSurface.h"
#include "support/DesktopUiTest.h"
#include "windows/formatted/ui/FormattedForm.h"
#include "windows/ui/EquationForm.h"

namespace qel::test {

namespace {

struct RecordingPictures : platform::PictureClipboard {
    std::optional<platform::RecordingSurface> Picture;
    bool SetPicture(const platform::ClipboardPicture& picture) override {
        Picture.emplace();
        picture.Draw(*Picture);
        return true;
    }
};

}  // namespace

class FormattedFormUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        saved_ = platform::CurrentPictureClipboard();
        platform::InstallPictureClipboard(&pictures_);
    }
    void TearDown() override {
        platform::InstallPictureClipboard(saved_);
        TheFormattedView().Reset();
        DesktopUiTest::TearDown();
    }
    FormattedForm* Form() { return dynamic_cast<FormattedForm*>(WindowOfKind(wkFormatted)); }
    // Opens the window over the text and paints it.
    void Open(const char* text) {
        Frame().Equations()->Model().SetText(text);
        EquationsCompiled = 0;  // as an edit of the text leaves it
        Frame().Action("FormattedEquations1")->trigger();
        QApplication::processEvents();
        platform_.tick += 1000;  // well past the activation
        // Painted as the screen would (the frame is not on a screen in tests).
        if (Form() && Form()->Shown()) Form()->Canvas()->viewport()->grab();
    }
    // Select Display and Copy, as from the Edit menu: the texts of the picture copied.
    std::vector<std::string> CopiedTexts() {
        Frame().RefreshCommandState();
        Frame().Action("SelectAll1")->trigger();
        Frame().RefreshCommandState();
        Frame().Action("Copy1")->trigger();
        std::vector<std::string> shown;
        if (!pictures_.Picture) return shown;
        for (const auto& d : pictures_.Picture->Drawings)
            if (d.What == platform::RecordedDrawing::Kind::Text) shown.push_back(d.Text);
        return shown;
    }
    QPoint Centre(const TFormatRecord& r) { return QPoint((r.Rect.Left + r.Rect.Right) / 2, (r.Rect.Top + r.Rect.Bottom) / 2); }

    RecordingPictures pictures_;
    platform::PictureClipboard* saved_ = nullptr;
};

TEST_F(FormattedFormUiTest, ClicksSelectDragsMoveAndCopyTakesThePicture) {
    Open("a = 1\r\nb = a/2\r\n");
    ASSERT_NE(Form(), nullptr);
    ASSERT_TRUE(Form()->Shown());
    EXPECT_EQ(ActiveChild(), Form());
    ASSERT_EQ(TheFormattedView().Records().size(), 2u);
    const TFormatRecord b = TheFormattedView().Records()[1];
    QWidget* viewport = Form()->Canvas()->viewport();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, Centre(b));
    EXPECT_TRUE(TheFormattedView().Items()[b.Key].Selected);
    Frame().RefreshCommandState();
    EXPECT_TRUE(Frame().Action("Copy1")->isEnabled());

    QTest::mousePress(viewport, Qt::LeftButton, {}, Centre(b));
    QTest::mouseMove(viewport, Centre(b) + QPoint(2, 0));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, Centre(b) + QPoint(2, 0));
    EXPECT_EQ(TheFormattedView().Items()[b.Key].DX, 2);
    EXPECT_TRUE(TheFormattedView().Items()[b.Key].Selected);

    Frame().Action("Copy1")->trigger();
    ASSERT_TRUE(pictures_.Picture.has_value());
    std::vector<std::string> shown;
    for (const auto& d : pictures_.Picture->Drawings)
        if (d.What == platform::RecordedDrawing::Kind::Text) shown.push_back(d.Text);
    EXPECT_EQ(shown, (std::vector<std::string>{"b", "  =  ", "a", "2"}));
    EXPECT_FALSE(TheFormattedView().IsSelected());
}

TEST_F(FormattedFormUiTest, SelectDisplayMarksTheItemsInView) {
    std::string text;
    for (int i = 1; i <= 80; ++i) text += "x" + std::to_string(i) + " = " + std::to_string(i) + "\r\n";
    Open(text.c_str());
    ASSERT_NE(Form(), nullptr);
    Frame().RefreshCommandState();
    EXPECT_EQ(Frame().Action("SelectAll1")->text().toStdString(), "&Select Display");
    Frame().Action("SelectAll1")->trigger();
    const auto& records = TheFormattedView().Records();
    const int height = Form()->Canvas()->viewport()->height();
    int selected = 0;
    for (const TFormatRecord& r : records) {
        const bool inView = r.Rect.Bottom <= height + 5;
        EXPECT_EQ(TheFormattedView().Items()[r.Key].Selected, inView) << r.Key;
        selected += inView;
    }
    EXPECT_GT(selected, 0);
    EXPECT_LT(selected, 80);
}

TEST_F(FormattedFormUiTest, TheRightButtonSelectsTheEquationsText) {
    const char* text = "a = 1\r\nbb = a/2\r\n";
    Open(text);
    ASSERT_NE(Form(), nullptr);
    ASSERT_EQ(TheFormattedView().Records().size(), 2u);
    const TFormatRecord b = TheFormattedView().Records()[1];
    QTest::mouseClick(Form()->Canvas()->viewport(), Qt::RightButton, {}, Centre(b));
    auto& editor = Frame().Equations()->Model();
    EXPECT_EQ(editor.Text().substr(static_cast<std::size_t>(editor.SelectionStart()),
                                   static_cast<std::size_t>(editor.SelectionLength())),
              "bb = a/2");
    EXPECT_FALSE(TheFormattedView().IsSelected());
}

// In complex mode the window names the variables as they are written, and the units
// of the model's last equation stand on its line, after it.
TEST_F(FormattedFormUiTest, ComplexNamesAndTheLastEquationsUnitsAsWritten) {
    Preferences.ShowSubscripts = 1;
    Open("$COMPLEX ON\r\nz = 1 + 2*i\r\nq_reheat = z*3 \"[kJ/kg]\"\r\n");
    ASSERT_NE(Form(), nullptr);
    ASSERT_TRUE(Form()->Shown());
    const TFormatRecord* equation = nullptr;
    const TFormatRecord* units = nullptr;
    for (const TFormatRecord& r : TheFormattedView().Records()) {
        if (r.Equation && r.Equation->Text.rfind("q_reheat", 0) == 0) equation = &r;
        if (r.Key.rfind("C:", 0) == 0) units = &r;
    }
    ASSERT_TRUE(equation && units);
    EXPECT_EQ(units->Rect.Left, equation->Rect.Right - 3 + 15);
    EXPECT_LT(units->Rect.Top, equation->Rect.Bottom);
    EXPECT_GT(units->Rect.Bottom, equation->Rect.Top);

    const std::vector<std::string> shown = CopiedTexts();
    ASSERT_TRUE(pictures_.Picture.has_value());
    const std::vector<std::string> drawn = {"z", "  =  ", "1", " + ", "2", " \xB7 ", "i",
                                            "q", "reheat", "  =  ", "z", " \xB7 ", "3"};
    EXPECT_NE(std::search(shown.begin(), shown.end(), drawn.begin(), drawn.end()), shown.end())
        << ::testing::PrintToString(shown);
}

// A DUPLICATE block inside a FUNCTION is shown as written, its index in it, and so
// it is copied.
TEST_F(FormattedFormUiTest, ABlockInAFunctionIsShownAsWritten) {
    Preferences.ShowSubscripts = 1;
    Open("FUNCTION f(z)\r\n  DUPLICATE k=1,3\r\n    A[k] := k*z\r\n  END\r\n  f := A[1] + A[3]\r\nEND\r\ny = f(2)\r\n");
    ASSERT_NE(Form(), nullptr);
    ASSERT_TRUE(Form()->Shown());
    const std::vector<std::string> shown = CopiedTexts();
    ASSERT_TRUE(pictures_.Picture.has_value());
    const std::vector<std::string> drawn = {"A", "k", " := ", "k", " \xB7 ", "z", "        ", "for ", " k", " = ", "1  to  ", "3"};
    EXPECT_NE(std::search(shown.begin(), shown.end(), drawn.begin(), drawn.end()), shown.end())
        << ::testing::PrintToString(shown);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "for "), 1) << ::testing::PrintToString(shown);
}

TEST_F(FormattedFormUiTest, AModelWithAnErrorKeepsTheWindowClosed) {
    Open("a = 1 +\r\n");
    ASSERT_NE(Form(), nullptr);
    EXPECT_FALSE(Form()->Shown());
}

}  // namespace qel::test

namespace qel::test {

// Page keys step by the window's height less a line, End and Home go to the ends, the
// wheel scrolls by its own distance; a resize repaints at most every 150 ms.
TEST_F(FormattedFormUiTest, KeysWheelAndResizeScrollAndRepaintTheView) {
    std::string text;
    for (int i = 1; i <= 300; ++i) text += "x" + std::to_string(i) + " = " + std::to_string(i) + "/3\r\n";
    Open(text.c_str());
    ASSERT_NE(Form(), nullptr);
    FormattedCanvas* canvas = Form()->Canvas();
    QScrollBar* v = canvas->verticalScrollBar();
    const int height = canvas->viewport()->height();
    ASSERT_GT(v->maximum(), 2 * height);
    QTest::keyClick(canvas, Qt::Key_PageDown);
    EXPECT_EQ(v->value(), height - 15);
    QTest::keyClick(canvas, Qt::Key_PageUp);
    EXPECT_EQ(v->value(), 0);
    QTest::keyClick(canvas, Qt::Key_End);
    EXPECT_EQ(v->value(), v->maximum());
    QTest::keyClick(canvas, Qt::Key_Home);
    EXPECT_EQ(v->value(), 0);
    QWheelEvent wheel(QPointF(10, 10), canvas->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas->viewport(), &wheel);
    EXPECT_EQ(v->value(), 120);

    platform_.tick += 1000;
    Form()->resize(Form()->width() + 30, Form()->height());
    QApplication::processEvents();
    const uint32_t first = canvas->ResizeTick;
    EXPECT_EQ(first, platform_.tick);
    platform_.tick += 50;  // too soon: the repaint waits
    Form()->resize(Form()->width() + 30, Form()->height());
    QApplication::processEvents();
    EXPECT_EQ(canvas->ResizeTick, first);
    platform_.tick += 200;
    Form()->resize(Form()->width() + 30, Form()->height());
    QApplication::processEvents();
    EXPECT_EQ(canvas->ResizeTick, platform_.tick);
    // A taller window scrolls no further than the end of the view.
    const int before = v->maximum();
    Form()->resize(Form()->width(), Form()->height() + 200);
    QApplication::processEvents();
    canvas->viewport()->grab();
    EXPECT_LT(v->maximum(), before);
    EXPECT_EQ(v->maximum() + canvas->viewport()->height(), canvas->ContentHeight);
    // A sliver of a window still draws.
    Form()->resize(12, 40);
    QApplication::processEvents();
    canvas->viewport()->grab();
    EXPECT_TRUE(Form()->Shown());
}

}  // namespace qel::test
