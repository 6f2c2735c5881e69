/*
 * Saves a 16 x 8 surface through PngFile into a folder of the test's own and looks at what is on
 * disk afterwards, when the write works and when it fails. SetUp hands each test an empty folder
 * and a new surface, so counting the folder's entries is enough to show a stray file of whatever
 * name.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "WriteFailure.h"
#include "platform/desktop/PngFile.h"
#include "platform/desktop/SdlImageDecoder.h"
#include "platform/desktop/SdlLibraries.h"

// A screenshot is written whole or not at all: a save that fails says why and leaves no file,
// neither the picture's nor a temporary one, and an older file of that name as it was.
using platform::PngFile;

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class PngFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_sdl.ok()) << m_sdl.error();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(m_surface, nullptr);
    }
    void TearDown() override {
        SDL_FreeSurface(m_surface);
        fs::remove_all(m_dir);
    }

    size_t filesInFolder() const { return size_t(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator())); }

    // Outlives TearDown, so the surface is freed before this member is destroyed.
    platform::SdlLibraries m_sdl{false};
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path m_dir = fs::temp_directory_path() / ("tessaro-png-" + std::to_string(::getpid()));
    SDL_Surface* m_surface = nullptr;
};

TEST_F(PngFileTest, AWrittenPictureReadsBackAndLeavesNothingElse) {
    const fs::path shot = m_dir / "shot.png";
    std::string why;
    ASSERT_TRUE(PngFile::save(m_surface, shot.string(), why)) << why;
    const std::string bytes = contents(shot);
    const auto image = platform::SdlImageDecoder::decode({bytes.begin(), bytes.end()});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    EXPECT_EQ(filesInFolder(), 1u) << "a temporary file was left";
}

TEST_F(PngFileTest, AFailedWriteSaysWhyAndLeavesNoFile) {
    const struct {
        const char* name;
        bool olderFile;
    } cases[] = {{"a new name", false}, {"over an older picture", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path shot = m_dir / "shot.png";
        // Both cases use the same name, so the first must find it free and the second must write
        // its own older file.
        fs::remove(shot);
        if (c.olderFile) std::ofstream(shot) << "older";
        std::string why;
        {
            // Lives just for the save: the older file is written before it and the checks read the
            // folder after it is gone.
            WriteFailure full;
            EXPECT_FALSE(PngFile::save(m_surface, shot.string(), why));
        }
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(fs::exists(shot), c.olderFile) << "an empty picture was left";
        if (c.olderFile) {
            EXPECT_EQ(contents(shot), "older");
        }
        EXPECT_EQ(filesInFolder(), c.olderFile ? 1u : 0u) << "a temporary file was left";
    }
}

TEST_F(PngFileTest, AFolderThatIsNotThereIsNamedAsTheReason) {
    std::string why;
    // The folder "missing" is never created, so the reason expected is the system's own text for a
    // missing path. A null surface must be refused too, without creating a file.
    EXPECT_FALSE(PngFile::save(m_surface, (m_dir / "missing" / "shot.png").string(), why));
    EXPECT_EQ(why, "No such file or directory");
    EXPECT_FALSE(PngFile::save(nullptr, (m_dir / "shot.png").string(), why));
    EXPECT_EQ(filesInFolder(), 0u);
}

} // namespace
