// The Edit menu over a plot window names what Copy, Cut and Paste take: the plot, the
// selected texts or objects (with an "s" for several), the texts or objects waiting
// on the plot clipboard, texts before objects.
#include <gtest/gtest.h>
#include "plots/model/PlotEditCaptions.h"
#include "support/QelTest.h"

namespace qel {
namespace {

class PlotEditCaptionsTest : public test::QelTest {};

TEST_F(PlotEditCaptionsTest, TheCaptionsFollowTheSelectionAndThePlotClipboard) {
    struct Case {
        TPlotEditState state;
        const char* copy;
        const char* cut;
        const char* paste;
    };
    for (const Case& c : {Case{{0, 0, 0, 0}, "&Copy Plot", "C&ut", "&Paste"},
                          Case{{1, 0, 0, 0}, "&Copy Text Item", "Cu&t Text Item", "&Paste"},
                          Case{{2, 3, 0, 0}, "&Copy Text Items", "Cu&t Text Items", "&Paste"},
                          Case{{0, 2, 0, 0}, "&Copy Objects", "C&ut Objects", "&Paste"},
                          Case{{0, 0, 1, 4}, "&Copy Plot", "C&ut", "&Paste Text Item"},
                          Case{{0, 0, 0, 4}, "&Copy Plot", "C&ut", "&Paste Objects"}}) {
        EXPECT_EQ(PlotEditCaption(WindowCommand::Copy, c.state), c.copy);
        EXPECT_EQ(PlotEditCaption(WindowCommand::Cut, c.state), c.cut);
        EXPECT_EQ(PlotEditCaption(WindowCommand::Paste, c.state), c.paste);
    }
    EXPECT_EQ(PlotEditCaption(WindowCommand::SelectAll, {}), "");
}

}  // namespace
}  // namespace qel
