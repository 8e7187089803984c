#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>
#include "core/base/BinaryCodec.h"
#include "platform/FileNames.h"
#include "solver/external/RefFluidProcedure.h"
#include "support/QelTest.h"
#include "support/standin/RefLibraryStandIn.h"

namespace qel {
namespace {

namespace fs = std::filesystem;

// Error 0 means success. The text is whatever the procedure left in the buffer: the fluid list it
// sent, or a message. All 20 outputs are kept, and -999 marks those it did not write.
struct Result {
    int32_t error = 0;
    std::string text;
    std::vector<double> outputs;
};

// Each test copies the stand-in library into a fresh folder, configures that folder
// as the library's, and keeps the library loaded itself so that what the procedure's
// own loads record stays readable.
class RefFluidProcedureTest : public test::QelTest {
protected:
    void SetUp() override {
        test::QelTest::SetUp();
        folder_ = test::MakeTempFolder() + "/";
        fs::copy_file(QEL_REF_STANDIN, folder_ + "REFP32.DLL");
        // Opening the same file again yields the same loaded instance, so the requests that the
        // procedure's calls leave behind can be read through this handle.
        library_ = dlopen((folder_ + "REFP32.DLL").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library_, nullptr);
        reset_ = reinterpret_cast<decltype(reset_)>(dlsym(library_, "StandInReset"));
        count_ = reinterpret_cast<decltype(count_)>(dlsym(library_, "StandInRequestCount"));
        at_ = reinterpret_cast<decltype(at_)>(dlsym(library_, "StandInRequestAt"));
        fail_ = reinterpret_cast<decltype(fail_)>(dlsym(library_, "StandInFailCall"));
        setOutput_ = reinterpret_cast<decltype(setOutput_)>(dlsym(library_, "StandInSetOutput"));
        reset_();
        RefFluidLibraryFolder = folder_;
        for (const char* fluid : {"R32", "R125", "R134A", "R1234YF", "PROPANE", "BUTANE", "ISOBUTAN"}) {
            AddFluid(folder_, fluid);
        }
    }
    void TearDown() override {
        RefFluidLibraryFolder.clear();
        // TearDown also runs when SetUp stopped at a failed assertion, and library_ may then be
        // null.
        if (library_ != nullptr) dlclose(library_);
        test::QelTest::TearDown();
    }
    static void AddFluid(const std::string& folder, const std::string& name) {
        const fs::path file = folder + "FLUIDS/" + name + ".FLD";
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "fluid";
    }
    // Writes one mixture file. The count is passed apart from the lists so that a test can store a
    // false one, and the fractions leave out that of the last component, which the procedure works
    // out as the rest.
    void AddMixture(const std::string& file, const std::string& name, int16_t count,
                    const std::vector<Extended>& fractions, const std::vector<std::string>& components) {
        ByteWriter out;
        out.U8(0);
        out.ShortString(name, 255);
        out.I16(count);
        out.Zeros(50);
        for (Extended x : fractions) out.Ext(x);
        // The component names start at byte 581 whatever the number of fractions, so the gap is
        // filled up to there; name and fractions must stay below that.
        out.Zeros(581 - out.Size());
        for (const std::string& c : components) out.ShortString(c, 31);
        fs::create_directories(folder_ + "MIXTURES");
        ASSERT_EQ(WriteFileAtomically(folder_ + "MIXTURES/" + file, out.Data()), 0);
    }
    // Calls the procedure as the FORTRAN calling form does: arrays of 20 doubles.
    Result Call(const std::string& text, std::vector<double> inputs, int32_t nOutputs) {
        char buffer[256] = {};
        // At most 255 characters are copied into 256 zeroed bytes, so the text stays terminated.
        // The length goes separately, from the whole text, which must therefore not be longer than
        // 255.
        std::strncpy(buffer, text.c_str(), 255);
        // The count must be taken before the next line widens the array to its 20 places.
        int32_t error = 0, nIn = static_cast<int32_t>(inputs.size()), nOut = nOutputs;
        inputs.resize(20);
        std::vector<double> outputs(20, -999.0);
        QELREFP6(buffer, static_cast<int32_t>(text.size()), &error, &nIn, inputs.data(), &nOut, outputs.data());
        return {error, buffer, outputs};
    }
    const StandInRequest& Request(int32_t index) { return *at_(index); }
    std::vector<double> Inputs(int32_t index) {
        const StandInRequest& r = Request(index);
        return std::vector<double>(r.Inputs, r.Inputs + r.InputCount);
    }

    std::string folder_;
    void* library_ = nullptr;
    void (*reset_)() = nullptr;
    int32_t (*count_)() = nullptr;
    const StandInRequest* (*at_)(int32_t) = nullptr;
    // Takes the index of the call that is to fail, its error code and its text; with a null text
    // the fluid list stays in place.
    void (*fail_)(int32_t, int32_t, const char*) = nullptr;
    void (*setOutput_)(int32_t, double) = nullptr;
};

TEST_F(RefFluidProcedureTest, FluidListGoesToTheLibraryWithASetupCallThenTheMainCall) {
    const Result r = Call("R32+R125", {12, 300, 1000, 0.7}, 3);
    EXPECT_EQ(r.error, 0);
    // HMX.BNC comes before the fluids, and each file name is closed by a bar. The list, not the
    // typed text, is what the caller gets back.
    const std::string list = folder_ + "FLUIDS\\|HMX.BNC|R32.FLD|R125.FLD|";
    EXPECT_EQ(r.text, list);
    ASSERT_EQ(count_(), 2);
    EXPECT_EQ(std::string(Request(0).Text), list);
    EXPECT_EQ(Request(0).Length, static_cast<int32_t>(list.size()));
    // -1 marks the setup call; the main call goes out with 0.
    EXPECT_EQ(Request(0).ErrorCode, -1);
    EXPECT_EQ(Inputs(0), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(Request(0).OutputCount, 0);
    EXPECT_EQ(Request(1).ErrorCode, 0);
    ASSERT_EQ(Request(1).InputCount, 5);
    EXPECT_EQ(Inputs(1)[0], 1.01);
    EXPECT_EQ(Inputs(1)[1], 300);
    EXPECT_EQ(Inputs(1)[2], 1000);
    EXPECT_EQ(Inputs(1)[3], 0.7);
    // The caller gives one fraction fewer than there are fluids. The last is 1 - 0.7, which in
    // doubles is not exactly 0.3.
    EXPECT_NEAR(Inputs(1)[4], 0.3, 1e-15);
    EXPECT_EQ(r.outputs[0], 0.5);
    EXPECT_EQ(r.outputs[2], 2.5);
}

TEST_F(RefFluidProcedureTest, FolderInTheTextLocatesFluidFilesButNeverTheLibrary) {
    // "D:\A\B\R134a": the folder is D:\A\ and the fluid text B\R134a. A library lying
    // in that folder is not loaded: the configured one answers.
    const std::string work = test::MakeTempFolder();
    // D:/A/ is an ordinary relative path here, found because the test makes work the current
    // folder.
    AddFluid(work + "/D:/A/", "B/R134a");
    std::ofstream(work + "/D:/A/REFP32.DLL") << "not the configured library";
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    const Result r = Call("D:\\A\\B\\R134a", {0}, 1);
    // The current folder belongs to the whole process, so it is put back before an assertion can
    // end the test.
    fs::current_path(previous);
    EXPECT_EQ(r.error, 0);
    ASSERT_EQ(count_(), 2);
    EXPECT_EQ(std::string(Request(0).Text), "D:\\A\\FLUIDS\\|HMX.BNC|B\\R134a.FLD|");
}

TEST_F(RefFluidProcedureTest, TextWithoutFolderFindsFluidFilesInTheLibrarysFolder) {
    const Result r = Call("R99", {0}, 1);
    EXPECT_EQ(r.error, 5);
    EXPECT_EQ(r.text, "R99 is not a recognized fluid name.");
    EXPECT_EQ(count_(), 0);
    EXPECT_EQ(Call("r134a", {0}, 1).error, 0);
}

TEST_F(RefFluidProcedureTest, InputCountsFollowTheCodeAndWhetherAMixtureFileGivesTheFractions) {
    AddMixture("R410A.MIX", "R410A", 2, {0.697615L}, {"R32", "R125"});
    struct Case {
        const char* fluids;
        double code;
        int32_t count;
    };
    // The count is 1 for the code, plus the state values, plus one fraction fewer than fluids
    // unless a mixture file supplies them. Code 12 with R32+R125 needs 1 + 2 + 1 = 4, R410A only
    // 3; code 0 has no state values, so 2 and 1.
    const Case cases[] = {{"R32+R125", 12, 4}, {"R410A", 12, 3}, {"R32+R125", 1, 3}, {"R410A", 1, 2},
                          {"R32+R125", 0, 2},  {"R410A", 0, 1},  {"R32+R125", 100, 2}, {"R410A", 100, 1},
                          {"R32+R125", 80, 4}, {"R134A", 12, 3}};
    for (const Case& c : cases) {
        std::vector<double> inputs(c.count, 0.5);
        inputs[0] = c.code;
        EXPECT_EQ(Call(c.fluids, inputs, 1).error, 0) << c.fluids << " " << c.code;
        inputs.push_back(0.1);
        const Result tooMany = Call(c.fluids, inputs, 1);
        EXPECT_EQ(tooMany.error, 1);
        EXPECT_EQ(tooMany.text, "QELREFP6 expects " + std::to_string(c.count) + " inputs.");
    }
}

TEST_F(RefFluidProcedureTest, CodesAreNormalisedAndMappedToTheLibrarysEntryCodes) {
    struct Case {
        double code;
        std::vector<double> inputs;  // after the code, for R134A
        std::vector<double> sent;    // the main call's inputs
    };
    // In codes such as 12 the digits name the two state values. The smaller goes first and the
    // values swap along, so 21 with {1000, 300} is sent like 12 with {300, 1000}. A 4 is sent as a
    // 3 with the reciprocal, so 0.5 becomes 2, and 12.4 counts as 12. The closing 1 is the
    // fraction of the only fluid.
    const Case cases[] = {
        {12, {300, 1000}, {1.01, 300, 1000, 1}},    {21, {1000, 300}, {1.01, 300, 1000, 1}},
        {13, {300, 4}, {2.01, 300, 4, 1}},          {14, {300, 0.5}, {2.01, 300, 2, 1}},
        {41, {0.5, 300}, {2.01, 300, 2, 1}},        {17, {300, 0.5}, {16.01, 300, 0.5, 1}},
        {71, {0.5, 300}, {16.01, 300, 0.5, 1}},     {25, {1000, 200}, {3.01, 1000, 200, 1}},
        {26, {1000, 1.5}, {4.01, 1000, 1.5, 1}},    {27, {1000, 0.2}, {17.01, 1000, 0.2, 1}},
        {80, {300, 1000}, {10.01, 300, 1000, 1}},   {90, {300, 1000}, {9.01, 300, 1000, 1}},
        {1, {300}, {12.01, 300, 1}},                {2, {300}, {13.01, 300, 1}},
        {3, {1000}, {14.01, 1000, 1}},              {4, {1000}, {15.01, 1000, 1}},
        {0, {}, {18.01, 1}},                        {100, {}, {8.01, 1}},
        {12.4, {300, 1000}, {1.01, 300, 1000, 1}},
    };
    for (const Case& c : cases) {
        reset_();
        std::vector<double> inputs{c.code};
        inputs.insert(inputs.end(), c.inputs.begin(), c.inputs.end());
        const Result r = Call("R134A", inputs, 1);
        ASSERT_EQ(r.error, 0) << c.code << ": " << r.text;
        ASSERT_EQ(count_(), 2);
        EXPECT_EQ(Inputs(1), c.sent) << c.code;
    }
}

TEST_F(RefFluidProcedureTest, CodeOutsideTheTableIsNamedAfterNormalising) {
    const Result r = Call("R134A", {51, 1, 2}, 1);
    EXPECT_EQ(r.error, 99);
    // The digits are put in order before the table is searched, which is why the message says 15
    // for a 51.
    EXPECT_EQ(r.text, "QELREFP6 does not recognize a calculation code of 15.");
    EXPECT_EQ(Call("R134A", {11, 1, 2}, 1).text, "QELREFP6 does not recognize a calculation code of 11.");
}

TEST_F(RefFluidProcedureTest, PropertyOutputsComeFromTheirPlacesInTheLibrarysArray) {
    // L[i] = i + 0.5: T, P, rho, v, h, s, Q, Cv, Cp, w from L 0, 1, 2, 3, 5, 6, 10, 7, 8,
    // 9; a quality (L[10]) outside 0..1 repeats it as the eleventh.
    const Result r = Call("R134A", {12, 300, 1000}, 11);
    ASSERT_EQ(r.error, 0);
    const std::vector<double> expected{0.5, 1.5, 2.5, 3.5, 5.5, 6.5, 10.5, 7.5, 8.5, 9.5, 10.5};
    EXPECT_EQ(std::vector<double>(r.outputs.begin(), r.outputs.begin() + 11), expected);
    EXPECT_EQ(count_(), 2);
}

TEST_F(RefFluidProcedureTest, QualityInsideZeroToOneBecomesAMassQualityFromTwoMoreCalls) {
    setOutput_(10, 0.25);
    const Result r = Call("R32+R125", {12, 300, 1000, 0.7}, 11);
    ASSERT_EQ(r.error, 0) << r.text;
    ASSERT_EQ(count_(), 4);
    // n = 2: the liquid composition is L[32..33], the vapour's L[49..50]; the stand-in
    // answers a molar mass of 7 + 100 x1.
    EXPECT_EQ(Inputs(2), (std::vector<double>{19.01, 32.5, 33.5, 0, 0}));
    EXPECT_EQ(Inputs(3), (std::vector<double>{19.01, 49.5, 50.5, 0, 0}));
    EXPECT_EQ(Request(2).Length, Request(1).Length);
    const double a = 7 + 100 * 32.5, b = 7 + 100 * 49.5, q = 0.25;
    // a and b are the molar masses of liquid and vapour, 3257 and 4957. The mass quality is 0.25 *
    // 4957 / (0.25 * 4957 + 0.75 * 3257) = 1239.25 / 3682, about 0.3366.
    EXPECT_DOUBLE_EQ(r.outputs[10], q * b / (q * b + (1 - q) * a));
    EXPECT_EQ(r.outputs[6], 0.25);
    EXPECT_EQ(r.outputs[0], 0.5);
}

TEST_F(RefFluidProcedureTest, OutputsOfTheSaturationCodesComeFromTheirTables) {
    // n = 2; L[i] = i + 0.5.
    struct Case {
        double code;
        std::vector<double> outputs;
    };
    // Codes 1 and 2 differ only in the last two outputs, the composition of one phase with a value
    // for each fluid: L[49..50] or L[32..33]. Codes 3 and 4 differ in the same way, but take L[17]
    // and L[34] in place of L[18] and L[35].
    const Case cases[] = {
        {1, {18.5, 19.5, 35.5, 36.5, 49.5, 50.5}}, {2, {18.5, 19.5, 35.5, 36.5, 32.5, 33.5}},
        {3, {17.5, 19.5, 34.5, 36.5, 49.5, 50.5}}, {4, {17.5, 19.5, 34.5, 36.5, 32.5, 33.5}},
        {80, {0.5, 1.5}},                          {90, {0.5, 1.5}},
        {100, {0.5, 1.5, 2.5}},
    };
    for (const Case& c : cases) {
        const int32_t stateValues = c.code <= 4 ? 1 : c.code == 100 ? 0 : 2;
        std::vector<double> inputs{c.code};
        inputs.resize(1 + stateValues, 300);
        inputs.push_back(0.4);
        const int32_t asked = static_cast<int32_t>(c.outputs.size());
        const Result r = Call("R32+R125", inputs, asked);
        ASSERT_EQ(r.error, 0) << c.code << ": " << r.text;
        EXPECT_EQ(std::vector<double>(r.outputs.begin(), r.outputs.begin() + asked), c.outputs) << c.code;
        EXPECT_EQ(r.outputs[asked], -999) << c.code;
        const Result more = Call("R32+R125", inputs, asked + 1);
        EXPECT_EQ(more.error, 4);
        EXPECT_EQ(more.text, "QELREFP6 expects to return" + std::to_string(asked) + " (or fewer) outputs.");
        EXPECT_EQ(more.outputs[0], -999);
    }
}

TEST_F(RefFluidProcedureTest, TwelvePropertyOutputsAreTooMany) {
    const Result r = Call("R134A", {12, 300, 1000}, 12);
    EXPECT_EQ(r.error, 4);
    EXPECT_EQ(r.text, "QELREFP6 expects to return11 (or fewer) outputs.");
}

TEST_F(RefFluidProcedureTest, CodeZeroWritesItsOneOutputWhateverIsAsked) {
    for (int32_t asked : {0, 1, 5}) {
        // Code 0 is not held to the output count: 5 brings no error 4, and 0 still gets its value.
        const Result r = Call("R134A", {0}, asked);
        EXPECT_EQ(r.error, 0);
        EXPECT_EQ(r.outputs[0], 0.5);
        EXPECT_EQ(r.outputs[1], -999);
    }
}

TEST_F(RefFluidProcedureTest, MoleFractionsMustEachLieBetweenZeroAndOne) {
    struct Case {
        const char* fluids;
        std::vector<double> fractions;
        bool accepted;
    };
    // Both ends are allowed: 1 leaves 0 for the last fluid, and 0 leaves 1. In the last row the
    // remainder is 1 - 1.1 = -0.1. Checking the sum alone is not enough, as {0.7, -0.2} shows.
    const Case cases[] = {
        {"R32+R125", {1}, true},          {"R32+R125", {0}, true},
        {"R32+R125", {1.2}, false},       {"R32+R125", {-0.1}, false},
        {"R32+R125+R134A", {0.7, -0.2}, false},  // sums to 0.5, yet one is negative
        {"R32+R125+R134A", {0.7, 0.4}, false},
    };
    for (const Case& c : cases) {
        std::vector<double> inputs{12, 300, 1000};
        inputs.insert(inputs.end(), c.fractions.begin(), c.fractions.end());
        const Result r = Call(c.fluids, inputs, 1);
        if (c.accepted) {
            EXPECT_EQ(r.error, 0) << r.text;
        } else {
            EXPECT_EQ(r.error, 2);
            EXPECT_EQ(r.text, "Mole fractions must be greater than 0 and sum to unity.");
        }
    }
    reset_();
    Call("R32+R125", {12, 300, 1000, 1}, 1);
    EXPECT_EQ(Inputs(1).back(), 0);
}

TEST_F(RefFluidProcedureTest, MixtureFileGivesTheComponentsAndTheirFractions) {
    AddMixture("r404a.mix", "R404A", 3, {0.357817L, 0.038264L}, {"R125", "R134A", "R32"});
    AddMixture("other.mix", "R407C", 2, {0.5L}, {"R32", "R125"});
    const Result r = Call("r404a", {12, 300, 1000}, 1);
    ASSERT_EQ(r.error, 0) << r.text;
    EXPECT_EQ(r.text, folder_ + "FLUIDS\\|HMX.BNC|R125.FLD|R134A.FLD|R32.FLD|");
    const std::vector<double> sent = Inputs(1);
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sent[3], static_cast<double>(0.357817L));
    EXPECT_EQ(sent[4], static_cast<double>(0.038264L));
    EXPECT_NEAR(sent[5], 1 - 0.357817 - 0.038264, 1e-15);
}

TEST_F(RefFluidProcedureTest, MixtureFileWithAComponentCountOutsideOneToFiveIsRefused) {
    for (int16_t count : {0, 6, -3}) {
        // The file is called bad.mix yet answers to BADMIX, so a mixture is found by the name
        // stored inside it. Each turn overwrites the file with the next count.
        AddMixture("bad.mix", "BADMIX", count, {}, {"R32", "R125"});
        const Result r = Call("BADMIX", {12, 300, 1000}, 1);
        EXPECT_EQ(r.error, 3);
        EXPECT_EQ(r.text, "The mixture file of BADMIX lists " + std::to_string(count) +
                              " components; QELREFP6 expects 1 to 5.");
    }
    EXPECT_EQ(count_(), 0);
}

TEST_F(RefFluidProcedureTest, SixFluidsAreTooManyOnceTheirFilesAreChecked) {
    // All six files exist, so the number of fluids is what stops this call. In the next one R77
    // has no file, and that is reported first.
    const Result r = Call("R32+R125+R134A+R1234YF+PROPANE+BUTANE", {0, 0.1, 0.1, 0.1, 0.1, 0.1}, 1);
    EXPECT_EQ(r.error, 3);
    EXPECT_EQ(r.text, "QELREFP6 expects 1 to 5 components to be specified in the first calling parameter.");
    EXPECT_EQ(Call("R32+R125+R134A+R1234YF+PROPANE+R77", {0, 0.1, 0.1, 0.1, 0.1, 0.1}, 1).text,
              "R77 is not a recognized fluid name.");
}

TEST_F(RefFluidProcedureTest, FluidListLongerThanTheLibraryTakesIsRefused) {
    // Each name has 61 characters and takes 66 in the list with .FLD and the bar, so four need 264
    // even without the folder. The text itself is 4 * 61 + 3 = 247 long and still fits the buffer.
    const std::string longName(60, 'F');
    std::string fluids;
    for (int i = 1; i <= 4; ++i) {
        AddFluid(folder_, longName + std::to_string(i));
        fluids += (i > 1 ? "+" : "") + longName + std::to_string(i);
    }
    const Result r = Call(fluids, {0, 0.25, 0.25, 0.25}, 1);
    EXPECT_EQ(r.error, 3);
    EXPECT_EQ(r.text, "The list of fluid files is longer than 255 characters: use a shorter folder name or fewer "
                      "fluids.");
    EXPECT_EQ(count_(), 0);
}

TEST_F(RefFluidProcedureTest, LibraryFailuresEndTheCallWithItsCodeAndText) {
    fail_(0, 7, "setup refused");
    Result r = Call("R134A", {12, 300, 1000}, 1);
    EXPECT_EQ(r.error, 7);
    EXPECT_EQ(r.text, "setup refused");
    EXPECT_EQ(count_(), 1);
    reset_();
    // With no text of its own the failure leaves the fluid list in the buffer, and the error code
    // alone tells.
    fail_(1, 12, nullptr);
    r = Call("R134A", {12, 300, 1000}, 1);
    EXPECT_EQ(r.error, 12);
    EXPECT_EQ(r.text, folder_ + "FLUIDS\\|HMX.BNC|R134A.FLD|");
    EXPECT_EQ(r.outputs[0], -999);
}

TEST_F(RefFluidProcedureTest, WithoutTheLibraryTheErrorNamesWhereItWasLookedFor) {
    RefFluidLibraryFolder = test::MakeTempFolder() + "/";
    const Result r = Call("R134A", {12, 300, 1000}, 1);
    EXPECT_EQ(r.error, 99);
    EXPECT_EQ(r.text, "Error 0 while reading " + RefFluidLibraryFolder + "REFP32.DLL.");
}

// The library is loaded only from an absolute folder the user configured: never
// from a folder found relative to where the program runs, where a model unpacked
// with a folder C:/REFPROP/ would bring its own code along.
TEST_F(RefFluidProcedureTest, NoLibraryIsLoadedWithoutAnAbsoluteConfiguredFolder) {
    const std::string work = test::MakeTempFolder();
    // Loadable copies lie where a relative lookup from the current folder would find them, so an
    // attempt would succeed and show up below.
    for (const char* folder : {"C:/REFPROP/", "REFPROP/"}) {
        fs::create_directories(work + "/" + folder);
        fs::copy_file(QEL_REF_STANDIN, work + "/" + folder + "REFP32.DLL");
    }
    struct Case {
        std::string configured;
        std::string text;
    };
    // Only a leading slash makes a folder absolute here; a drive letter does not.
    const Case cases[] = {
        {"", "No reference-fluid library is configured.  Choose the absolute folder that holds REFP32.DLL in "
             "Options > Preferences, Directories."},
        {"C:\\REFPROP\\", "The reference-fluid library folder C:\\REFPROP\\ is not an absolute folder: choose one "
                          "that begins with / in Options > Preferences, Directories."},
        {"REFPROP/", "The reference-fluid library folder REFPROP/ is not an absolute folder: choose one that begins "
                     "with / in Options > Preferences, Directories."},
    };
    const fs::path previous = fs::current_path();
    fs::current_path(work);
    for (const Case& c : cases) {
        RefFluidLibraryFolder = c.configured;
        const Result r = Call("R134A", {12, 300, 1000}, 1);
        EXPECT_EQ(r.error, 99) << c.configured;
        EXPECT_EQ(r.text, c.text) << c.configured;
        for (const char* folder : {"C:/REFPROP/", "REFPROP/"}) {
            const std::string path = work + "/" + folder + "REFP32.DLL";
            // RTLD_NOLOAD only asks whether the file is already loaded and brings nothing in. A
            // handle it does return counts as a use and has to be closed.
            void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
            EXPECT_EQ(loaded, nullptr) << c.configured << " loaded " << path;
            if (loaded) dlclose(loaded);
        }
    }
    fs::current_path(previous);
    EXPECT_EQ(count_(), 0);
}

// The folder chosen in Preferences is kept in the program folder's settings file and
// read from it at start-up, an empty line meaning none; only without that file does
// the environment variable count.
TEST_F(RefFluidProcedureTest, TheFolderIsReadFromItsSettingsFileElseFromTheEnvironment) {
    platform_.programFolder = test::MakeTempFolder();
    const std::string file = platform_.programFolder + "/QELREFP6.DIR";
    // The variable stays set for all rows, so the second shows that an empty line in the file wins
    // over it.
    ASSERT_EQ(setenv(RefFluidFolderSetting, "/from/environment/", 1), 0);
    struct Case {
        const char* written;  // nullptr: no settings file
        std::string read;
    };
    const Case cases[] = {
        {nullptr, "/from/environment/"},
        {"", ""},
        {"/chosen/folder/", "/chosen/folder/"},
    };
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, which the first row relies on.
        fs::remove(file);
        if (c.written) {
            ASSERT_TRUE(WriteRefFluidLibrarySetting(c.written));
        }
        // No row expects this value, so the comparison fails unless reading assigns the folder, an
        // empty one included.
        RefFluidLibraryFolder = "stale";
        ReadRefFluidLibrarySetting();
        EXPECT_EQ(RefFluidLibraryFolder, c.read) << (c.written ? c.written : "no file");
    }
    // A file written by another program with a bare LF line end reads the same.
    std::ofstream(file, std::ios::binary) << folder_ << "\n";
    ReadRefFluidLibrarySetting();
    EXPECT_EQ(RefFluidLibraryFolder, folder_);
    EXPECT_EQ(Call("R134A", {0}, 1).error, 0);
    // The variable would otherwise reach the later tests of this process.
    unsetenv(RefFluidFolderSetting);
}

// A settings file that cannot be written is reported and the folder in use stays.
TEST_F(RefFluidProcedureTest, AnUnwritableSettingsFileKeepsTheFolderInUse) {
    // The last folder of this path is not created, so the settings file cannot be written there.
    platform_.programFolder = test::MakeTempFolder() + "/missing";
    RefFluidLibraryFolder = folder_;
    EXPECT_FALSE(WriteRefFluidLibrarySetting("/elsewhere/"));
    EXPECT_EQ(RefFluidLibraryFolder, folder_);
    EXPECT_EQ(platform_.shownBoxes.size(), 1u);
}

}  // namespace
}  // namespace qel
