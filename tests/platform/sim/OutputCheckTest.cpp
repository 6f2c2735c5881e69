#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/RunProgram.h"
#include "platform/sim/OutputCheck.h"
#include "platform/sim/Sweep.h"
#include "platform/sim/SimFiles.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

using platform::sim::OutputCheck;

class OutputFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tessaro-outputtest-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "tmp");
        fs::create_directories(root / "in-the-way.json");
        std::ofstream(root / "old.csv") << "kept";
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const char* name) const { return (root / name).string(); }
    fs::path root;
};

TEST_F(OutputFolder, NamesWhatCannotBeWrittenAndChangesNothing) {
    struct Case {
        std::vector<std::string> paths;
        const char* says;  // null: fine
    };
    const Case cases[] = {
        {{at("new.csv"), at("old.csv")}, nullptr},
        {{at("missing/x.csv")}, "no folder"},
        {{at("new.csv"), at("in-the-way.json")}, "it is not a file"},
        {{at("old.csv/x.csv")}, "no folder"},
    };
    for (const Case& c : cases) {
        const auto problem = OutputCheck::problem(c.paths);
        if (!c.says) {
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        ASSERT_TRUE(problem) << c.says;
        EXPECT_NE(problem->find(c.says), std::string::npos) << *problem;
    }
    EXPECT_EQ(readAll(root / "old.csv"), "kept") << "a file already there is looked at, not emptied";
    EXPECT_FALSE(fs::exists(root / "new.csv")) << "nor is one made";
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root)) ++entries;
    EXPECT_EQ(entries, 3u) << "the probe file is gone";
}

// The table of a flown sweep is printed whatever happens to its files.
TEST_F(OutputFolder, TheTableIsPrintedWhenAFileCannotBeWritten) {
    platform::sim::SweepOptions o;
    o.levels = {1};
    o.planes = {0};
    o.refits = {0};
    o.runs = 2;
    o.out = at("in-the-way");
    const platform::sim::Sweep sweep(o);
    const std::string out = at("table.txt"), err = at("errors.txt");
    std::FILE* table = std::fopen(out.c_str(), "w");
    std::FILE* errors = std::fopen(err.c_str(), "w");
    ASSERT_TRUE(table && errors);
    const int code = sweep.finish({"won 3 100 60000 0 0 163.2 0 0 40.5 -", "lost 0 40 9000 3 9 80.5 12 1 -1 enemy"}, table, errors);
    std::fclose(table);
    std::fclose(errors);
    EXPECT_EQ(code, 1);
    EXPECT_NE(readAll(out).find("      1    50"), std::string::npos) << readAll(out);
    EXPECT_NE(readAll(out).find("wrote " + at("in-the-way.csv") + ", " + at("in-the-way.html") + " and " + at("in-the-way.png")), std::string::npos)
        << "the files that could be written are";
    EXPECT_NE(readAll(err).find("cannot write '" + at("in-the-way.json") + "'"), std::string::npos) << readAll(err);
}

// A sweep whose --out folder is missing stops before it flies anything.
TEST_F(OutputFolder, ASweepWithNowhereToWriteFliesNothing) {
    if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
    const ProgramResult r = runProgram("TMPDIR=" + shellQuote(at("tmp")) + " " + shellQuote(TESSARO_EXE) +
                                       " sim --sweep --levels 1 --planes 0 --runs 1 --out " + shellQuote(at("missing/x")));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("no folder '" + at("missing") + "'"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("missions in"), std::string::npos) << "nothing flown: " << r.output;
}

// Every file a sweep or a campaign writes is looked at before anything flies: the sweep's page
// and the campaign's report as much as the CSV.
TEST_F(OutputFolder, AnHtmlPageWithNowhereToGoFliesNothing) {
    if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
    fs::create_directories(root / "page.html");
    const struct {
        std::string args;
        const char* flag;
    } cases[] = {
        {"sim --sweep --levels 1 --planes 0 --refit 0 --runs 1 --out " + shellQuote(at("page")), "(--out)"},
        {"sim --campaign --runs 1 --report " + shellQuote(at("page.html")), "(--report)"},
    };
    for (const auto& c : cases) {
        const ProgramResult r =
            runProgram("TMPDIR=" + shellQuote(at("tmp")) + " " + shellQuote(TESSARO_EXE) + " " + c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_NE(r.output.find("cannot write '" + at("page.html") + "': it is not a file " + c.flag), std::string::npos)
            << r.output;
        EXPECT_EQ(r.output.find("missions in"), std::string::npos) << "nothing flown: " << r.output;
        EXPECT_EQ(r.output.find("campaign 1"), std::string::npos) << "nothing played: " << r.output;
        EXPECT_FALSE(fs::exists(root / "page.csv")) << c.args;
    }
}

} // namespace
