/*
 * Exercises the asset checker at rising depth: literal extraction and printf-style name matching
 * alone, then a checker run over a tiny pack, then the built tool as a child process. The helpers
 * write plists and sources below a TempDir, which removes them when the test ends. In the checker
 * test, control goes from files on disk to an index, then the scanned literals and extra names are
 * added, and run() yields the report. Findings are reduced to their names, so one vector
 * comparison covers content, count and order.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/check_assets/AssetChecker.h"
#include "tools/check_assets/NamePattern.h"
#include "tools/check_assets/SourceScanner.h"

using namespace checkassets;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> texts(const std::vector<Literal>& ls) {
    std::vector<std::string> out;
    for (const Literal& l : ls) out.push_back(l.text);
    return out;
}

// Parent directories come first because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed before this returns and can be read at once.
void writeFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Builds a small plist in which each frame has the same 1x1 rectangle, as the tests look at names
// and the texture. Names go in unescaped, so they must not contain characters such as & or <.
std::string plistWith(const std::vector<std::string>& frames, const std::string& texture) {
    std::string s = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>";
    for (const std::string& f : frames)
        s += "<key>" + f + "</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>";
    return s + "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

struct TempDir {
    // The process id separates parallel test processes and the object's address separates
    // directories alive in one process. Nothing is created here; writeFile makes the directories
    // when needed.
    fs::path path = fs::temp_directory_path() / ("check-assets-" + std::to_string(::getpid()) + "-" +
                                                 std::to_string(reinterpret_cast<uintptr_t>(this)));
    ~TempDir() { fs::remove_all(path); }
};

// The parameter hides the namespace alias fs inside this function.
std::vector<std::string> names(const std::vector<Finding>& fs) {
    std::vector<std::string> out;
    for (const Finding& f : fs) out.push_back(f.name);
    return out;
}

} // namespace

TEST(SourceScanner, FindsLiteralsOutsideCommentsAndIncludes) {
    const char* src = R"src(#include "game/data/CGlobalData.h"
// "Commented.png"
/* "Block.png"
   more */ auto a = "Explode01_%02d.png";
char q = '"'; auto b = "after_quote.png";
auto c = "Number" "_20.png";   // adjacent literals join
auto d = u8"utf.png"; auto e = R"x(raw "quoted".png)x";
auto f = "esc\"aped\\.png";
#define PICTURE "defined.png"
)src";
    std::vector<Literal> ls = extractStringLiterals(src);
    // The quote in the character literal must not open a string, or the literals after it would be
    // cut wrongly. Escapes are decoded in ordinary literals, while the raw literal keeps its text
    // as written.
    EXPECT_EQ(texts(ls), (std::vector<std::string>{"Explode01_%02d.png", "after_quote.png", "Number_20.png", "utf.png",
                                                   "raw \"quoted\".png", "esc\"aped\\.png", "defined.png"}));
    ASSERT_FALSE(ls.empty());
    EXPECT_EQ(ls[0].line, 4);
    EXPECT_EQ(ls[2].line, 6);
}

TEST(NamePattern, MatchesPrintfPatterns) {
    auto any = [](std::string_view) { return true; };
    // Stands for a source file whose one possible filler for %s is "PC_Plane".
    auto onlyPlane = [](std::string_view s) { return s == "PC_Plane"; };
    struct Case {
        const char* pattern;
        const char* name;
        bool strictFillers;
        bool match;
    };
    // With strict fillers, "Ghost_Plane07_0003.png" would need %s to be "Ghost_Plane", which the
    // test refuses. In "%s%s%02d.png" the two strings may share out "CN_Assess" at some split,
    // leaving 04 for the number.
    const Case cases[] = {
        {"Explode03_%02d.png", "Explode03_07.png", false, true},
        {"Explode03_%02d.png", "Explode03_7.png", false, false},   // %02d writes two digits
        {"Explode03_%02d.png", "Explode03_100.png", false, true},  // or more
        {"NPC_Plane%02d_%04d.png", "NPC_Plane03_0001.png", false, true},
        {"NPC_Plane%02d_%04d.png", "NPC_Plane03_01.png", false, false},
        {"%s%02d_%04d.png", "PC_Plane01_0003.png", true, true},
        {"%s%02d_%04d.png", "Ghost_Plane07_0003.png", true, false}, // not a filler of this file
        {"%s%s%02d.png", "CN_Assess04.png", false, true},
        {"LevelMap%d.png", "LevelMap9.png", false, true},
        {"100%%.png", "100%.png", false, true},
        {"plain.png", "plain.png", false, true},
        {"plain.png", "plainer.png", false, false},
    };
    for (const Case& c : cases) {
        NamePattern p(c.pattern);
        // Wrapping both lambdas in FillerTest gives the two branches one type.
        NamePattern::FillerTest test = c.strictFillers ? NamePattern::FillerTest(onlyPlane) : NamePattern::FillerTest(any);
        EXPECT_EQ(p.matches(c.name, test), c.match) << c.pattern << " vs " << c.name;
    }
    // Each number becomes 1 padded to its own width, so %02d gives 01 and %04d gives 0001.
    EXPECT_EQ(NamePattern("NPC_Plane%02d_%04d.png").firstName(), "NPC_Plane01_0001.png");
    EXPECT_TRUE(NamePattern("a.png").isPlain());
    EXPECT_TRUE(NamePattern("%s_%02d.png").hasStrings());
}

TEST(AssetChecker, RecognisesAssetNames) {
    // The extension counts in either case, and a printf pattern is as good as a finished name.
    for (const char* yes : {"a.png", "UI/UI.plist", "sounds/Boss01.ogg", "MainBG.jpg", "X_%02d.PNG"})
        EXPECT_TRUE(AssetChecker::looksLikeAssetName(yes)) << yes;
    // A name needs a stem before its extension, no wildcard or space, and the extension at its
    // very end.
    for (const char* no : {".png", "dir/.png", "*.png", "two words.png", "Arial", "ConfigData", "x.pngx"})
        EXPECT_FALSE(AssetChecker::looksLikeAssetName(no)) << no;
}

// A small pack and a small game: what is asked for against what is there.
TEST(AssetChecker, ReportsWhatTheCodeAsksForAndThePackLacks) {
    TempDir dir;
    const fs::path pack = dir.path / "pack";
    writeFile(pack / "fx/Fx.plist", plistWith({"Boom_01.png", "Boom_02.png", "PC_Plane01_0001.png", "Cloud_01.png",
                                               "CN_Title.png"}, "Fx.png"));
    writeFile(pack / "fx/Fx.png", "png");
    writeFile(pack / "sounds/Hit.ogg", "ogg");
    writeFile(pack / "bad/Bad.plist", plistWith({"Lost.png"}, "Gone.png")); // its texture is missing
    const fs::path game = dir.path / "game";
    writeFile(game / "Fx.cpp", R"(
        const char* boom = "Boom_%02d.png";          // dictionary knows 01..03; 03 is missing
        const char* hit = "sounds/Hit.ogg";
        const char* miss = "sounds/Miss.ogg";         // missing file
        const char* prefix = "PC_Plane";
        const char* plane = "%s%02d_%04d.png";        // prefix from this file
        const char* cloud = "Cloud_%02d.png";         // not in the dictionary, frame 01 present
        const char* smoke = "Smoke_%02d.png";         // not in the dictionary, nothing present
        const char* odd = "%sWho.png";                // no literal of the code fills it
        const char* title = "Title.png";              // asked for behind the "CN_" UI prefix
        const char* nested = "Boom%02d_%%02d.png";    // builds a pattern, names no picture
    )");
    // The index is read from disk, so the pack's files have to be written before this.
    const AssetIndex index = AssetIndex::load(pack.string());
    ASSERT_TRUE(index.exists());
    // These are the names known to exist in principle. "Unrelated_01.png" is in neither the pack
    // nor the sources, and must not be reported, since nothing asks for it.
    AssetChecker checker(index, {"Boom_01.png", "Boom_02.png", "Boom_03.png", "PC_Plane01_0001.png",
                                 "PC_Plane01_0002.png", "Unrelated_01.png"});
    checker.addSources(scanSources({game.string()}));
    checker.addName("fx/Fx.plist", "catalogue");
    const Report report = checker.run();

    // The Boom pattern matches three known names and the pack holds two, leaving 03. Smoke matches
    // nothing, so its first name is reported. The expected order is by byte value, which puts
    // "Smoke" before "sounds".
    EXPECT_EQ(names(report.missing), (std::vector<std::string>{"Boom_03.png", "PC_Plane01_0002.png", "Smoke_01.png",
                                                               "sounds/Miss.ogg"}));
    EXPECT_EQ(names(report.unresolved), (std::vector<std::string>{"%sWho.png", "Boom%02d_%%02d.png"}));
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_NE(report.problems[0].find("Gone.png"), std::string::npos);
    ASSERT_FALSE(report.missing.empty());
    // rfind from position 0 compared with 0 means "starts with", so the place must begin with the
    // source directory's own name and not with the temporary path.
    EXPECT_EQ(report.missing[0].where.rfind("game/Fx.cpp:2", 0), 0u) << report.missing[0].where;
}

TEST(CheckAssetsTool, PassesOnThePackAndNamesWhatIsMissing) {
    TempDir dir;
    const fs::path game = dir.path / "game";
    writeFile(game / "Ok.cpp", R"(auto a = "Explode03_%02d.png"; auto b = "sounds/Boss01.ogg"; auto c = "UI/UI_eng.plist";)");
    // No pack is passed, so the tool checks against the one it uses by default.
    const std::string tool = std::string(CHECK_ASSETS_EXE) + " --source " + game.string();
    EXPECT_EQ(std::system((tool + " > /dev/null 2>&1").c_str()), 0);

    // Ok.cpp stays in place and has just passed, so a failure now comes from this file's name.
    writeFile(game / "Bad.cpp", R"(auto d = "NoSuchFrame_%02d.png";)");
    const std::string out = (dir.path / "out.txt").string();
    int status = std::system((tool + " > " + out + " 2>/dev/null").c_str());
    EXPECT_NE(status, 0);
    std::ifstream in(out);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("missing: NoSuchFrame_01.png"), std::string::npos) << text;
    EXPECT_NE(text.find("Bad.cpp:1"), std::string::npos) << text;
}
