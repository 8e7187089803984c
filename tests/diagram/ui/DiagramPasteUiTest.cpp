// Paste Diagram and Undo on the real diagram window through the Edit menu, with an
// image on the system clipboard: the menu names the command, the picture shows, the
// question about the text items is asked, Undo brings the old diagram back, and a
// copy of items empties the clipboard so that Paste takes the items.
#include <gtest/gtest.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include "core/errors/ErrorState.h"
#include "diagram/model/DiagramModel.h"
#include "diagram/picture/MetafileWriter.h"
#include "diagram/ui/DiagramForm.h"
#include "diagram/view/DiagramItemClipboard.h"
#include "diagram/view/DiagramUndo.h"
#include "platform/qt/QtPictureClipboard.h"
#include "support/DesktopUiTest.h"

namespace qel::test {
namespace {

class DiagramPasteUiTest : public DesktopUiTest {
protected:
    void SetUp() override {
        DesktopUiTest::SetUp();
        saved_ = platform::CurrentPictureClipboard();
        platform::InstallPictureClipboard(&clipboard_);
        QGuiApplication::clipboard()->clear();
        diagram::TDiagramModel& d = diagram::Diagram();
        d.Reset();
        diagram::TDiagramTextItem t;
        t.Text = "Pump";
        t.Bounds = {200, 150, diagram::NotMeasured, diagram::NotMeasured};
        d.TextItems.push_back(t);
        Frame().Action("DiagramWindow1")->trigger();
        form_ = dynamic_cast<DiagramForm*>(WindowOfKind(wkDiagram));
        ASSERT_NE(form_, nullptr);
    }
    void TearDown() override {
        diagram::DiagramItemCopies() = diagram::TDiagramItemCopies{};
        diagram::DiagramUndo().Forget();
        QGuiApplication::clipboard()->clear();
        platform::InstallPictureClipboard(saved_);
        DesktopUiTest::TearDown();
    }
    QAction* Refreshed(const char* name) {
        Frame().RefreshMenus();
        return Frame().Action(name);
    }
    platform::QtPictureClipboard clipboard_;
    platform::PictureClipboard* saved_ = nullptr;
    DiagramForm* form_ = nullptr;
};

TEST_F(DiagramPasteUiTest, AnImagePastedFromTheEditMenuShowsAndUndoBringsTheOldDiagramBack) {
    diagram::TDiagramModel& d = diagram::Diagram();
    const diagram::TDiagramModel before = d;
    EXPECT_EQ(Refreshed("Paste1")->text().toStdString(), "Paste Items");
    EXPECT_FALSE(Refreshed("Paste1")->isEnabled());
    // A red square on a transparent ground.
    QImage image(60, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.fillRect(0, 0, 20, 20, Qt::red);
    }
    QGuiApplication::clipboard()->setImage(image);
    QAction* paste = Refreshed("Paste1");
    EXPECT_EQ(paste->text().toStdString(), "Paste Diagram");
    ASSERT_TRUE(paste->isEnabled());
    EXPECT_FALSE(Refreshed("Undo1")->isEnabled());
    platform_.shownBoxes.clear();
    platform_.answers.push_back(platform::mrNo);
    paste->trigger();
    ASSERT_EQ(platform_.shownBoxes.size(), 1u);
    EXPECT_EQ(platform_.shownBoxes[0].text, LoadMessageText(MsgKeepTextItems));
    EXPECT_TRUE(d.TextItems.empty());
    ASSERT_TRUE(d.Main.Picture);
    EXPECT_NE(*d.Main.Picture, diagram::MakePlaceholderPicture());
    EXPECT_FALSE(d.ShowsMessage);
    const QImage shown = form_->Canvas()->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(40, 30), QColor(Qt::white));

    QAction* undo = Refreshed("Undo1");
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(d, before);
    // Undo again is the paste again.
    ASSERT_TRUE(Refreshed("Undo1")->isEnabled());
    Refreshed("Undo1")->trigger();
    EXPECT_TRUE(d.TextItems.empty());
    Refreshed("Undo1")->trigger();
    EXPECT_EQ(d, before);

    // Copying items empties the clipboard: Paste then takes the items.
    d.TextItems[0].Selected = 1;
    Refreshed("Copy1")->trigger();
    EXPECT_FALSE(clipboard_.HasPicture());
    EXPECT_EQ(Refreshed("Paste1")->text().toStdString(), "Paste Items");
    Refreshed("Paste1")->trigger();
    ASSERT_EQ(d.TextItems.size(), 2u);
    EXPECT_EQ(d.TextItems[1].Bounds.Top, 150 + 16);
    // The pasted items are no picture paste: Undo is not offered for them.
    EXPECT_FALSE(Refreshed("Undo1")->isEnabled());
}

}  // namespace
}  // namespace qel::test
