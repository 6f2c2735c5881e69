#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sim/RulesDigest.h"

using platform::sim::RulesDigest;

namespace fs = std::filesystem;

namespace {

// Two folders searched in order, as the game searches its art pack and then our documents.
class RulesDigestTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tessaro-rules-test-" + std::to_string(::getpid()));
        fs::create_directories(root / "pack");
        fs::create_directories(root / "documents");
    }
    void TearDown() override { fs::remove_all(root); }
    void write(const char* folder, const std::string& text) const {
        std::ofstream(root / folder / RulesDigest::kDocument, std::ios::binary) << text;
    }
    std::vector<std::string> folders() const { return {(root / "pack").string(), (root / "documents").string()}; }

    fs::path root;
};

} // namespace

TEST_F(RulesDigestTest, DigestsTheConfigDataTheGameFindsFirst) {
    write("documents", "{\"LEVEL_DATA\": []}");
    EXPECT_EQ(RulesDigest::of(folders()), RulesDigest::ofText("{\"LEVEL_DATA\": []}"));
    EXPECT_EQ(RulesDigest::whereIn(folders()), (root / "documents" / RulesDigest::kDocument).string());
    write("pack", "{\"LEVEL_DATA\": [1]}");
    EXPECT_EQ(RulesDigest::of(folders()), RulesDigest::ofText("{\"LEVEL_DATA\": [1]}"));
    EXPECT_EQ(RulesDigest::whereIn(folders()), (root / "pack" / RulesDigest::kDocument).string());
}

TEST_F(RulesDigestTest, NoConfigDataDigestsAsNone) {
    EXPECT_EQ(RulesDigest::of(folders()), RulesDigest::ofText(""));
    EXPECT_EQ(RulesDigest::whereIn(folders()), "");
}

TEST(RulesDigest, IsSixteenLowercaseHexDigits) {
    EXPECT_EQ(RulesDigest::ofText(""), "cbf29ce484222325");
    EXPECT_EQ(RulesDigest::ofText("a"), "af63dc4c8601ec8c");
    EXPECT_NE(RulesDigest::ofText("{}\n"), RulesDigest::ofText("{}\r\n"));
    for (const char* text : {"cbf29ce484222325", "0000000000000000"}) EXPECT_TRUE(RulesDigest::isDigest(text)) << text;
    for (const char* text : {"", "cbf29ce48422232", "cbf29ce4842223250", "CBF29CE484222325", "cbf29ce48422232g",
                             " bf29ce484222325"})
        EXPECT_FALSE(RulesDigest::isDigest(text)) << text;
}
