// Reading outside files whole: what is refused before anything is read, and the reason given.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "ReadFailure.h"
#include "engine/assets/FileUtils.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kLimit = 1000;

class FileReadTest : public ::testing::Test {
public:  // the case table builds its files through these
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaro-read-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string path(const std::string& name) const { return dir + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    // A file of `bytes` zero bytes that takes no room on the disk.
    void sparse(const std::string& name, size_t bytes) const {
        write(name, "");
        fs::resize_file(path(name), bytes);
    }
    std::string dir;
};

TEST_F(FileReadTest, RefusesWhatItCannotOrShouldNotReadWithAReason) {
    struct Case {
        const char* what;
        std::function<void(FileReadTest&)> make;
        bool read;
        const char* failure;
        size_t size;
    };
    const Case cases[] = {
        {"missing", [](FileReadTest&) {}, false, "no such file", 0},
        {"a folder", [](FileReadTest& t) { fs::create_directory(t.path("doc")); }, false, "a folder, not a file", 0},
        {"a pipe, which must not hang the reader", [](FileReadTest& t) { ::mkfifo(t.path("doc").c_str(), 0644); },
         false, "not a regular file", 0},
        {"one byte over the limit", [](FileReadTest& t) { t.sparse("doc", kLimit + 1); }, false, "too large: 1001 bytes",
         0},
        {"far over the limit", [](FileReadTest& t) { t.sparse("doc", size_t{3} << 30); }, false, "too large", 0},
        {"at the limit", [](FileReadTest& t) { t.sparse("doc", kLimit); }, true, "", kLimit},
        {"empty", [](FileReadTest& t) { t.write("doc", ""); }, true, "", 0},
        {"text with nul bytes", [](FileReadTest& t) { t.write("doc", std::string("a\0b\r\n", 5)); }, true, "", 5},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove_all(path("doc"), ec);
        c.make(*this);
        std::string text = "left over";
        std::string failure;
        EXPECT_EQ(engine::FileUtils::readFile(path("doc"), kLimit, text, failure), c.read) << c.what;
        if (c.read) {
            EXPECT_EQ(text.size(), c.size) << c.what;
        } else {
            EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
            EXPECT_TRUE(text.empty()) << c.what;
        }
    }
}

TEST_F(FileReadTest, ReadsTheWholeFileExactly) {
    std::string bytes;
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);
    write("doc", bytes);
    std::string text, failure;
    ASSERT_TRUE(engine::FileUtils::readFile(path("doc"), bytes.size(), text, failure)) << failure;
    EXPECT_EQ(text, bytes);
}

TEST_F(FileReadTest, AResourceFoundOnlyAsAFolderIsReportedAsOne) {
    fs::create_directories(path("first/doc"));
    fs::create_directories(path("second"));
    engine::FileUtils files;
    files.setSearchPaths({path("first"), path("second")});
    std::string text, failure;
    EXPECT_FALSE(files.readResource("doc", kLimit, text, failure));
    EXPECT_EQ(failure, "a folder, not a file");

    // A real file further down the search paths still wins over a folder in the way.
    std::ofstream(path("second/doc")) << "found";
    EXPECT_TRUE(files.readResource("doc", kLimit, text, failure)) << failure;
    EXPECT_EQ(text, "found");
    EXPECT_FALSE(files.readResource("absent", kLimit, text, failure));
    EXPECT_EQ(failure, "no such file");
}

TEST_F(FileReadTest, AFileThatFailsToReadIsReportedAsUnreadable) {
    struct Case {
        const char* what;
        ReadFailure::Stage stage;
        int error;
        const char* failure;
    };
    const Case cases[] = {
        {"no read rights", ReadFailure::Stage::Open, EACCES, "cannot be read: Permission denied"},
        {"the disk fails while it is read", ReadFailure::Stage::Read, EIO, "cannot be read: Input/output error"},
    };
    write("doc", "secret");
    engine::FileUtils files;
    files.setSearchPaths({dir});
    for (const Case& c : cases) {
        std::string text = "left over", failure;
        {
            ReadFailure broken(c.stage, c.error);
            EXPECT_FALSE(files.readResource("doc", kLimit, text, failure)) << c.what;
        }
        EXPECT_EQ(failure, c.failure) << c.what;
        EXPECT_TRUE(text.empty()) << c.what;
        // Once reading works again, the same file reads whole.
        EXPECT_TRUE(files.readResource("doc", kLimit, text, failure)) << c.what << ": " << failure;
        EXPECT_EQ(text, "secret") << c.what;
    }
}

} // namespace
