// The Make Distributable Program dialog's rules apart from its widgets: the stored
// help path, the program's name, the slots of the models, and the settings file.
#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include "core/base/BinaryCodec.h"
#include "core/errors/MessageIds.h"
#include "core/functions/Substances.h"
#include "core/libraries/ExternalRoutines.h"
#include "core/model/LookupFiles.h"
#include "shell/distributable/DistributableNotice.h"
#include "shell/distributable/DistributableDialogModel.h"
#include "shell/distributable/HelpPath.h"
#include "support/QelTest.h"

namespace qel {
namespace {

// Checks the data model of the dialog by setting its fields or calling its handlers and reading
// back what it derives. Two outputs are compared with the same page data: ProgramHeader packs the
// filled pages into consecutive slots and shortens their paths, while EncodeSettingsFile keeps
// each page at its own position with the text as typed. DecodeSettingsFile must reverse the
// latter, or refuse the bytes and leave the model as it was. The notice tests work on the global
// lists of lookup files, substances and external functions instead, so they unlink what they add
// before they check the result.
class DistributableDialogModelTest : public test::QelTest {};

// Copies the bytes because the fields are packed: 256 + 1027 = 1283 is no aligned address for a
// 32-bit read. Nothing checks the range, so the caller must have verified the size of the buffer.
int32_t I32At(const std::vector<uint8_t>& b, std::size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Same packed layout as for I32At; the count at header offset 1039, for instance, starts on an odd
// byte.
int16_t I16At(const std::vector<uint8_t>& b, std::size_t at) {
    int16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

// A short string field: its length byte and characters.
std::string ShortAt(const std::vector<uint8_t>& b, std::size_t at) {
    // Only as many characters as the length byte says are read, so whatever fills the rest of the
    // fixed-width field does not matter.
    return std::string(reinterpret_cast<const char*>(b.data() + at + 1), b[at]);
}

TEST_F(DistributableDialogModelTest, HelpFilesAreStoredRelativeToTheProgram) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // An absolute path loses its drive and first folder before the prefix is added:
    // C:\TOOLS\HELP\PUMP.HLP drops C:\TOOLS and becomes ..\HELP\PUMP.HLP. A relative path such as
    // docs/a.hlp keeps its folder. The prefix takes the kind of slash that was typed, a backslash
    // if there was none, and a blank entry stays empty instead of becoming a bare prefix.
    const Case cases[] = {
        {"C:\\TOOLS\\HELP\\PUMP.HLP", "..\\HELP\\PUMP.HLP"},
        {"C:\\HLP\\A.HLP", "..\\A.HLP"},
        {"\\X\\Y\\A.HLP", "..\\Y\\A.HLP"},
        {"A.HLP", "..\\A.HLP"},
        {"/tools/help/pump.hlp", "../help/pump.hlp"},
        {"/hlp/a.hlp", "../a.hlp"},
        {"docs/a.hlp", "../docs/a.hlp"},
        {"  A.HLP  ", "..\\A.HLP"},
        {"..\\DOCS\\A.HLP", "..\\DOCS\\A.HLP"},  // already relative
        {"   ", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RelativeHelpPath(c.typed), c.stored) << c.typed;
    // A file chosen with Browse always gets the prefix.
    EXPECT_EQ(RelativeHelpPath("..\\A.HLP", true), "..\\..\\A.HLP");
}

TEST_F(DistributableDialogModelTest, AStoredHelpPathIsFoundBesideTheProgramInAnyCase) {
    const std::string folder = test::MakeTempFolder();
    std::filesystem::create_directory(folder + "/docs");
    { std::ofstream(folder + "/docs/Pump.hlp") << "help"; }
    // The leading .. does not climb above the given folder: the file is found in its docs
    // subfolder. The result carries the spelling on disk, docs/Pump.hlp, which a case-sensitive
    // file system needs to open it.
    EXPECT_EQ(ResolveModelHelpPath("..\\DOCS\\PUMP.HLP", folder), folder + "/docs/Pump.hlp");
    EXPECT_EQ(ResolveModelHelpPath("../docs/pump.HLP", folder), folder + "/docs/Pump.hlp");
}

TEST_F(DistributableDialogModelTest, TheDialogStartsWithItsDefaultsAndTheCurrentDocument) {
    DistributableDialogModel setup;
    EXPECT_EQ(setup.Splash[0], "This is a special purpose version of QEL");
    EXPECT_EQ(setup.Splash[1], "that has been developed to run specific problems.");
    EXPECT_EQ(setup.Splash[2], "This program may be freely distributed.");
    EXPECT_FALSE(setup.ShowMessage);
    for (const TDistributablePage& page : setup.Pages) {
        // The flags up to and including dfShowFormatted start on and the later ones off, so a flag
        // inserted in the enumeration changes its default by its position.
        for (int32_t f = 0; f < DistributableFlagCount; ++f)
            EXPECT_EQ(page.Flags[f], f <= dfShowFormatted) << DistributableFlagCaptions[f];
    }
    // Three fields come from the one path: the program name drops only the extension, the file
    // name is kept whole, and the menu text is the bare name, here Pump.
    setup.FormActivate("/home/eng/models/Pump.qel");
    EXPECT_EQ(setup.EXEName, "/home/eng/models/Pump");
    EXPECT_EQ(setup.Pages[0].FileName, "/home/eng/models/Pump.qel");
    EXPECT_EQ(setup.Pages[0].MenuText, "Pump");
    // Entering a message switches ShowMessage on as a side effect.
    setup.StartupMessageChange("Hello");
    EXPECT_TRUE(setup.ShowMessage);
}

TEST_F(DistributableDialogModelTest, FitToScreenFollowsMaximizeWindows) {
    DistributableDialogModel setup;
    // Fit depends on Maximize. While Maximize is off, SetFlag drops the request instead of storing
    // it for later.
    setup.SetFlag(2, dfFitDiagram, true);
    EXPECT_FALSE(setup.Pages[2].Flags[dfFitDiagram]) << "cannot be set while windows are not maximized";
    EXPECT_FALSE(setup.FlagEnabled(2, dfFitDiagram));
    setup.SetFlag(2, dfMaximizeWindows, true);
    EXPECT_TRUE(setup.FlagEnabled(2, dfFitDiagram));
    setup.SetFlag(2, dfFitDiagram, true);
    EXPECT_TRUE(setup.Pages[2].Flags[dfFitDiagram]);
    // Clearing Maximize clears Fit with it; otherwise the page would keep a flag whose box is
    // disabled.
    setup.SetFlag(2, dfMaximizeWindows, false);
    EXPECT_FALSE(setup.Pages[2].Flags[dfFitDiagram]);
}

TEST_F(DistributableDialogModelTest, TheProgramNameKeepsWhatWasTypedAndRefusesOtherExtensions) {
    struct Case {
        const char* typed;
        int32_t message;
        const char* target;
    };
    // The extension is looked for in the last part of the path only. None at all or .exe in either
    // case is accepted and the text is returned unchanged, with nothing appended. An empty name,
    // or a path ending in a slash, gives the same message as a wrong extension.
    const Case cases[] = {
        {"demo", 0, "demo"},
        {"/opt/tools/demo", 0, "/opt/tools/demo"},
        {"demo.EXE", 0, "demo.EXE"},
        {"demo.exe", 0, "demo.exe"},
        {"/opt/v1.2/demo", 0, "/opt/v1.2/demo"},  // a dot in a folder is no extension
        {"demo.bin", ErrDistributableExtension, ""},
        {"demo.exex", ErrDistributableExtension, ""},
        {"", ErrDistributableExtension, ""},
        {"/opt/tools/", ErrDistributableExtension, ""},
    };
    for (const Case& c : cases) {
        DistributableDialogModel setup;
        setup.EXEName = c.typed;
        // Starts empty and must still be empty after a refusal, so a caller gets no half-accepted
        // name.
        std::string target;
        EXPECT_EQ(setup.TargetFile(target), c.message) << c.typed;
        EXPECT_EQ(target, c.target) << c.typed;
    }
}

TEST_F(DistributableDialogModelTest, ModelsTakeSlotsInTheOrderOfTheirPages) {
    DistributableDialogModel setup;
    // The braces fill the flags in enumeration order and leave the rest off. Pages 0, 2 and 4 stay
    // blank, so page 1 goes to slot 0 and page 3 to slot 1.
    setup.Pages[1] = {"/m/Second.QEL", "C:\\HLP\\B.HLP", "  Tools\\Second", {false, true, true, true}};
    setup.Pages[3] = {"/m/Fourth.qel", "", "Fourth", {true, false, false, false, true, true, false, true, true}};
    setup.StartupMessage = std::string(2000, 'm');
    const TDistributableHeader h = setup.ProgramHeader();
    EXPECT_EQ(h.ModelCount, 2);
    // The folder is dropped from the model's name, the menu text is trimmed, and the help file
    // goes through the relative form: C:\HLP\B.HLP becomes ..\B.HLP.
    EXPECT_EQ(h.ModelName[0], "Second.QEL");
    EXPECT_EQ(h.ModelName[1], "Fourth.qel");
    EXPECT_EQ(h.MenuText[0], "Tools\\Second");
    EXPECT_EQ(h.HelpFile[0], "..\\B.HLP");
    EXPECT_EQ(h.HelpFile[1], "");
    EXPECT_EQ(h.ShowEquations[0], 0);
    EXPECT_EQ(h.DiagramForemost[0], 1);
    EXPECT_EQ(h.MaximizeWindows[1], 1);
    EXPECT_EQ(h.AllowLookup[1], 1);
    EXPECT_EQ(h.FitDiagram[1], 1);
    for (std::size_t slot = 2; slot < DistributableSlots; ++slot) {
        EXPECT_EQ(h.ModelName[slot], "");
        EXPECT_EQ(h.ShowEquations[slot], 0);
    }
    // The 2000 characters are cut to 1023, which leaves one byte for the terminating zero in a
    // field of 1024.
    EXPECT_EQ(h.StartupText, std::string(1023, 'm'));
}

TEST_F(DistributableDialogModelTest, TheSettingsFileHoldsTheNameThenTheHeaderAsTyped) {
    DistributableDialogModel setup;
    setup.EXEName = "/opt/demo";
    setup.ShowMessage = true;
    setup.StartupMessage = "Welcome";
    setup.Splash[1] = "Second line";
    // Pages 0 and 4 are filled with a gap between them, to show that the settings file does not
    // close it up as ProgramHeader does.
    setup.Pages[0] = {"/m/Pump.QEL", "C:\\HLP\\P.HLP", "Pump", {true, true, true, false, true, false, false, false, true}};
    setup.Pages[4] = {"/m/Fan.QEL", "", "Fan", {false, false, false, false, false, true, true, true, false}};
    const std::vector<uint8_t> b = setup.EncodeSettingsFile();
    // The name takes 256 bytes, a length byte and up to 255 characters, and the header 3342. This
    // has to be an ASSERT because the reads below use fixed offsets without a range check.
    ASSERT_EQ(b.size(), 256u + 3342u);
    EXPECT_EQ(ShortAt(b, 0), "/opt/demo");
    const std::size_t h = 256;
    EXPECT_EQ(I16At(b, h + 0), 2);
    EXPECT_EQ(b[h + 2], 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[h + 3])), "Welcome");
    EXPECT_EQ(I32At(b, h + 1027), 0) << "no program size in a settings file";
    // The count is 5 although only two pages are filled; ProgramHeader would count 2 for them.
    EXPECT_EQ(I16At(b, h + 1039), 5);
    EXPECT_EQ(ShortAt(b, h + 1041), "/m/Pump.QEL") << "the full path as typed";
    // Names lie 81 bytes apart, a length byte and 80 characters, so page 4 starts at 1041 + 4 * 81
    // = 1365. Menu texts lie 129 bytes apart in the same way.
    EXPECT_EQ(ShortAt(b, h + 1041 + 4 * 81), "/m/Fan.QEL");
    EXPECT_EQ(ShortAt(b, h + 1527 + 4 * 129), "Fan");
    EXPECT_EQ(ShortAt(b, h + 2325), "C:\\HLP\\P.HLP") << "the help file as typed";
    // Each flag has a run of six bytes, one per slot. The fifth flag of the lists above therefore
    // starts at 2811 + 4 * 6 = 2835, the sixth at 2841 and the ninth at 2859; adding 4 picks page
    // 4.
    EXPECT_EQ(b[h + 2811], 1);
    EXPECT_EQ(b[h + 2811 + 4], 0);
    EXPECT_EQ(b[h + 2835], 1);
    EXPECT_EQ(b[h + 2841 + 4], 1);
    EXPECT_EQ(b[h + 2859], 1);
    EXPECT_EQ(ShortAt(b, h + 3024), "Second line");
    // The last 156 bytes of the header have to be zero. The loop stops at the first that is not
    // and prints its offset within the header.
    for (std::size_t at = h + 3186; at < h + 3342; ++at) ASSERT_EQ(b[at], 0) << at - h;

    DistributableDialogModel loaded;
    std::string reason;
    ASSERT_TRUE(loaded.DecodeSettingsFile(b, reason)) << reason;
    EXPECT_EQ(loaded.EXEName, setup.EXEName);
    EXPECT_EQ(loaded.StartupMessage, "Welcome");
    EXPECT_TRUE(loaded.ShowMessage);
    EXPECT_EQ(loaded.Splash, setup.Splash);
    // The blank pages are compared too, so a page that slipped into a neighbouring position would
    // show up.
    for (int32_t p = 0; p < DistributablePages; ++p) {
        EXPECT_EQ(loaded.Pages[p].FileName, setup.Pages[p].FileName);
        EXPECT_EQ(loaded.Pages[p].HelpFile, setup.Pages[p].HelpFile);
        EXPECT_EQ(loaded.Pages[p].MenuText, setup.Pages[p].MenuText);
        EXPECT_EQ(loaded.Pages[p].Flags, setup.Pages[p].Flags) << "page " << p + 1;
    }
}

TEST_F(DistributableDialogModelTest, AFirstVersionSettingsFileLeavesTheFitBoxesAlone) {
    DistributableDialogModel written;
    for (auto& page : written.Pages) page.Flags = {true, false, true, false, true, false, true, false, false};
    std::vector<uint8_t> b = written.EncodeSettingsFile();
    // The version is a 16-bit number right after the 256 bytes of the name. Its high byte is
    // already zero, so changing the low byte is enough.
    b[256] = 1;  // HeaderVersion 1

    DistributableDialogModel loaded;
    // Set before loading, because a version 1 file must leave the Fit value that the model already
    // has, while other flags are still taken from the file.
    loaded.Pages[3].Flags[dfMaximizeWindows] = true;
    loaded.Pages[3].Flags[dfFitDiagram] = true;
    std::string reason;
    ASSERT_TRUE(loaded.DecodeSettingsFile(b, reason)) << reason;
    EXPECT_TRUE(loaded.Pages[3].Flags[dfFitDiagram]);
    EXPECT_TRUE(loaded.Pages[3].Flags[dfMaximizeWindows]);
    EXPECT_FALSE(loaded.Pages[3].Flags[dfEquationsReadOnly]);
}

TEST_F(DistributableDialogModelTest, ADamagedSettingsFileIsRefusedAndChangesNothing) {
    const std::vector<uint8_t> good = DistributableDialogModel().EncodeSettingsFile();
    // One byte too few and one too many are both refused: the size must match exactly. The third
    // case has the right size and fails on its version alone.
    std::vector<uint8_t> shortFile(good.begin(), good.end() - 1);
    std::vector<uint8_t> longFile = good;
    longFile.push_back(0);
    std::vector<uint8_t> foreignVersion = good;
    foreignVersion[256] = 7;
    for (const auto& bytes : {shortFile, longFile, foreignVersion, std::vector<uint8_t>{}}) {
        DistributableDialogModel setup;
        setup.EXEName = "kept";
        setup.Pages[0].FileName = "kept.QEL";
        std::string reason;
        EXPECT_FALSE(setup.DecodeSettingsFile(bytes, reason)) << bytes.size();
        EXPECT_FALSE(reason.empty());
        // The marked values survive only if the bytes are checked before the first field is
        // assigned.
        EXPECT_EQ(setup.EXEName, "kept");
        EXPECT_EQ(setup.Pages[0].FileName, "kept.QEL");
    }
}

TEST_F(DistributableDialogModelTest, TheNoticeListsTheLookupAndFluidFilesButNoBuiltInRoutine) {
    // Taken as a baseline, so the test does not depend on which files the program lists by itself.
    const std::vector<std::string> before = DistributableNoticeFiles();
    for (const std::string& file : before) EXPECT_NE(file, "QELREFP6") << "a routine of the program itself";
    auto* lookup = new TLookupFile;
    lookup->FileName = "/data/pump curve.lkt";
    lookup->Next = LookupFiles;
    LookupFiles = lookup;
    // The entries count from 1, so SubstanceCount is the last one in use and the next is free.
    // Raising the count makes the entry visible to the notice for the one call.
    const int32_t slot = SubstanceCount + 1;
    const TSubstanceEntry kept = Substances[slot];
    Substances[slot].FileName = "/home/eng/USERLIB/MYGAS.IDG";
    ++SubstanceCount;
    const std::vector<std::string> files = DistributableNoticeFiles();
    // The globals are restored before the first ASSERT, which would leave the test early and pass
    // the changes on to later tests. The lookup file is unlinked before it is freed.
    --SubstanceCount;
    Substances[slot] = kept;
    LookupFiles = lookup->Next;
    FreeLookupFile(lookup);
    ASSERT_EQ(files.size(), before.size() + 2);
    // The additions come last, lookup files ahead of substance files.
    EXPECT_EQ(files[files.size() - 2], "/data/pump curve.lkt");
    EXPECT_EQ(files.back(), "/home/eng/USERLIB/MYGAS.IDG");
}

// A library of many functions (as the refrigerant library is) is one file to ship.
TEST_F(DistributableDialogModelTest, ALibraryOfManyFunctionsIsListedOnce) {
    const std::string folder = test::MakeTempFolder();
    const std::string library = folder + "/USERLIB/COLDMERE.SO";
    std::filesystem::create_directories(folder + "/USERLIB");
    std::ofstream(library, std::ios::binary) << "library";
    const std::vector<std::string> before = DistributableNoticeFiles();
    TExternalFunction first, second;
    first.LibraryPath = second.LibraryPath = library;
    // Puts both nodes in front of the existing list. They live on the stack, so the list head must
    // be set back to second.Next before the test returns.
    second.Next = ExternalFunctions;
    first.Next = &second;
    ExternalFunctions = &first;
    const std::vector<std::string> files = DistributableNoticeFiles();
    ExternalFunctions = second.Next;
    EXPECT_EQ(std::count(files.begin(), files.end(), library), 1);
    // The total catches a second listing of the same library under another spelling, which the
    // exact count above would miss.
    EXPECT_EQ(files.size(), before.size() + 1);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace qel
