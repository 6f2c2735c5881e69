#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "PackReader.h"

using namespace packreader;

// Every bullet must read on every map it can fly over: its white-hot core or its dark outline,
// whichever stands out more, keeps a luminance contrast of at least 3:1 against the map's dark,
// middle and bright tones, and enemy fire is at least 14 px across.
namespace {

struct Shot {
    const char* frame;
    bool enemy; // fired by enemies (some looks fly for both sides)
};

const Shot kShots[] = {
    {"Bullet_01.png", false},  {"Bullet_02.png", false},   {"Bullet_03.png", true},  {"Bullet_04.png", true},
    {"Bullet_10.png", true},   {"Bullet_15.png", true},    {"Bullet05_01.png", false}, {"Bullet06_01.png", true},
    {"Bullet07_01.png", false}, {"Bullet08_01.png", true}, {"Bullet09_01.png", false}, {"Bullet11_01.png", false},
    {"Bullet13_01.png", false},
};

struct Map {
    const char* sheet;
    const char* frame;
};

const Map kMaps[] = {
    {"level/Level01", "LevelMap01.png"}, {"level/Level02", "LevelMap02.png"}, {"level/Level03", "LevelMap03.png"},
    {"level/Level04", "LevelMap04.png"}, {"level/Level09", "LevelMap09.png"},
};

constexpr double kMinContrast = 3.0;
constexpr int kMinEnemyAcross = 14;

struct Rgb {
    double r, g, b; // 0..1, straight (not premultiplied)
};

double toLinear(double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); }
double luminance(Rgb c) { return 0.2126 * toLinear(c.r) + 0.7152 * toLinear(c.g) + 0.0722 * toLinear(c.b); }
double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double alpha(uint32_t px) { return alphaOf(px) / 255.0; }

// The pixel's premultiplied colour laid over an opaque ground.
Rgb over(uint32_t px, Rgb ground) {
    const double a = alpha(px);
    return {channel(px, 16) / 255.0 + (1 - a) * ground.r, channel(px, 8) / 255.0 + (1 - a) * ground.g,
            channel(px, 0) / 255.0 + (1 - a) * ground.b};
}

// The map's 5th, 50th and 95th percentile pixels by luminance.
std::vector<Rgb> tonesOf(const std::vector<uint32_t>& map) {
    std::vector<std::pair<double, Rgb>> px;
    px.reserve(map.size());
    for (uint32_t p : map) {
        Rgb c = over(p, {0, 0, 0});
        px.push_back({luminance(c), c});
    }
    std::sort(px.begin(), px.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Rgb> out;
    for (double q : {0.05, 0.50, 0.95}) out.push_back(px[static_cast<size_t>(q * (px.size() - 1))].second);
    return out;
}

struct Reading {
    double core, outline; // contrast of each against the ground
};

// Core: the brightest tenth of the covered pixels; outline: the darkest tenth; both as they
// show over the ground, so a translucent glow counts for what it lets through.
Reading readOn(const std::vector<uint32_t>& shot, Rgb ground) {
    std::vector<double> lum;
    for (uint32_t p : shot)
        if (alphaOf(p) >= 64) lum.push_back(luminance(over(p, ground)));
    std::sort(lum.begin(), lum.end());
    const size_t tenth = std::max<size_t>(1, lum.size() / 10);
    double dark = 0, bright = 0;
    for (size_t i = 0; i < tenth; ++i) {
        dark += lum[i];
        bright += lum[lum.size() - 1 - i];
    }
    const double g = luminance(ground);
    return {contrast(bright / tenth, g), contrast(dark / tenth, g)};
}

// Width and height of the box around the pixels at least half opaque.
std::pair<int, int> extentOf(const std::vector<uint32_t>& px, int w, int h) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (alphaOf(px[static_cast<size_t>(y) * w + x]) >= 128) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? std::pair{0, 0} : std::pair{x1 - x0 + 1, y1 - y0 + 1};
}

} // namespace

TEST(BulletContrast, EveryBulletReadsOnEveryMapAndEnemyFireIsLargeEnough) {
    FrameList bullets = readFrameList(assetPath("bullet/Bullet.plist"));
    Picture bulletSheet(assetPath("bullet/Bullet.png"));
    ASSERT_TRUE(bullets.ok && bulletSheet.ok());

    std::printf("%-16s %-15s %-23s %-23s %-23s %s\n", "bullet", "map", "dark core/outline", "middle core/outline",
                "bright core/outline", "size");
    for (const Map& m : kMaps) {
        FrameList list = readFrameList(assetPath(std::string(m.sheet) + ".plist"));
        Picture sheet(assetPath(std::string(m.sheet) + ".png"));
        ASSERT_TRUE(list.ok && sheet.ok()) << m.sheet;
        const std::vector<Rgb> tones = tonesOf(sheet.frame(list.frames.at(m.frame)));
        for (const Shot& s : kShots) {
            SCOPED_TRACE(std::string(s.frame) + " on " + m.frame);
            auto it = bullets.frames.find(s.frame);
            ASSERT_NE(it, bullets.frames.end());
            const std::vector<uint32_t> px = bulletSheet.frame(it->second);
            const auto [w, h] = extentOf(px, it->second.w, it->second.h);
            std::printf("%-16s %-15s", s.frame, m.frame);
            const char* toneName[] = {"dark", "middle", "bright"};
            for (size_t t = 0; t < tones.size(); ++t) {
                const Reading r = readOn(px, tones[t]);
                std::printf(" %9.2f / %-11.2f", r.core, r.outline);
                EXPECT_GE(std::max(r.core, r.outline), kMinContrast) << toneName[t] << " tone";
            }
            std::printf(" %dx%d\n", w, h);
            if (s.enemy) {
                EXPECT_GE(std::min(w, h), kMinEnemyAcross) << w << "x" << h;
            }
        }
    }
}

// Enemy fire is the only bright, saturated thing on screen: a map painted with glowing orange or
// red spots hides real shots among them.
TEST(BulletContrast, NoMapIsPaintedInTheColoursOfEnemyFire) {
    for (const Map& m : kMaps) {
        FrameList list = readFrameList(assetPath(std::string(m.sheet) + ".plist"));
        Picture sheet(assetPath(std::string(m.sheet) + ".png"));
        ASSERT_TRUE(list.ok && sheet.ok()) << m.sheet;
        const std::vector<uint32_t> px = sheet.frame(list.frames.at(m.frame));
        size_t hot = 0;
        for (uint32_t p : px) {
            const int r = channel(p, 16), g = channel(p, 8), b = channel(p, 0);
            const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
            // Bright (value 0.75 and up) and saturated (0.7 and up), like the rims of enemy shots.
            if (hi >= 191 && hi - lo >= 0.7 * hi) ++hot;
        }
        EXPECT_LT(double(hot) / px.size(), 0.002) << m.frame << ": " << hot << " pixels in enemy-fire colours";
    }
}

// The check itself tells a faint shot from a clear one: a pale dot without an outline fails on
// bright snow, a white-cored dot with a dark rim passes on it.
TEST(BulletContrast, ReadingSeparatesAFaintShotFromAnOutlinedOne) {
    const Rgb snow{0.87, 0.9, 0.94};
    auto premultiplied = [](int a, int r, int g, int b) {
        return uint32_t(a) << 24 | uint32_t(r * a / 255) << 16 | uint32_t(g * a / 255) << 8 | uint32_t(b * a / 255);
    };
    std::vector<uint32_t> faint(100, premultiplied(255, 255, 200, 150));
    std::vector<uint32_t> outlined(100, premultiplied(255, 255, 80, 0));
    for (int i = 0; i < 20; ++i) outlined[i] = premultiplied(255, 40, 8, 0);
    for (int i = 80; i < 100; ++i) outlined[i] = premultiplied(255, 255, 255, 255);
    const Reading a = readOn(faint, snow), b = readOn(outlined, snow);
    EXPECT_LT(std::max(a.core, a.outline), kMinContrast);
    EXPECT_GE(std::max(b.core, b.outline), kMinContrast);
}
