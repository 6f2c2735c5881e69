#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/assets/FileUtils.h"
#include "engine/assets/TextureCache.h"

using namespace engine;

namespace {

std::vector<uint8_t> fixture(const std::string& name) {
    return FileUtils::readFileBytes(std::string(TESSARO_FIXTURES_DIR) + "/engine/" + name);
}

TEST(DecodeSizeOnly, ReadsPngAndJpegSizes) {
    struct Case { const char* file; int w, h; };
    for (Case c : {Case{"tiny.png", 3, 2}, Case{"tiny.jpg", 5, 4}, Case{"progressive.jpg", 6, 7}}) {
        std::vector<uint8_t> bytes = fixture(c.file);
        ASSERT_FALSE(bytes.empty()) << c.file;
        std::optional<Image> image = TextureCache::decodeSizeOnly(bytes);
        ASSERT_TRUE(image) << c.file;
        EXPECT_EQ(image->width, c.w) << c.file;
        EXPECT_EQ(image->height, c.h) << c.file;
        EXPECT_TRUE(image->rgba.empty()) << c.file;
    }
}

TEST(DecodeSizeOnly, EveryTruncationIsRefused) {
    for (const char* file : {"tiny.png", "tiny.jpg", "progressive.jpg"}) {
        std::vector<uint8_t> bytes = fixture(file);
        for (size_t n = 0; n < bytes.size(); ++n) {
            std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
            EXPECT_FALSE(TextureCache::decodeSizeOnly(cut)) << file << " cut at " << n;
        }
    }
}

TEST(DecodeSizeOnly, GarbageIsRefused) {
    std::vector<uint8_t> png = fixture("tiny.png");
    std::vector<uint8_t> badCrc = png;
    badCrc[29] ^= 0x01;  // a byte of the IHDR checksum
    std::vector<uint8_t> zeroWidth = png;
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    std::vector<uint8_t> jpeg = fixture("tiny.jpg");
    std::vector<uint8_t> jpegJunk = jpeg;
    jpegJunk[2] = 0x12;  // not a marker where the first segment should start
    std::vector<uint8_t> noise;
    for (int i = 0; i < 256; ++i) noise.push_back(uint8_t(i * 37 + 11));
    for (const auto& bytes : {badCrc, zeroWidth, jpegJunk, noise, std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xD9}})
        EXPECT_FALSE(TextureCache::decodeSizeOnly(bytes));
}

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::shared().setSearchPaths({TESSARO_FIXTURES_DIR});
        cache.setDecoder(nullptr);
        cache.removeAllTextures();
    }
    void TearDown() override {
        cache.waitForAsyncLoads();
        cache.processAsyncCompletions();
        cache.setDecoder(nullptr);
        cache.removeAllTextures();
    }
    TextureCache& cache = TextureCache::shared();
};

TEST_F(TextureCacheTest, SyncLoadCachesByName) {
    RefPtr<Texture2D> tex = cache.addImage("engine/tiny.png");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->pixelsWide(), 3);
    EXPECT_EQ(tex->pixelsHigh(), 2);
    EXPECT_EQ(tex->name(), "engine/tiny.png");
    EXPECT_EQ(cache.addImage("engine/tiny.png"), tex);
    EXPECT_EQ(cache.getTextureForKey("engine/tiny.png"), tex);

    EXPECT_FALSE(cache.addImage("engine/missing.png"));
    EXPECT_FALSE(cache.addImage("engine/sheet_format2.plist"));  // not a picture
    EXPECT_FALSE(cache.addImage("engine/truncated.png"));
    EXPECT_FALSE(cache.getTextureForKey("engine/missing.png"));
}

TEST_F(TextureCacheTest, AsyncCompletionsRunOnlyInsideProcessOnTheCallingThread) {
    std::vector<std::string> order;
    std::vector<Texture2D*> textures;
    std::thread::id caller;
    const std::vector<std::string> names = {"engine/tiny.png", "engine/missing.png", "engine/tiny.jpg",
                                            "engine/progressive.jpg"};
    for (const std::string& name : names)
        cache.addImageAsync(name, [&, name](Texture2D* t) {
            order.push_back(name);
            textures.push_back(t);
            caller = std::this_thread::get_id();
        });
    cache.waitForAsyncLoads();
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(cache.pendingAsyncLoads(), names.size());

    cache.processAsyncCompletions();
    EXPECT_EQ(order, names);  // one loader thread: completion order is request order
    EXPECT_EQ(caller, std::this_thread::get_id());
    ASSERT_EQ(textures.size(), 4u);
    EXPECT_NE(textures[0], nullptr);
    EXPECT_EQ(textures[1], nullptr);  // missing file still completes
    EXPECT_EQ(textures[2]->pixelsWide(), 5);
    EXPECT_EQ(textures[0], cache.getTextureForKey("engine/tiny.png").get());
    EXPECT_EQ(cache.pendingAsyncLoads(), 0u);
}

TEST_F(TextureCacheTest, FifteenRequestsGiveFifteenCompletions) {
    int completions = 0, nulls = 0;
    std::set<Texture2D*> loaded;
    for (int i = 0; i < 15; ++i)
        cache.addImageAsync(i % 3 == 0 ? "engine/nope.png" : "engine/tiny.png", [&](Texture2D* t) {
            ++completions;
            if (t) loaded.insert(t); else ++nulls;
        });
    cache.waitForAsyncLoads();
    cache.processAsyncCompletions();
    EXPECT_EQ(completions, 15);
    EXPECT_EQ(nulls, 5);
    EXPECT_EQ(loaded.size(), 1u);  // repeated requests share one texture
    cache.processAsyncCompletions();
    EXPECT_EQ(completions, 15);
}

TEST_F(TextureCacheTest, CachedPictureCompletesOnTheNextProcessNotInsideTheRequest) {
    RefPtr<Texture2D> tex = cache.addImage("engine/tiny.png");
    ASSERT_TRUE(tex);
    Texture2D* got = nullptr;
    bool called = false;
    cache.addImageAsync("engine/tiny.png", [&](Texture2D* t) { called = true; got = t; });
    EXPECT_FALSE(called);
    cache.removeAllTextures();  // the answer was fixed at request time
    cache.processAsyncCompletions();
    EXPECT_TRUE(called);
    EXPECT_EQ(got, tex.get());
}

TEST_F(TextureCacheTest, LoadsQueuedByACallbackArriveOnALaterProcess) {
    int second = 0;
    cache.addImageAsync("engine/tiny.png", [&](Texture2D*) {
        cache.addImageAsync("engine/tiny.jpg", [&](Texture2D* t) { second = t ? t->pixelsWide() : -1; });
    });
    cache.waitForAsyncLoads();
    cache.processAsyncCompletions();
    EXPECT_EQ(second, 0);
    cache.waitForAsyncLoads();
    cache.processAsyncCompletions();
    EXPECT_EQ(second, 5);
}

TEST_F(TextureCacheTest, InstalledDecoderIsUsedAndItsFailuresGiveNull) {
    cache.setDecoder([](const std::vector<uint8_t>& bytes) -> std::optional<Image> {
        if (bytes.size() < 100) return Image{2, 2, std::vector<uint8_t>(16, 0xFF)};
        if (bytes.size() < 650) throw std::runtime_error("decoder failure");
        return Image{4, 4, std::vector<uint8_t>(3, 0)};  // pixels do not cover the picture
    });
    RefPtr<Texture2D> png = cache.addImage("engine/tiny.png");  // 74 bytes
    ASSERT_TRUE(png);
    EXPECT_EQ(png->image().rgba.size(), 16u);
    EXPECT_FALSE(cache.addImage("engine/progressive.jpg"));  // 605 bytes: throws
    EXPECT_FALSE(cache.addImage("engine/tiny.jpg"));         // 680 bytes: bad pixel buffer

    Texture2D* asyncResult = reinterpret_cast<Texture2D*>(1);
    cache.addImageAsync("engine/progressive.jpg", [&](Texture2D* t) { asyncResult = t; });
    cache.waitForAsyncLoads();
    cache.processAsyncCompletions();
    EXPECT_EQ(asyncResult, nullptr);
}

TEST_F(TextureCacheTest, EveryPictureOfTheGeneratedPackDecodes) {
    namespace fs = std::filesystem;
    const fs::path pack = TESSARO_ASSETS_DIR;
    if (!fs::is_directory(pack)) GTEST_SKIP() << "no art pack at " << pack;
    FileUtils::shared().setSearchPaths({pack.string()});
    int pictures = 0;
    for (const auto& file : fs::recursive_directory_iterator(pack)) {
        std::string ext = file.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        EXPECT_TRUE(cache.addImage(fs::relative(file.path(), pack).string())) << file.path();
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}

// Without a loader thread the same requests decode on the main thread, only when completions
// are processed, and complete in request order with the same results.
class TextureCacheWithoutThreadTest : public TextureCacheTest {
protected:
    void SetUp() override {
        TextureCacheTest::SetUp();
        cache.setLoaderThread(false);
    }
    void TearDown() override {
        TextureCacheTest::TearDown();
        cache.setLoaderThread(true);
    }
};

TEST_F(TextureCacheWithoutThreadTest, RequestsDecodeOnTheCallerInsideProcessInRequestOrder) {
    std::vector<std::thread::id> decodedOn;
    cache.setDecoder([&](const std::vector<uint8_t>& bytes) {
        decodedOn.push_back(std::this_thread::get_id());
        return TextureCache::decodeSizeOnly(bytes);
    });
    std::vector<std::string> order;
    std::vector<int> widths;
    const std::vector<std::string> names = {"engine/tiny.jpg", "engine/missing.png", "engine/tiny.png"};
    for (const std::string& name : names)
        cache.addImageAsync(name, [&, name](Texture2D* t) {
            order.push_back(name);
            widths.push_back(t ? t->pixelsWide() : -1);
        });
    EXPECT_TRUE(decodedOn.empty());  // nothing is decoded while the frame that asked runs
    EXPECT_EQ(cache.pendingAsyncLoads(), names.size());

    cache.processAsyncCompletions();
    EXPECT_EQ(order, names);
    EXPECT_EQ(widths, (std::vector<int>{5, -1, 3}));
    ASSERT_EQ(decodedOn.size(), 2u);  // the missing file never reaches the decoder
    for (std::thread::id id : decodedOn) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(cache.pendingAsyncLoads(), 0u);
}

TEST_F(TextureCacheWithoutThreadTest, CallbackLoadsArriveOnTheNextProcessAndWaitDecodesEarly) {
    int second = 0;
    cache.addImageAsync("engine/tiny.png", [&](Texture2D*) {
        cache.addImageAsync("engine/tiny.jpg", [&](Texture2D* t) { second = t ? t->pixelsWide() : -1; });
    });
    cache.processAsyncCompletions();
    EXPECT_EQ(second, 0);
    EXPECT_EQ(cache.pendingAsyncLoads(), 1u);
    cache.waitForAsyncLoads();  // decodes now; the callback still waits for the next process
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(cache.getTextureForKey("engine/tiny.png"));
    cache.processAsyncCompletions();
    EXPECT_EQ(second, 5);
}

TEST_F(TextureCacheWithoutThreadTest, APictureThatArrivesAfterTheRequestLoadsWhenDecoded) {
    namespace fs = std::filesystem;
    const fs::path late = fs::temp_directory_path() /
                          ("tessaro-late-" + std::to_string(::getpid()));
    fs::create_directories(late);
    FileUtils::shared().setSearchPaths({late.string()});
    int width = 0;
    cache.addImageAsync("late.png", [&](Texture2D* t) { width = t ? t->pixelsWide() : -1; });
    fs::copy_file(fs::path(TESSARO_FIXTURES_DIR) / "engine/tiny.png", late / "late.png");
    cache.processAsyncCompletions();
    fs::remove_all(late);
    EXPECT_EQ(width, 3);
}

// A picture's file replaced under its name: reload fills the texture everyone holds, and leaves
// it as it was for a file of another size or one that is gone.
TEST_F(TextureCacheTest, ReloadFillsTheSameTextureOnlyFromAFileOfItsSize) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() /
                         ("tessaro-reload-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    FileUtils::shared().setSearchPaths({dir.string()});
    // Pixels that tell which file they came from: every byte is the file's length.
    cache.setDecoder([](const std::vector<uint8_t>& bytes) -> std::optional<Image> {
        std::optional<Image> image = TextureCache::decodeSizeOnly(bytes);
        if (image) image->rgba.assign(size_t(image->width) * size_t(image->height) * 4, uint8_t(bytes.size()));
        return image;
    });
    const fs::path png = fs::path(TESSARO_FIXTURES_DIR) / "engine/tiny.png";
    const auto place = [&](const fs::path& from, size_t extra) {
        std::vector<uint8_t> bytes = FileUtils::readFileBytes(from.string());
        bytes.resize(bytes.size() + extra, 0);
        std::ofstream(dir / "sheet.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return uint8_t(bytes.size());
    };
    const uint8_t standIn = place(png, 0);
    RefPtr<Texture2D> held = cache.addImage("sheet.png");
    ASSERT_TRUE(held);
    held->backendData = std::make_shared<int>(1);
    EXPECT_EQ(held->image().rgba.front(), standIn);

    const uint8_t arrived = place(png, 9);
    ASSERT_NE(arrived, standIn);
    EXPECT_TRUE(cache.reload("sheet.png"));
    EXPECT_EQ(cache.getTextureForKey("sheet.png").get(), held.get());
    EXPECT_EQ(held->image().rgba.front(), arrived);
    EXPECT_FALSE(held->backendData);  // uploaded again on its next use

    place(fs::path(TESSARO_FIXTURES_DIR) / "engine/tiny.jpg", 0);  // 5 pixels wide, not 3
    EXPECT_FALSE(cache.reload("sheet.png"));
    fs::remove(dir / "sheet.png");
    EXPECT_FALSE(cache.reload("sheet.png"));
    EXPECT_FALSE(cache.reload("never-loaded.png"));
    EXPECT_EQ(held->pixelsWide(), 3);
    EXPECT_EQ(held->image().rgba.front(), arrived);
    fs::remove_all(dir);
}

TEST_F(TextureCacheTest, SwitchingModesLosesNoQueuedRequest) {
    std::vector<int> widths;
    const auto record = [&](Texture2D* t) { widths.push_back(t ? t->pixelsWide() : -1); };
    cache.setLoaderThread(false);
    cache.addImageAsync("engine/tiny.png", record);
    cache.setLoaderThread(true);  // the queued request goes to the thread
    cache.waitForAsyncLoads();
    cache.processAsyncCompletions();
    cache.addImageAsync("engine/tiny.jpg", record);
    cache.setLoaderThread(false);
    cache.processAsyncCompletions();
    cache.waitForAsyncLoads();
    cache.processAsyncCompletions();
    cache.setLoaderThread(true);
    EXPECT_EQ(widths, (std::vector<int>{3, 5}));
    EXPECT_EQ(cache.pendingAsyncLoads(), 0u);
}

TEST(FileUtils, SearchPathsInOrderAndMissingFilesReadEmpty) {
    FileUtils files;
    const std::string root = TESSARO_FIXTURES_DIR;
    files.setSearchPaths({"/nonexistent-dir", root + "/engine/"});
    EXPECT_EQ(files.fullPathForFilename("tiny.png"), root + "/engine/tiny.png");
    files.addSearchPath(root, true);
    EXPECT_EQ(files.searchPaths().front(), root);
    EXPECT_EQ(files.fullPathForFilename("engine/tiny.png"), root + "/engine/tiny.png");
    EXPECT_EQ(files.getDataFromFile("tiny.png").size(), 74u);

    EXPECT_EQ(files.fullPathForFilename("engine"), "");  // a folder is not a file
    EXPECT_EQ(files.fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(files.isFileExist("missing.txt"));
    EXPECT_EQ(files.getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(files.getDataFromFile("missing.txt").empty());

    const std::string absolute = root + "/engine/tiny.jpg";
    EXPECT_EQ(files.fullPathForFilename(absolute), absolute);
    EXPECT_EQ(files.fullPathForFilename("/nonexistent-dir/x.png"), "");
}

} // namespace
