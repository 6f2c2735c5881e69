#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "PackReader.h"
#include "engine/assets/SpriteFrameCache.h"
#include "tools/artgen/Catalogue.h"

using namespace packreader;

namespace {

// The sheets in the loading screen's order, both interface languages.
const std::vector<std::string> kSheets = {
    "bullet/Bullet",  "cloud/Cloud",    "effect/Effect",   "enemy/NPC_Plane", "item/Item",
    "level/Level01",  "level/Level02",  "level/Level03",   "level/Level04",   "player/Player",
    "army/Army",      "UI/UI",          "UI/UI_eng",       "player/ghost",    "level/Level09",
    "enemy/NPC_Plane10",
};

// Drops the folder, so "UI/UI.png" becomes "UI.png", the form in which a frame list names its
// texture.
std::string fileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// Every frame name of every frame list of the pack.
std::map<std::string, Frame> allFrames() {
    // The map does not tell which sheet a frame lies on, so a test that needs pixels goes back to
    // that sheet's own list.
    std::map<std::string, Frame> out;
    for (const std::string& s : kSheets) {
        FrameList list = readFrameList(assetPath(s + ".plist"));
        // insert keeps the first entry of a name. The two interface sheets share their names, so
        // the frames of UI/UI, which comes first, are the ones kept.
        out.insert(list.frames.begin(), list.frames.end());
    }
    return out;
}

// Counts the unbroken run from 1 and stops at the first gap: frames 1, 2 and 4 give 2, and a set
// without frame 1 gives 0.
int countFrom1(const std::map<std::string, Frame>& frames, const std::string& pattern) {
    int n = 0;
    while (frames.count(artgen::expandPattern(pattern, n + 1)) != 0) ++n;
    return n;
}

} // namespace

TEST(ArtPack, EverySheetHasAPictureAndAFrameListThatAgree) {
    for (const std::string& sheet : kSheets) {
        SCOPED_TRACE(sheet);
        FrameList list = readFrameList(assetPath(sheet + ".plist"));
        ASSERT_TRUE(list.ok);
        EXPECT_EQ(list.format, 2);
        EXPECT_EQ(list.texture, fileName(sheet + ".png"));
        auto [w, h] = pngSize(assetPath(sheet + ".png"));
        EXPECT_EQ(w, list.width);
        EXPECT_EQ(h, list.height);
        EXPECT_FALSE(list.frames.empty());

        // Every frame lies on the sheet and no two frames share a pixel.
        std::vector<std::pair<std::string, Frame>> frames(list.frames.begin(), list.frames.end());
        for (size_t i = 0; i < frames.size(); ++i) {
            const Frame& f = frames[i].second;
            const int sw = f.rotated ? f.h : f.w, sh = f.rotated ? f.w : f.h;
            EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + sw <= w && f.y + sh <= h) << frames[i].first;
            EXPECT_EQ(f.offset, "{0,0}") << frames[i].first;
            // The source is the picture, or a box inside it with the same margin either side.
            EXPECT_TRUE(f.sourceW <= f.w && (f.w - f.sourceW) % 2 == 0) << frames[i].first;
            EXPECT_TRUE(f.sourceH <= f.h && (f.h - f.sourceH) % 2 == 0) << frames[i].first;
            EXPECT_TRUE(f.colorX == (f.sourceW - f.w) / 2 && f.colorY == (f.sourceH - f.h) / 2 && f.colorW == f.w &&
                        f.colorH == f.h)
                << frames[i].first;
            for (size_t j = i + 1; j < frames.size(); ++j) {
                const Frame& g = frames[j].second;
                const int gw = g.rotated ? g.h : g.w, gh = g.rotated ? g.w : g.h;
                bool apart = f.x + sw <= g.x || g.x + gw <= f.x || f.y + sh <= g.y || g.y + gh <= f.y;
                EXPECT_TRUE(apart) << frames[i].first << " overlaps " << frames[j].first;
            }
        }
    }
}

TEST(ArtPack, CatalogueFramesSitOnTheirSheetsWithTheirSizes) {
    for (const artgen::SheetOutput& out : artgen::sheetOutputs()) {
        FrameList list = readFrameList(assetPath(out.plist));
        ASSERT_TRUE(list.ok) << out.plist;
        size_t expected = 0;
        for (const artgen::CatalogueFrame& c : artgen::catalogueFrames()) {
            if (c.family->sheet != out.sheet) continue;
            ++expected;
            auto it = list.frames.find(c.name);
            ASSERT_NE(it, list.frames.end()) << c.name << " in " << out.plist;
            EXPECT_EQ(it->second.w, c.family->drawnWidth()) << c.name;
            EXPECT_EQ(it->second.h, c.family->drawnHeight()) << c.name;
            EXPECT_EQ(it->second.sourceW, c.family->width) << c.name;
            EXPECT_EQ(it->second.sourceH, c.family->height) << c.name;
            EXPECT_EQ(it->second.rotated, c.family->rotated) << c.name;
        }
        EXPECT_EQ(list.frames.size(), expected) << out.plist;
    }
}

TEST(ArtPack, RotatedFramesAreStoredTurnedClockwise) {
    // Helicopters are stored turned. Read back upright they face down the screen like every
    // enemy: the cabin (the bulk of the picture) in the lower half, the thin tail boom above.
    FrameList list = readFrameList(assetPath("enemy/NPC_Plane.plist"));
    Picture sheet(assetPath("enemy/NPC_Plane.png"));
    ASSERT_TRUE(sheet.ok());
    for (const char* name : {"NPC_Plane07.png", "NPC_Plane08.png"}) {
        const Frame& heli = list.frames.at(name);
        ASSERT_TRUE(heli.rotated) << name;
        // The pixels come back upright, row by row, w to a row, which is why they are read as y *
        // w + x.
        std::vector<uint32_t> px = sheet.frame(heli);
        long top = 0, bottom = 0, left = 0, right = 0;
        for (int y = 0; y < heli.h; ++y)
            for (int x = 0; x < heli.w; ++x) {
                // Alpha serves as weight, so the sums tell where the bulk of the picture lies,
                // whatever its colours.
                const int a = alphaOf(px[y * heli.w + x]);
                (y < heli.h / 2 ? top : bottom) += a;
                (x < heli.w / 2 ? left : right) += a;
            }
        // The lower half must outweigh the upper by more than half: with 1000 above, 1500 below is
        // not enough. A frame turned the wrong way would come out upside down and fail here.
        EXPECT_GT(bottom, top * 3 / 2) << name;
        EXPECT_NEAR(double(left) / right, 1.0, 0.1) << name; // upright, not lying on its side
    }
}

// What the game needs of the pack, by the names and counts its animations and layouts use.
TEST(ArtPack, HoldsEveryPictureSetTheGameAnimates) {
    const std::map<std::string, Frame> frames = allFrames();
    struct Need {
        const char* pattern;
        int atLeast;
    };
    const Need needs[] = {
        // banking: plane frames shift by two either way from the middle one
        {"PC_Plane01_%04d.png", 5}, {"PC_Plane02_%04d.png", 5}, {"PC_Plane03_%04d.png", 5},
        {"PC_Plane04_%04d.png", 5}, {"PC_Plane05_%04d.png", 5}, {"PC_Plane06_%04d.png", 5},
        {"PC_Plane08_%04d.png", 5}, {"Ghost_Plane07_%04d.png", 5},
        {"NPC_Plane01_%04d.png", 5}, {"NPC_Plane02_%04d.png", 5}, {"NPC_Plane03_%04d.png", 5},
        {"NPC_Plane04_%04d.png", 5}, {"NPC_Plane05_%04d.png", 5}, {"NPC_Plane06_%04d.png", 5},
        {"NPC_Plane10_%04d.png", 5}, {"NPC_Plane09_%04d.png", 2},
        // animations
        {"Explode01_%02d.png", 3}, {"Explode02_%02d.png", 3}, {"Explode03_%02d.png", 3},
        {"Flash01_%02d.png", 2}, {"Flash02_%02d.png", 2},
        {"Bullet05_%02d.png", 2}, {"Bullet06_%02d.png", 2}, {"Bullet07_%02d.png", 2},
        {"Bullet08_%02d.png", 2}, {"Bullet09_%02d.png", 2},
        // the small clouds cycle through the first four
        {"Cloud_%02d.png", 4},
        // the invincibility button shows frame 05 of its item
        {"Item_IronCurtain_%02d.png", 5},
        {"Item_HP_%02d.png", 2}, {"Item_FireDefault_%02d.png", 2}, {"Item_FireBall_%02d.png", 2},
        {"Item_ShieldTaken_%02d.png", 2}, {"Item_TrackRocket_%02d.png", 2}, {"Item_SuperGun_%02d.png", 2},
        {"Item_Life_%02d.png", 2}, {"Item_WingMan_%02d.png", 2}, {"Item_SideBullet_%02d.png", 2},
        // praise words 01-04 and power-up labels 05-14
        {"CN_Assess%02d.png", 14},
    };
    for (const Need& n : needs) {
        int count = countFrom1(frames, n.pattern);
        // The count ends at the first gap, so reaching atLeast also proves that no number is
        // missing on the way.
        EXPECT_GE(count, n.atLeast) << n.pattern;
        EXPECT_LE(count, 32) << n.pattern; // animations stop reading at 32
    }
    // Ground units: body, second body, turret, wreck, second wreck; caps open through 10-16.
    for (int kind = 1; kind <= 8; ++kind)
        for (int pic : {1, 2, 3, 4, 5}) {
            // The longest name made here, such as NPC_Tank08_05.png, is 17 characters and its end
            // mark, well within the 32.
            char name[32];
            std::snprintf(name, sizeof name, "NPC_Tank%02d_%02d.png", kind, pic);
            // A map holds a name at most once, so a count of 1 simply means it is there.
            EXPECT_EQ(frames.count(name), 1u) << name;
        }
    for (int kind : {3, 4})
        for (int pic = 10; pic <= 16; ++pic) {
            char name[32];
            std::snprintf(name, sizeof name, "NPC_Tank%02d_%02d.png", kind, pic);
            EXPECT_EQ(frames.count(name), 1u) << name;
        }
    for (const char* still : {"Bullet_01.png", "Bullet_02.png", "Bullet_03.png", "Bullet_04.png", "Bullet_10.png",
                              "Bullet_15.png", "Bullet11_01.png", "Bullet13_01.png", "Bullet06_EX.png",
                              "NPC_Plane07.png", "NPC_Plane08.png", "Propeller.png", "Shadow_H.png", "Shadow.png",
                              "ShieldTaken_01.png", "Halo01_01.png", "Bomb01.png", "pumpkin_bomb.png", "Airport.png"})
        EXPECT_EQ(frames.count(still), 1u) << still;
}

TEST(ArtPack, SizesThatLayoutsDependOn) {
    const std::map<std::string, Frame> frames = allFrames();
    struct Size {
        const char* name;
        int w, h;
    };
    // Map tiles are one window each; bosses fill the content sizes their parts are placed in.
    const Size sizes[] = {
        {"LevelMap01.png", 480, 800}, {"LevelMap02.png", 480, 800}, {"LevelMap03.png", 480, 800},
        {"LevelMap04.png", 480, 800}, {"LevelMap09.png", 480, 800}, {"Boss05_Base.png", 400, 283},
        {"Boss07_Base.png", 440, 352}, {"Boss03_Base.png", 525, 429}, {"Boss04_Base.png", 404, 290},
        {"Boss06_Base.png", 400, 275}, {"Boss02_Base.png", 70, 253},
    };
    for (const Size& s : sizes) {
        auto it = frames.find(s.name);
        // Must hold before the lines below use the iterator.
        ASSERT_NE(it, frames.end()) << s.name;
        EXPECT_EQ(it->second.w, s.w) << s.name;
        EXPECT_EQ(it->second.h, s.h) << s.name;
    }
}

TEST(ArtPack, MapTilesJoinTopToBottom) {
    for (const char* sheetName : {"level/Level01", "level/Level02", "level/Level03", "level/Level04", "level/Level09"}) {
        FrameList list = readFrameList(assetPath(std::string(sheetName) + ".plist"));
        Picture sheet(assetPath(std::string(sheetName) + ".png"));
        ASSERT_TRUE(sheet.ok()) << sheetName;
        for (const auto& [name, frame] : list.frames) {
            if (name.rfind("LevelMap", 0) != 0) continue;
            // A plain reference for the lambda: clang 14 cannot capture a structured binding.
            const Frame& f = frame;
            std::vector<uint32_t> px = sheet.frame(f);
            auto rowDiff = [&](int a, int b) {
                double sum = 0;
                for (int x = 0; x < f.w; ++x)
                    for (int shift : {0, 8, 16})
                        sum += std::abs(channel(px[a * f.w + x], shift) - channel(px[b * f.w + x], shift));
                return sum / (f.w * 3);
            };
            // The last row leads into the first as smoothly as two neighbouring rows do,
            // while rows far apart differ.
            double seam = rowDiff(f.h - 1, 0), neighbours = rowDiff(f.h / 2, f.h / 2 + 1);
            EXPECT_LT(seam, neighbours + 6.0) << name;
            EXPECT_GT(rowDiff(0, f.h / 2), seam) << name;
            for (int x = 0; x < f.w; x += 37) EXPECT_EQ(alphaOf(px[x]), 255) << name << " is not opaque";
        }
    }
}

TEST(ArtPack, InterfaceSheetsShareNamesAndDifferInLanguage) {
    FrameList zh = readFrameList(assetPath("UI/UI.plist")), en = readFrameList(assetPath("UI/UI_eng.plist"));
    std::set<std::string> zhNames, enNames;
    for (const auto& [n, f] : zh.frames) zhNames.insert(n);
    for (const auto& [n, f] : en.frames) enNames.insert(n);
    // Layouts can then ask for the same name in either language.
    EXPECT_EQ(zhNames, enNames);

    Picture zhSheet(assetPath("UI/UI.png")), enSheet(assetPath("UI/UI_eng.png"));
    // Frames are cut from each sheet by its own list, so a picture may lie at different places on
    // the two and still compare equal.
    ASSERT_TRUE(zhSheet.ok() && enSheet.ok());
    // Captions differ; pictures without text are the same on both.
    for (const char* name : {"CN_ScoreTitle.png", "CN_FailScoreTitle.png", "CN_deFengTitle.png", "CN_Assess01.png",
                             "CN_Assess14.png", "tocontinue.png", "startGame.png"})
        EXPECT_NE(zhSheet.frame(zh.frames.at(name)), enSheet.frame(en.frames.at(name))) << name;
    for (const char* name : {"close_off.png", "ScoreStar.png", "GameBG.png", "Lock.png"})
        EXPECT_EQ(zhSheet.frame(zh.frames.at(name)), enSheet.frame(en.frames.at(name))) << name;
    // The praise frames are distinct words.
    for (int i = 1; i < 14; ++i) {
        // Only neighbours are compared, 01 with 02 up to 13 with 14.
        std::string a = artgen::expandPattern("CN_Assess%02d.png", i), b = artgen::expandPattern("CN_Assess%02d.png", i + 1);
        EXPECT_NE(enSheet.frame(en.frames.at(a)), enSheet.frame(en.frames.at(b))) << a;
    }
}

TEST(ArtPack, BankingFramesDifferAndMirrorAroundLevelFlight) {
    const std::map<std::string, Frame> frames = allFrames();
    FrameList list = readFrameList(assetPath("player/Player.plist"));
    Picture sheet(assetPath("player/Player.png"));
    // The merged map is enough for counting; the pixels below need positions, and those come from
    // the player sheet's own list.
    const int n = countFrom1(frames, "PC_Plane01_%04d.png");
    std::vector<std::vector<uint32_t>> pics;
    // at throws if a counted frame is not on this sheet, which fails the test. Frame numbers start
    // at 1 while pics starts at 0.
    for (int i = 1; i <= n; ++i) pics.push_back(sheet.frame(list.frames.at(artgen::expandPattern("PC_Plane01_%04d.png", i))));
    // Only successive pictures are compared, four pairs for a set of five.
    for (int i = 0; i + 1 < n; ++i) EXPECT_NE(pics[i], pics[i + 1]) << "frames " << i + 1 << " and " << i + 2;
    // Level flight (the middle frame) is symmetric left to right.
    const Frame& f = list.frames.at(artgen::expandPattern("PC_Plane01_%04d.png", n / 2 + 1));
    const std::vector<uint32_t>& mid = pics[n / 2];
    int asymmetric = 0;
    // Each pixel of the left half is set against its mirror at w - 1 - x. An odd middle column is
    // its own mirror and is left out. Alpha may differ by up to 64 before a pair counts, which
    // leaves room for soft edges.
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w / 2; ++x)
            asymmetric += std::abs(alphaOf(mid[y * f.w + x]) - alphaOf(mid[y * f.w + f.w - 1 - x])) > 64;
    // Pairs that differ must stay under a fiftieth of the area: for 100 by 80 pixels that is fewer
    // than 160.
    EXPECT_LT(asymmetric, f.w * f.h / 50);
}

TEST(ArtPack, StandalonePicturesExist) {
    auto [lw, lh] = pngSize(assetPath("logo.png"));
    EXPECT_GT(lw, 0);
    EXPECT_GT(lh, 0);
    // MainBG.jpg: a baseline JPEG of the window's size (the loading screen scales it to fit).
    std::ifstream in(assetPath("MainBG.jpg"), std::ios::binary);
    // The extra brackets around the first argument matter: without them this line would declare a
    // function instead of a vector.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards the fixed indexes just below.
    ASSERT_GT(bytes.size(), 4u);
    // A JPEG opens with the two bytes FF D8, its start of image marker.
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    int w = 0, h = 0;
    // Walks the segments after the opening marker. The reads below go up to i + 8, which the bound
    // keeps inside the data.
    for (size_t i = 2; i + 9 < bytes.size();) {
        // Each segment starts with FF. On any other byte the walk stops with w and h still 0, and
        // the size checks at the end fail.
        if (bytes[i] != 0xFF) break;
        // The length is stored high byte first: 00 10 is 16. It counts its own two bytes but not
        // the marker's.
        const int marker = bytes[i + 1], len = (bytes[i + 2] << 8) | bytes[i + 3];
        // C0 is the baseline frame header. After the length and one byte of sample precision it
        // gives the height first, then the width. A file without it, such as a progressive one,
        // leaves both at 0.
        if (marker == 0xC0) {
            h = (bytes[i + 5] << 8) | bytes[i + 6];
            w = (bytes[i + 7] << 8) | bytes[i + 8];
            break;
        }
        // Skips the marker's two bytes and the segment: from i = 2 with a length of 16 the next
        // one starts at 20.
        i += 2 + len;
    }
    EXPECT_EQ(w, 480);
    EXPECT_EQ(h, 800);
}

// The engine's own frame cache reads every list of the pack, with the catalogue's sizes and
// rotations, and a picture of the same name is the same frame on both interface sheets.
TEST(ArtPack, EngineFrameCacheReadsEveryList) {
    for (const artgen::SheetOutput& out : artgen::sheetOutputs()) {
        SCOPED_TRACE(out.plist);
        auto [w, h] = pngSize(assetPath(out.picture));
        auto texture = engine::makeRef<engine::Texture2D>(out.picture, engine::Image{w, h, {}});
        std::ifstream in(assetPath(out.plist), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::SpriteFrameCache cache;
        const int added = cache.addSpriteFramesWithData(text, texture);
        int expected = 0;
        for (const artgen::CatalogueFrame& c : artgen::catalogueFrames()) {
            if (c.family->sheet != out.sheet) continue;
            ++expected;
            engine::RefPtr<engine::SpriteFrame> f = cache.getSpriteFrameByName(c.name);
            ASSERT_TRUE(f) << c.name;
            EXPECT_EQ(f->rotated(), c.family->rotated) << c.name;
            EXPECT_EQ(f->originalSize(), engine::Size(float(c.family->width), float(c.family->height))) << c.name;
            EXPECT_EQ(f->rect().size, engine::Size(float(c.family->drawnWidth()), float(c.family->drawnHeight())))
                << c.name;
        }
        EXPECT_EQ(added, expected);
    }
}

// A blast reads in stages and covers what it destroys: the first frames are the brightest (flash
// and fireball), the last are darker smoke thinning out, and at its widest its dense part spans at
// least the thing that blows up (a 64-80 px fighter, a 90 px ground unit, a boss part or the
// player's death under the large blast).
TEST(ArtPack, BlastsFlashThenBurnThenThinIntoSmoke) {
    FrameList list = readFrameList(assetPath("effect/Effect.plist"));
    Picture sheet(assetPath("effect/Effect.png"));
    ASSERT_TRUE(list.ok && sheet.ok());
    struct Blast {
        const char* pattern;
        int minSpan; // px
    };
    for (const Blast& blast : {Blast{"Explode01_%02d.png", 64}, Blast{"Explode02_%02d.png", 80},
                               Blast{"Explode03_%02d.png", 128}}) {
        SCOPED_TRACE(blast.pattern);
        struct Stage {
            double brightness = 0, cover = 0;
            int span = 0;
        };
        std::vector<Stage> stages;
        for (int i = 1; list.frames.count(artgen::expandPattern(blast.pattern, i)) != 0; ++i) {
            const Frame& f = list.frames.at(artgen::expandPattern(blast.pattern, i));
            const std::vector<uint32_t> px = sheet.frame(f);
            Stage s;
            double weight = 0;
            int x0 = f.w, x1 = -1;
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x) {
                    const uint32_t p = px[static_cast<size_t>(y) * f.w + x];
                    const int a = alphaOf(p);
                    if (a == 0) continue;
                    // Premultiplied channels over alpha give the colour as painted.
                    const double lum = (0.2126 * channel(p, 16) + 0.7152 * channel(p, 8) + 0.0722 * channel(p, 0)) / a;
                    s.brightness += lum * a;
                    weight += a;
                    if (a >= 128) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                    }
                }
            s.brightness = weight > 0 ? s.brightness / weight : 0;
            s.cover = weight / (255.0 * f.w * f.h);
            s.span = x1 >= x0 ? x1 - x0 + 1 : 0;
            stages.push_back(s);
        }
        ASSERT_GE(stages.size(), 6u);
        const size_t n = stages.size();
        auto brightest = std::max_element(stages.begin(), stages.end(),
                                          [](const Stage& a, const Stage& b) { return a.brightness < b.brightness; });
        EXPECT_LT(size_t(brightest - stages.begin()), n / 3) << "the brightest frame comes late";
        EXPECT_LT(stages.back().brightness, stages.front().brightness * 0.8) << "the last frame is not smoke";
        const double peakCover = std::max_element(stages.begin(), stages.end(), [](const Stage& a, const Stage& b) {
                                     return a.cover < b.cover;
                                 })->cover;
        EXPECT_LT(stages.back().cover, peakCover * 0.8) << "the smoke does not thin out";
        int widest = 0;
        std::string spans;
        for (const Stage& s : stages) {
            widest = std::max(widest, s.span);
            spans += ' ';
            spans += std::to_string(s.span);
        }
        EXPECT_GE(widest, blast.minSpan) << "px at its widest; frame by frame:" << spans;
    }
}

namespace {

// A rectangle in window coordinates (480 x 800, y up).
struct Box {
    double left, bottom, right, top;
};

// The HUD bar's rows run down from the window's top edge: row r is at window y 800 - r.
bool hudCovers(const std::vector<uint32_t>& hud, int hudW, int hudH, const Box& b) {
    for (int y = static_cast<int>(std::floor(b.bottom)); y <= static_cast<int>(std::ceil(b.top)); ++y) {
        const int row = 800 - y;
        if (row < 0 || row >= hudH) continue;
        for (int x = std::max(0, static_cast<int>(b.left)); x < std::min(hudW, static_cast<int>(b.right)); ++x)
            if (alphaOf(hud[static_cast<size_t>(row * hudW + x)]) > 0) return true;
    }
    return false;
}

} // namespace

// The HUD bar is opaque under its counters and leaves the places of the boss bar, the boss
// warning and the won banner clear, as the battle places them from these pictures' sizes.
TEST(ArtPack, TheHudBarIsOpaqueUnderItsCountersAndClearOfTheBossBarAndTheBanners) {
    const FrameList ui = readFrameList(assetPath("UI/UI_eng.plist"));
    Picture sheet(assetPath("UI/UI_eng.png"));
    ASSERT_TRUE(ui.ok && sheet.ok());
    const Frame& bar = ui.frames.at("GameBG.png");
    const std::vector<uint32_t> hud = sheet.frame(bar);
    ASSERT_EQ(bar.h, 128) << "the counters' places inside the bar are measured from its bottom";

    // Counters and icons, in bar coordinates (y up from the bar's bottom), and the pause button.
    const struct {
        const char* what;
        int x, y;
    } counters[] = {{"hit points", 200, 104}, {"score", 420, 103}, {"rocket icon", 327, 67},
                    {"missiles", 400, 65},    {"lives icon", 368, 36}, {"lives", 425, 36}, {"pause", 62, 103}};
    for (const auto& c : counters)
        EXPECT_EQ(alphaOf(hud[static_cast<size_t>((bar.h - c.y) * bar.w + c.x)]), 255) << c.what;

    const Frame& frame = ui.frames.at("bossHP_bottom.png");
    const double frameX = (480.0 - frame.w) / 2 - 42, frameY = 0.85 * 800 + frame.h / 2.45 + 20;
    EXPECT_FALSE(hudCovers(hud, bar.w, bar.h, {frameX, frameY, frameX + frame.w, frameY + frame.h})) << "boss bar";
    const Frame& title = ui.frames.at("bossHP_title.png");
    EXPECT_FALSE(hudCovers(hud, bar.w, bar.h, {0, frameY, double(title.w), frameY + title.h})) << "boss bar title";

    const Frame& warning = ui.frames.at("warning.png");
    const double warningY = 800 - 1.5 * warning.h;
    EXPECT_FALSE(hudCovers(hud, bar.w, bar.h,
                           {240.0 - warning.w / 2, warningY - warning.h / 2, 240.0 + warning.w / 2, warningY + warning.h / 2}))
        << "boss warning";
    const Frame& won = ui.frames.at("CN_ScoreTitle.png");
    const double wonY = 800 - 2.0 * won.h;
    EXPECT_FALSE(hudCovers(hud, bar.w, bar.h, {240.0 - won.w / 2, wonY - won.h / 2, 240.0 + won.w / 2, wonY + won.h / 2}))
        << "level-won banner";
}
