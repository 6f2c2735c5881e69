/*
 * Checks the generated pack's sounds and digit pictures, and that the generator repeats itself
 * exactly. Sounds are decoded whole into a length, a peak and an edge level, which are held
 * against limits for each cue. Digit atlases are cut into cells whose alpha values are summed,
 * centred and compared. The last test runs the generator twice into separate directories and
 * compares those files with each other and with the built pack.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PackReader.h"

using namespace packreader;

namespace {

// When ok is false the other fields are still zero and mean nothing.
struct Decoded {
    bool ok = false;
    double seconds = 0;
    float peak = 0;
    float edge = 0; // loudest of the first and last samples
};

// Measures the file in one pass, block by block. Levels come from the first channel alone.
Decoded decode(const std::string& path) {
    Decoded d;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) return d;
    d.ok = true;
    // The -1 asks for the length of the whole stream and not of one logical section.
    d.seconds = ov_time_total(&vf, -1);
    float** pcm = nullptr;
    int section = 0;
    bool first = true;
    float last = 0;
    // Each call gives up to 4096 samples per channel in a buffer owned by the decoder. Zero means
    // the end and a negative value an error; both end the loop.
    for (long n; (n = ov_read_float(&vf, &pcm, 4096, &section)) > 0;) {
        for (long i = 0; i < n; ++i) d.peak = std::max(d.peak, std::abs(pcm[0][i]));
        if (first) d.edge = std::abs(pcm[0][0]);
        first = false;
        // Overwritten by each block, so after the loop it holds the final sample of the sound.
        last = pcm[0][n - 1];
    }
    d.edge = std::max(d.edge, std::abs(last));
    // Also closes the file that ov_fopen opened.
    ov_clear(&vf);
    return d;
}

// A file that cannot be opened gives an empty string, so callers comparing two results must also
// check for emptiness.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(ArtPackSounds, EveryCueDecodesAndHasItsLength) {
    struct Cue {
        const char* file;
        double minSeconds, maxSeconds;
    };
    // Music loops last a few bars; the warning a few seconds; effects are short.
    const Cue cues[] = {
        {"sounds/MainUI.ogg", 4, 20},     {"sounds/Level01.ogg", 4, 20},  {"sounds/Boss01.ogg", 4, 20},
        {"sounds/Warning.ogg", 2, 5},     {"sounds/Click_01.ogg", 0.01, 0.5}, {"sounds/Item01.ogg", 0.1, 1},
        {"sounds/Fire01.ogg", 0.02, 0.5}, {"sounds/Explode01.ogg", 0.2, 2}, {"sounds/Explode02.ogg", 0.2, 2},
        {"sounds/N_Explode03.ogg", 0.5, 3},
    };
    for (const Cue& c : cues) {
        SCOPED_TRACE(c.file);
        Decoded d = decode(assetPath(c.file));
        ASSERT_TRUE(d.ok);
        EXPECT_GE(d.seconds, c.minSeconds);
        EXPECT_LE(d.seconds, c.maxSeconds);
        EXPECT_GT(d.peak, 0.2f); // audible
        // Lossy coding can overshoot full scale a little, hence a limit just above 1.
        EXPECT_LE(d.peak, 1.05f);
    }
    // Loops start and end near silence, so repeating them does not click.
    for (const char* loop : {"sounds/MainUI.ogg", "sounds/Level01.ogg", "sounds/Boss01.ogg"})
        EXPECT_LT(decode(assetPath(loop)).edge, 0.1f) << loop;
}

TEST(ArtPackFonts, DigitAtlasesHoldElevenGlyphsFromSlash) {
    struct Font {
        const char* file;
        int glyphW, glyphH;
    };
    for (const Font& font : {Font{"font/Number_20.png", 11, 14}, Font{"font/Number_32.png", 15, 19}}) {
        SCOPED_TRACE(font.file);
        Picture pic(assetPath(font.file));
        ASSERT_TRUE(pic.ok());
        // One row of "/0123456789": a label picks glyph (character - '/') by its cell.
        ASSERT_EQ(pic.width(), 11 * font.glyphW);
        // Both sizes are asserted before any pixel is read, because at() does not check bounds.
        // For the smaller font that means 121 x 14.
        ASSERT_EQ(pic.height(), font.glyphH);
        std::vector<std::vector<int>> cells;
        for (int g = 0; g < 11; ++g) {
            std::vector<int> alpha;
            // ink sums the alpha of a cell and cx sums alpha times column, so cx / ink is the
            // column where the glyph balances.
            double ink = 0, cx = 0;
            for (int y = 0; y < font.glyphH; ++y)
                for (int x = 0; x < font.glyphW; ++x) {
                    int a = alphaOf(pic.at(g * font.glyphW + x, y));
                    alpha.push_back(a);
                    ink += a;
                    cx += a * x;
                }
            // The threshold equals eight fully opaque pixels. Stray faint pixels therefore do not
            // pass for a glyph. In an 11-wide cell, the balance point checked next must lie within
            // 1.5 of column 5.
            EXPECT_GT(ink, 255.0 * 8) << "glyph " << g << " is empty";
            // Centred in its cell, so neighbouring glyphs never show at a cell's edge.
            EXPECT_NEAR(cx / ink, (font.glyphW - 1) / 2.0, 1.5) << "glyph " << g;
            cells.push_back(alpha);
        }
        // Compares each of the 55 pairs once; two equal cells would mean a repeated digit.
        for (int a = 0; a < 11; ++a)
            for (int b = a + 1; b < 11; ++b) EXPECT_NE(cells[a], cells[b]) << "glyphs " << a << " and " << b;
    }
}

// The same tool run writes the same bytes: the pack is reproducible.
TEST(ArtPackBuild, ArtgenOutputIsDeterministic) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("artgen-test-" + std::to_string(::getpid()));
    const std::string only = " --only cloud/ --only army/ --only sounds/Click_01 --only font/Number_20";
    for (const char* run : {"a", "b"}) {
        // Two worker threads are used, so the output must not depend on which one finishes first.
        std::string cmd = std::string(ARTGEN_EXE) + " " + (base / run).string() + only + " --threads 2";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    for (const char* file : {"cloud/Cloud.png", "cloud/Cloud.plist", "army/Army.png", "army/Army.plist",
                             "sounds/Click_01.ogg", "font/Number_20.png"}) {
        std::string a = readAll((base / "a" / file).string()), b = readAll((base / "b" / file).string());
        // Two missing files would both read as empty and compare equal, so emptiness is ruled out
        // first.
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_EQ(a, b) << file;
        EXPECT_EQ(a, readAll(assetPath(file))) << file << " differs from the build's pack";
    }
    EXPECT_FALSE(fs::exists(base / "a" / "UI")); // --only builds nothing else
    fs::remove_all(base);
}
