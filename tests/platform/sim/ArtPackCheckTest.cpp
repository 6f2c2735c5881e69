#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "game/app/StartScene.h"
#include "platform/RunProgram.h"
#include "platform/sim/ArtPackCheck.h"

#ifndef TESSARO_EXE
#define TESSARO_EXE ""
#endif

namespace fs = std::filesystem;

namespace {

using platform::sim::ArtPackCheck;

TEST(ArtPackCheckTest, TheBuildsPackPassesAndOneWithoutAFrameListDoesNot) {
    EXPECT_FALSE(ArtPackCheck::problem(TESSARO_ASSETS_DIR)) << *ArtPackCheck::problem(TESSARO_ASSETS_DIR);
    const fs::path root = fs::temp_directory_path() / ("tessaro-arttest-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::vector<std::string> lists = StartScene::frameLists();
    ASSERT_EQ(lists.size(), static_cast<size_t>(StartScene::kSheetCount));
    for (const std::string& list : lists) {
        fs::create_directories((root / list).parent_path());
        fs::copy_file(fs::path(TESSARO_ASSETS_DIR) / list, root / list);
    }
    EXPECT_FALSE(ArtPackCheck::problem(root.string()));
    fs::remove(root / lists.back());
    const auto problem = ArtPackCheck::problem(root.string());
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("has no '" + lists.back() + "'"), std::string::npos) << *problem;
    const auto none = ArtPackCheck::problem((root / "absent").string());
    ASSERT_TRUE(none);
    EXPECT_NE(none->find("no art pack at"), std::string::npos) << *none;
    fs::remove_all(root);
}

// Without the art pack every mode refuses to fly unless told to; told, it flies on boxes of
// no size and its figures show it.
TEST(ArtPackProgram, EveryModeRefusesToFlyWithoutItUnlessTold) {
    if (std::string(TESSARO_EXE).empty()) GTEST_SKIP() << "the tessaro program is not part of this build";
    const fs::path root = fs::temp_directory_path() / ("tessaro-artprogram-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "empty");
    fs::create_directories(root / "tmp");
    const std::string run = "TMPDIR=" + shellQuote((root / "tmp").string()) + " " + shellQuote(TESSARO_EXE) + " ";
    const std::string empty = " --assets " + shellQuote((root / "empty").string());
    const std::string modes[] = {"sim --level 1", "sim --campaign",
                                 "sim --sweep --levels 1 --planes 0 --runs 1 --out " + shellQuote((root / "x").string())};
    for (const std::string& mode : modes) {
        const ProgramResult r = runProgram(run + mode + empty);
        EXPECT_EQ(r.exitCode, 1) << mode;
        EXPECT_NE(r.output.find("--without-art"), std::string::npos) << r.output;
    }
    EXPECT_FALSE(fs::exists(root / "x.csv"));
    const ProgramResult bare = runProgram(run + "sim --level 1 --json --without-art" + empty);
    const ProgramResult art = runProgram(run + "sim --level 1 --json");
    ASSERT_EQ(bare.exitCode, 0) << bare.output;
    ASSERT_EQ(art.exitCode, 0) << art.output;
    EXPECT_NE(art.output.find("\"meanStars\": 3.0"), std::string::npos) << art.output;
    EXPECT_EQ(bare.output.find("\"meanStars\": 3.0"), std::string::npos) << "no pictures, other battles";
    fs::remove_all(root);
}

} // namespace
