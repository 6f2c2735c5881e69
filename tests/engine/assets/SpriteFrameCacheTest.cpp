/*
 * Feeds property-list text and files to the shared sprite frame cache and checks which frames come
 * out, with what geometry, and what is logged when a list is turned down. The small string
 * builders assemble lists in memory, so a test can damage one value at a time, while fixture files
 * cover whole documents. Every load returns the number of frames it added, and most tests compare
 * that number with what lookups by name then find. The cache is one object shared by the whole
 * process, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/FileUtils.h"
#include "engine/assets/SpriteFrameCache.h"
#include "engine/assets/TextureCache.h"
#include "LogCapture.h"

using namespace engine;

namespace {

// The image has a size but no pixels, because frame loading here depends only on the sheet's
// dimensions. The default 64 by 32 is the area that the out-of-bounds cases below are measured
// against.
RefPtr<Texture2D> sheet(int w = 64, int h = 32) { return makeRef<Texture2D>("sheet.png", Image{w, h, {}}); }

// A format-2 list with the given frame entries (each "<key>name</key><dict>...</dict>").
std::string format2List(const std::string& frames, const std::string& format = "2") {
    // The format is spliced in as text, so a test can also pass an unsupported number or a word
    // that is no number at all.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>" + format +
           "</integer></dict></dict></plist>";
}

std::string entry(const std::string& name, const std::string& rect, const std::string& rotated = "<false/>",
                  const std::string& offset = "{0,0}", const std::string& sourceSize = "{8,8}") {
    // The rotated argument is a complete XML element while the other values are wrapped in string
    // tags here. That lets a caller give the flag the wrong type, as the "rotated as text" case
    // does.
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
           offset + "</string><key>rotated</key>" + rotated + "<key>sourceSize</key><string>" + sourceSize +
           "</string></dict>";
}

// Frames and search paths both live in process-wide objects, so each test starts by setting them
// again instead of relying on what ran before.
class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::shared().setSearchPaths({TESSARO_FIXTURES_DIR});
        // A name that is already cached is not counted when a list names it again, so leftovers
        // from another test would lower the returned counts.
        cache.removeAll();
    }
    void TearDown() override { cache.removeAll(); }
    SpriteFrameCache& cache = SpriteFrameCache::shared();
};

TEST_F(SpriteFrameCacheTest, ReadsFormat2PlainTrimmedAndRotatedFrames) {
    RefPtr<Texture2D> tex = sheet();
    ASSERT_EQ(cache.addSpriteFramesWithFile("engine/sheet_format2.plist", tex), 3);

    RefPtr<SpriteFrame> plain = cache.getSpriteFrameByName("plain.png");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->texture(), tex);
    EXPECT_EQ(plain->rect(), Rect(0, 0, 16, 16));
    EXPECT_FALSE(plain->rotated());
    EXPECT_EQ(plain->originalSize(), Size(16, 16));

    RefPtr<SpriteFrame> trimmed = cache.getSpriteFrameByName("trimmed.png");
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->rect(), Rect(16, 0, 10, 12));
    EXPECT_EQ(trimmed->offset(), Vec2(1, -2));
    EXPECT_EQ(trimmed->originalSize(), Size(20, 20));

    RefPtr<SpriteFrame> turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_TRUE(turned);
    EXPECT_TRUE(turned->rotated());
    // The rect keeps the width and height as listed, 20 by 8, even though the frame is stored
    // turned. The swap matters only for the area it covers on the sheet, which is 8 wide and 20
    // high.
    EXPECT_EQ(turned->rect(), Rect(32, 0, 20, 8));
    EXPECT_EQ(turned->offset(), Vec2(0.5f, 0));
    EXPECT_EQ(turned->originalSize(), Size(21, 8));
}

TEST_F(SpriteFrameCacheTest, ReadsFormat3WithAliases) {
    // The three added frames are the three names looked up in this test, so an alias counts as a
    // frame of its own.
    ASSERT_EQ(cache.addSpriteFramesWithFile("engine/sheet_format3.plist", sheet()), 3);
    RefPtr<SpriteFrame> ship = cache.getSpriteFrameByName("ship.png");
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->rect(), Rect(1, 2, 10, 10));
    EXPECT_EQ(ship->offset(), Vec2(2, 3));
    EXPECT_EQ(ship->originalSize(), Size(14, 16));
    EXPECT_FALSE(ship->rotated());
    // An alias hands back the very same frame object, not an equal copy.
    EXPECT_EQ(cache.getSpriteFrameByName("ship_copy.png"), ship);

    RefPtr<SpriteFrame> wing = cache.getSpriteFrameByName("wing.png");
    ASSERT_TRUE(wing);
    EXPECT_TRUE(wing->rotated());
    EXPECT_EQ(wing->rect(), Rect(20, 0, 12, 6));
    EXPECT_EQ(wing->offset(), Vec2(0, -1));
    EXPECT_EQ(wing->originalSize(), Size(12, 8));
}

TEST_F(SpriteFrameCacheTest, MissingFrameOrListIsNullAndSaysWhy) {
    LogCapture log;
    EXPECT_FALSE(cache.getSpriteFrameByName("nothing.png"));
    EXPECT_FALSE(cache.hasFrame("nothing.png"));
    EXPECT_EQ(cache.addSpriteFramesWithFile("engine/no_such.plist", sheet()), 0);
    EXPECT_EQ(cache.addSpriteFramesWithFile("engine/broken.plist", sheet()), 0);  // cut mid-document
    // The list itself is good here. Without a texture there is nothing for the frames to point at,
    // so none is added.
    EXPECT_EQ(cache.addSpriteFramesWithFile("engine/sheet_format2.plist", nullptr), 0);
    EXPECT_TRUE(cache.frameNames().empty());
    EXPECT_TRUE(log.has({"\"engine/no_such.plist\"", "missing"}));
    EXPECT_TRUE(log.has({"\"engine/broken.plist\"", "refused"}));
    EXPECT_TRUE(log.has({"\"engine/sheet_format2.plist\"", "picture did not load"}));
    // Three lines for three failed loads: the lookups of an unknown name at the top return null or
    // false without logging.
    EXPECT_EQ(log.lines().size(), 3u);

    // A picture smaller than the list expects: the frames off it are skipped, and counted.
    EXPECT_EQ(cache.addSpriteFramesWithFile("engine/sheet_format2.plist", sheet(1, 1)), 0);
    // The zero comes from the bounds check on each frame: plain.png alone needs 16 by 16. This
    // load follows the line count above because it logs a message of its own.
    EXPECT_TRUE(log.has({"\"engine/sheet_format2.plist\"", "entries skipped"}));
}

TEST_F(SpriteFrameCacheTest, AListThatIsAFolderOrFarTooLargeIsRefusedUnread) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("tessaro-lists-" + std::to_string(::getpid()));
    // This one call makes both the working folder and, inside it, a directory that carries a
    // list's file name.
    fs::create_directories(dir / "folder.plist");
    { std::ofstream huge(dir / "huge.plist"); }
    // One byte over 16 MiB: 16 * 1048576 + 1 = 16777217.
    fs::resize_file(dir / "huge.plist", (uintmax_t{16} << 20) + 1);  // sparse: takes no room
    // This replaces the fixture folder as the only search path. SetUp puts it back before the next
    // test.
    FileUtils::shared().setSearchPaths({dir.string()});
    LogCapture log;
    EXPECT_EQ(cache.addSpriteFramesWithFile("folder.plist", sheet()), 0);
    EXPECT_EQ(cache.addSpriteFramesWithFile("huge.plist", sheet()), 0);
    EXPECT_TRUE(log.has({"\"folder.plist\"", "a folder, not a file"}));
    EXPECT_TRUE(log.has({"\"huge.plist\"", "too large"}));
    fs::remove_all(dir);
}

TEST_F(SpriteFrameCacheTest, BadEntriesAreSkippedAndGoodOnesKept) {
    struct Case { const char* why; std::string frame; };
    // Each entry spoils one property and leaves the rest usable. On the 64 by 32 sheet, 60 + 8 =
    // 68 passes the right edge and 30 + 4 = 34 the bottom. The rotated case would fit unturned,
    // since 56 + 4 = 60, but turned it is 16 wide and reaches 72.
    const Case cases[] = {
        {"rect missing a number", entry("bad.png", "{{0,0},{16}}")},
        {"letters in rect", entry("bad.png", "{{a,0},{1,1}}")},
        {"negative width", entry("bad.png", "{{0,0},{-1,4}}")},
        {"negative origin", entry("bad.png", "{{-2,0},{4,4}}")},
        {"not a number", entry("bad.png", "{{nan,0},{1,1}}")},
        {"infinite", entry("bad.png", "{{0,0},{inf,1}}")},
        {"trailing junk", entry("bad.png", "{{0,0},{1,1}}x")},
        {"past the right edge", entry("bad.png", "{{60,0},{8,8}}")},
        {"past the bottom edge", entry("bad.png", "{{0,30},{4,4}}")},
        {"rotated area past the edge", entry("bad.png", "{{56,0},{4,16}}", "<true/>")},
        {"rotated as text", entry("bad.png", "{{0,0},{4,4}}", "<string>yes</string>")},
        {"malformed offset", entry("bad.png", "{{0,0},{4,4}}", "<false/>", "{1,2")},
        {"negative source size", entry("bad.png", "{{0,0},{4,4}}", "<false/>", "{0,0}", "{-4,4}")},
        {"rect not a string", "<key>bad.png</key><dict><key>frame</key><integer>3</integer></dict>"},
        {"no rect at all", "<key>bad.png</key><dict><key>offset</key><string>{0,0}</string></dict>"},
        {"entry not a dict", "<key>bad.png</key><string>{{0,0},{4,4}}</string>"},
    };
    for (const Case& c : cases) {
        cache.removeAll();
        // The good entry shares the document with the bad one, so a count of 1 shows that the
        // fault cost only its own entry and not the list.
        std::string list = format2List(entry("good.png", "{{0,0},{8,8}}") + c.frame);
        EXPECT_EQ(cache.addSpriteFramesWithData(list, sheet()), 1) << c.why;
        EXPECT_TRUE(cache.hasFrame("good.png")) << c.why;
        EXPECT_FALSE(cache.hasFrame("bad.png")) << c.why;
    }
}

TEST_F(SpriteFrameCacheTest, BrokenDocumentsAddNothing) {
    const std::string good = entry("good.png", "{{0,0},{8,8}}");
    // The cut at 120 characters falls right after the string tag that opens the rect of good.png,
    // so no complete frame has been read by then. The last two documents are well formed and fail
    // only on their format value.
    const std::string docs[] = {
        "",
        "garbage <<< not xml",
        format2List(good).substr(0, 120),
        "<plist><dict><key>metadata</key><dict/></dict></plist>",
        "<plist><dict><key>frames</key><array/></dict></plist>",
        "<plist><array/></plist>",
        format2List(good, "7"),
        format2List(good, "two"),
    };
    // The cache is not emptied between documents, so a frame let in by one of them would fail
    // every later check as well.
    for (const std::string& doc : docs) {
        EXPECT_EQ(cache.addSpriteFramesWithData(doc, sheet()), 0) << doc;
        EXPECT_TRUE(cache.frameNames().empty()) << doc;
    }
}

TEST_F(SpriteFrameCacheTest, EveryTruncationOfAListIsSafe) {
    std::string full = FileUtils::shared().getStringFromFile("engine/sheet_format2.plist");
    // An empty string would make the loop below run zero times and pass without testing anything.
    ASSERT_FALSE(full.empty());
    for (size_t n = 0; n < full.size(); ++n) {
        cache.removeAll();
        // The fixture holds three frames, so three is the most a prefix can add. The bound is not
        // zero because a cut that loses only trailing whitespace could still leave a complete
        // document.
        EXPECT_LE(cache.addSpriteFramesWithData(full.substr(0, n), sheet()), 3);
    }
}

TEST_F(SpriteFrameCacheTest, UnknownTextureSizeSkipsTheBoundsCheck) {
    std::string list = format2List(entry("far.png", "{{500,500},{8,8}}"));
    // A sheet of size 0 by 0 has no known edges, so a frame at 500,500 is accepted. The same list
    // over the 64 by 32 sheet adds nothing.
    EXPECT_EQ(cache.addSpriteFramesWithData(list, sheet(0, 0)), 1);
    cache.removeAll();
    EXPECT_EQ(cache.addSpriteFramesWithData(list, sheet()), 0);
}

TEST_F(SpriteFrameCacheTest, FormatIsGuessedWhenMetadataIsMissingAndFormat1NeverRotates) {
    // The two entries use different keys for their rect, frame and textureRect, and both must be
    // read although no format number says which to expect.
    std::string noMeta = "<plist><dict><key>frames</key><dict>" + entry("a.png", "{{0,0},{4,6}}", "<true/>") +
                         "<key>b.png</key><dict><key>textureRect</key><string>{{8,0},{4,4}}</string>"
                         "</dict></dict></dict></plist>";
    EXPECT_EQ(cache.addSpriteFramesWithData(noMeta, sheet()), 2);
    EXPECT_TRUE(cache.getSpriteFrameByName("a.png")->rotated());
    EXPECT_EQ(cache.getSpriteFrameByName("b.png")->rect(), Rect(8, 0, 4, 4));
    // b.png lists no source size, so its original size falls back to the size of its rect.
    EXPECT_EQ(cache.getSpriteFrameByName("b.png")->originalSize(), Size(4, 4));

    cache.removeAll();
    // The entry carries the same true flag as a.png above. Only the declared format 1 makes the
    // cache ignore it.
    EXPECT_EQ(cache.addSpriteFramesWithData(format2List(entry("c.png", "{{0,0},{4,6}}", "<true/>"), "1"), sheet()), 1);
    EXPECT_FALSE(cache.getSpriteFrameByName("c.png")->rotated());
}

TEST_F(SpriteFrameCacheTest, FirstListToNameAFrameKeepsIt) {
    // Both sheets have the same name and size, so only the identity of the texture tells which
    // list a frame came from.
    RefPtr<Texture2D> first = sheet(), second = sheet();
    EXPECT_EQ(cache.addSpriteFramesWithData(format2List(entry("x.png", "{{0,0},{8,8}}")), first), 1);
    // The second list is valid but its one name is taken, so it adds nothing and the old frame
    // keeps its texture.
    EXPECT_EQ(cache.addSpriteFramesWithData(format2List(entry("x.png", "{{8,8},{4,4}}")), second), 0);
    EXPECT_EQ(cache.getSpriteFrameByName("x.png")->texture(), first);

    // An explicit add replaces.
    auto own = makeRef<SpriteFrame>(second, Rect(1, 1, 2, 2), false, Vec2{}, Size(2, 2));
    cache.addSpriteFrame(own, "x.png");
    EXPECT_EQ(cache.getSpriteFrameByName("x.png"), own);
}

// Every frame list of the generated art pack reads completely over its own sheet.
TEST_F(SpriteFrameCacheTest, GeneratedArtPackListsFitTheirSheets) {
    namespace fs = std::filesystem;
    const fs::path pack = TESSARO_ASSETS_DIR;
    if (!fs::is_directory(pack)) GTEST_SKIP() << "no art pack at " << pack;
    FileUtils::shared().setSearchPaths({pack.string()});
    int lists = 0;
    for (const auto& file : fs::recursive_directory_iterator(pack)) {
        if (file.path().extension() != ".plist") continue;
        fs::path picture = file.path();
        picture.replace_extension(".png");
        // Names are made relative to the pack folder because that folder is the search path set
        // above.
        std::string name = fs::relative(picture, pack).string();
        RefPtr<Texture2D> tex = TextureCache::shared().addImage(name);
        ASSERT_TRUE(tex) << name;
        std::string text = FileUtils::shared().getStringFromFile(fs::relative(file.path(), pack).string());
        size_t entries = 0;
        // Counting the key in the raw text gives an expected total that does not depend on the
        // parser. The closing tag in the pattern keeps the outer "frames" key from matching.
        for (size_t at = text.find("<key>frame</key>"); at != std::string::npos; at = text.find("<key>frame</key>", at + 1))
            ++entries;
        // Without this, a name used by two lists would count only for the first, and the second
        // list would come up short.
        cache.removeAll();
        EXPECT_EQ(size_t(cache.addSpriteFramesWithData(text, tex)), entries) << file.path();
        ++lists;
    }
    // The fixture's TearDown empties only the frame cache, so the sheets loaded here are released
    // by hand.
    TextureCache::shared().removeAllTextures();
    // Guards against a pack folder without lists, where the loop would check nothing and still
    // pass.
    EXPECT_GT(lists, 0);
}

} // namespace
