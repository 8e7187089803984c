/*
 * Pins the text form of custom colour entries in both directions, and the fallback that replaces
 * unreadable entries one by one.
 */
#include <gtest/gtest.h>
#include "shell/CustomColours.h"

namespace qel {
namespace {

TEST(CustomColours, HexDigitsAreBlueGreenRed) {
    EXPECT_EQ(ParseCustomColour("ColorB=FF0000"), (Rgb{0, 0, 255}));
    EXPECT_EQ(ParseCustomColour("ColorC=0000FF"), (Rgb{255, 0, 0}));
    // The pairs are blue 0x40 = 64, green 0x80 = 128 and red 0xFF = 255.
    EXPECT_EQ(ParseCustomColour("ColorP=4080FF"), (Rgb{255, 128, 64}));
    EXPECT_EQ(ParseCustomColour("ColorJ=ffff80"), (Rgb{128, 255, 255}));
    EXPECT_EQ(FormatCustomColour(15, Rgb{255, 128, 64}), "ColorP=4080FF");
    EXPECT_EQ(FormatCustomColour(0, Rgb{}), DefaultCustomColours()[0]);
}

TEST(CustomColours, EntriesThatDoNotReadTakeTheProgramsOwn) {
    std::array<std::string, CustomColourCount> entries = DefaultCustomColours();
    entries[1] = "ColorB=GG0000";
    entries[2] = "";
    // Seven digits make the whole entry unreadable; it is not cut to six.
    entries[3] = "ColorD=1234567";
    entries[4] = "ColorE=00FF00";
    const std::array<Rgb, CustomColourCount> colours = ReadCustomColours(entries);
    EXPECT_EQ(colours[1], (Rgb{0, 0, 255}));
    EXPECT_EQ(colours[2], (Rgb{255, 0, 0}));
    EXPECT_EQ(colours[3], (Rgb{0, 128, 64}));
    // A valid entry keeps its own colour although its neighbours fell back.
    EXPECT_EQ(colours[4], (Rgb{0, 255, 0}));
}

}  // namespace
}  // namespace qel
