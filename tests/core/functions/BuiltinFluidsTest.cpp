#include <gtest/gtest.h>

#include <set>
#include <string>
#include "core/functions/BuiltinFluids.h"
#include "core/functions/Substances.h"
#include "core/text/TextCase.h"
#include "support/HelpPlaces.h"

namespace qel {
namespace {

// A name search ignores case and stops at the first match, so two rows whose names
// differ only in case would leave the later one out of reach.
TEST(BuiltinFluidsTest, NamesAreUniqueIgnoringCaseAndFitTheTable) {
    std::set<std::string> seen;
    for (const TBuiltinFluid& fluid : BuiltinFluids) {
        const std::string name = fluid.Name;
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), SubstanceNameMax);
        EXPECT_EQ(name.find_first_of(" ,()=|"), std::string::npos);
        EXPECT_TRUE(seen.insert(UpperCaseAscii(name)).second) << "named twice";
    }
}

TEST(BuiltinFluidsTest, OnlyDeferIsNoSubstanceAndEveryOtherRowHasAKindAndHelp) {
    EXPECT_EQ(BuiltinFluids[fluid::Defer].Kind, skDefer);
    for (const TBuiltinFluid& fluid : BuiltinFluids) {
        if (fluid.Number == fluid::Defer) continue;
        SCOPED_TRACE(fluid.Name);
        EXPECT_TRUE(fluid.Kind == skIdealGas || fluid.Kind == skRealFluid || fluid.Kind == skHighAccuracy ||
                    fluid.Kind == skMoistAir);
        EXPECT_NE(std::string(fluid.HelpPage), "");
    }
    EXPECT_STREQ(BuiltinFluids[fluid::Defer].HelpPage, "");
}

// Fluid Info opens a substance's help page at its section: both must be installed.
TEST(BuiltinFluidsTest, EverySubstancesHelpPageIsInstalledWithItsSection) {
    for (const TBuiltinFluid& fluid : BuiltinFluids) {
        if (fluid.Number == fluid::Defer) continue;
        const std::string page = fluid.HelpPage;
        SCOPED_TRACE(fluid.Name);
        EXPECT_NE(page.find('#'), std::string::npos) << page;
        EXPECT_TRUE(test::HelpPlaceInstalled(page)) << page;
    }
}

}  // namespace
}  // namespace qel
