/*
 * Checks how a program finds its assets and resources from the folder it runs in: through a paths
 * file beside it if there is one, otherwise in the share folder next to bin. The fixture builds an
 * empty usr/bin under a temporary folder, and the tests compare the paths that come back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/DataPlaces.h"

using platform::DataPlaces;

namespace {

namespace fs = std::filesystem;

class DataPlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessaro-places-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "usr" / "bin");
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(DataPlacesTest, AnInstalledProgramReadsShareBesideItsBinFolder) {
    const DataPlaces::Folders found = DataPlaces::find((dir / "usr" / "bin").string());
    // The share folder is never created here, so the answer follows from the bin path alone.
    EXPECT_EQ(found.assets, (dir / "usr" / "share" / "tessaro" / "assets").string());
    EXPECT_EQ(found.resources, (dir / "usr" / "share" / "tessaro" / "resources").string());
}

TEST_F(DataPlacesTest, ABuildFolderProgramFollowsThePathsFileBesideIt) {
    // The temporary stream closes at the end of this statement, so the text is on disk before find
    // looks for it.
    std::ofstream(dir / "usr" / "bin" / DataPlaces::kBuildPathsFile) << "assets /b/assets\nresources /src/resources\n";
    EXPECT_EQ(DataPlaces::find((dir / "usr" / "bin").string()), (DataPlaces::Folders{"/b/assets", "/src/resources"}));
}

TEST(DataPlaces, APathsFileNeedsBothFolders) {
    const struct {
        const char* text;
        bool complete;
    } cases[] = {
        {"assets /a\nresources /r\n", true},
        {"resources /r with space\nassets /a", true},
        {"assets /a\n", false},
        {"", false},
        {"assets\nresources\n", false},
    };
    // The two lines may come in either order, but a key without a path does not count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataPlaces::parseBuildPaths(c.text).has_value(), c.complete);
    }
    // A path runs to the end of its line, spaces included.
    EXPECT_EQ(DataPlaces::parseBuildPaths("resources /r with space\nassets /a")->resources, "/r with space");
}

TEST(DataPlaces, ThisTestProgramFindsTheBuildsData) {
    const DataPlaces::Folders found = DataPlaces::find();
    EXPECT_TRUE(fs::exists(fs::path(found.resources) / "ConfigData")) << found.resources;
    EXPECT_EQ(fs::path(found.assets), fs::path(TESSARO_ASSETS_DIR));
}

} // namespace
