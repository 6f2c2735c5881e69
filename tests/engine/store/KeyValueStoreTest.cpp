#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "LogCapture.h"
#include "ReadFailure.h"
#include "WriteFailure.h"

using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaro-store-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A valid store file holding a few values.
    std::string savedText() {
        KeyValueStore s(dir + "/seed");
        s.setIntegerForKey("PlayerPoint", 12);
        s.setBoolForKey("Music", true);
        s.setFloatForKey("FXValue", 0.3f);
        return s.toText();
    }

    std::string dir;
};

TEST_F(KeyValueStoreTest, RoundTripsEveryTypeAndAwkwardKeys) {
    const std::string keys[] = {"plain", "with space", "new\nline", "100%", "tab\tand\rcr", "", "日本語",
                                "%41", std::string("nul\0inside", 10)};
    {
        KeyValueStore s(dir);
        int n = 0;
        for (const std::string& k : keys) s.setIntegerForKey(k, n++);
        s.setIntegerForKey("min", INT_MIN);
        s.setIntegerForKey("max", INT_MAX);
        s.setBoolForKey("yes", true);
        s.setBoolForKey("no", false);
        s.setFloatForKey("tenth", 0.1f);
        s.setFloatForKey("tiny", std::numeric_limits<float>::denorm_min());
        s.setFloatForKey("negzero", -0.0f);
        s.setFloatForKey("huge", std::numeric_limits<float>::max());
        ASSERT_TRUE(s.flush());
    }
    KeyValueStore s(dir);
    EXPECT_EQ(s.quarantinedPath(), "");
    int n = 0;
    for (const std::string& k : keys) EXPECT_EQ(s.getIntegerForKey(k, -1), n++) << k;
    EXPECT_EQ(s.getIntegerForKey("min"), INT_MIN);
    EXPECT_EQ(s.getIntegerForKey("max"), INT_MAX);
    EXPECT_TRUE(s.getBoolForKey("yes"));
    EXPECT_FALSE(s.getBoolForKey("no", true));
    EXPECT_EQ(s.getFloatForKey("tenth"), 0.1f);
    EXPECT_EQ(s.getFloatForKey("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::signbit(s.getFloatForKey("negzero", 1.0f)));
    EXPECT_EQ(s.getFloatForKey("huge"), std::numeric_limits<float>::max());
}

// One store saved again and again with the same keys rewritten: values that grow and shrink,
// a key that changes type, a folder that went away in between. Each file must hold exactly the
// values of its own flush, nothing left over from a longer text before it.
TEST_F(KeyValueStoreTest, RewritingExistingKeysRoundTripsOnEveryFlush) {
    struct Round {
        int lives;
        int score;
        float volume;
        bool musicAsInt;      // "Music" held as an int instead of a bool
        bool folderRemoved;   // the data folder was deleted before this flush
    };
    const Round rounds[] = {
        {9, INT_MIN, -std::numeric_limits<float>::min(), false, false},
        {1, 0, 0.5f, false, false},  // every value shorter than before
        {-7, INT_MAX, 1.0e-40f, true, false},
        {3, 40, 0.25f, false, true},
        {0, -1, std::numeric_limits<float>::max(), true, false},
    };
    const std::string folder = dir + "/data";
    KeyValueStore s(folder);
    s.setIntegerForKey("with space and 100%", 5);  // a key written encoded, never rewritten
    int n = 0;
    for (const Round& r : rounds) {
        SCOPED_TRACE(n++);
        if (r.folderRemoved) fs::remove_all(folder);
        s.setIntegerForKey("LifeNumber", r.lives);
        s.setIntegerForKey(std::string("Level01Score"), r.score);
        s.setFloatForKey("FXValue", r.volume);
        if (r.musicAsInt)
            s.setIntegerForKey("Music", r.lives);
        else
            s.setBoolForKey("Music", r.lives % 2 != 0);
        ASSERT_TRUE(s.flush());

        EXPECT_EQ(readFile(s.filePath()), s.toText());
        const KeyValueStore reopened(folder);
        EXPECT_EQ(reopened.quarantinedPath(), "");
        EXPECT_EQ(reopened.getIntegerForKey("LifeNumber", 100), r.lives);
        EXPECT_EQ(reopened.getIntegerForKey("Level01Score", 100), r.score);
        EXPECT_EQ(reopened.getFloatForKey("FXValue", 100.0f), r.volume);
        if (r.musicAsInt) {
            EXPECT_EQ(reopened.getIntegerForKey("Music", 100), r.lives);
            EXPECT_FALSE(reopened.getBoolForKey("Music", false));
        } else {
            EXPECT_EQ(reopened.getBoolForKey("Music", r.lives % 2 == 0), r.lives % 2 != 0);
            EXPECT_EQ(reopened.getIntegerForKey("Music", 100), 100);
        }
        EXPECT_EQ(reopened.getIntegerForKey("with space and 100%"), 5);
        EXPECT_EQ(reopened.toText(), s.toText());
    }
    // No temporary file of any flush is left behind.
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(KeyValueStoreTest, DefaultsForAbsentKeysAndForOtherTypes) {
    KeyValueStore s(dir);
    EXPECT_FALSE(s.hasKey("LifeNumber"));
    EXPECT_EQ(s.getIntegerForKey("LifeNumber"), 0);
    EXPECT_EQ(s.getIntegerForKey("nMrdlNum", 1), 1);
    EXPECT_TRUE(s.getBoolForKey("x", true));
    EXPECT_EQ(s.getFloatForKey("x", 2.5f), 2.5f);

    s.setIntegerForKey("k", 7);
    EXPECT_TRUE(s.hasKey("k"));
    EXPECT_FALSE(s.getBoolForKey("k"));  // an int is not read as a bool
    EXPECT_EQ(s.getFloatForKey("k", -1.0f), -1.0f);
    s.setFloatForKey("k", 1.5f);  // another type replaces
    EXPECT_EQ(s.getIntegerForKey("k", -1), -1);
    EXPECT_EQ(s.getFloatForKey("k"), 1.5f);
}

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreAndNothingIsWrittenBeforeFlush) {
    std::string sub = dir + "/a/b";
    KeyValueStore s(sub);
    EXPECT_EQ(s.filePath(), sub + "/UserDefault.store");
    EXPECT_EQ(s.quarantinedPath(), "");
    s.setBoolForKey("isExisted", true);
    EXPECT_FALSE(fs::exists(s.filePath()));
    ASSERT_TRUE(s.flush());  // creates the folders
    EXPECT_TRUE(KeyValueStore(sub).getBoolForKey("isExisted"));
}

TEST_F(KeyValueStoreTest, UnreadableFilesAreMovedAsideAndKept) {
    const std::string good = savedText();
    std::string flipped = good;
    flipped[good.find("12")] = '3';  // checksum no longer matches
    struct Case { const char* why; std::string text; };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02 not a store at all"},
        {"half", good.substr(0, good.size() / 2)},
        {"no end line", good.substr(0, good.rfind("end "))},
        {"no final newline", good.substr(0, good.size() - 1)},
        {"changed value", flipped},
        {"wrong version", "tessaro-store 2" + good.substr(good.find('\n'))},
        {"extra after end", good + "i 1 x\n"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        writeFile(dir + "/UserDefault.store", c.text);
        LogCapture log;
        KeyValueStore s(dir);
        EXPECT_FALSE(s.hasKey("PlayerPoint")) << c.why;
        ASSERT_EQ(s.quarantinedPath(), dir + "/UserDefault.store.corrupt-1") << c.why;
        EXPECT_TRUE(log.has({"unreadable", "kept aside as \"" + s.quarantinedPath() + "\""})) << c.why;
        EXPECT_EQ(readFile(s.quarantinedPath()), c.text) << c.why;
        EXPECT_FALSE(fs::exists(dir + "/UserDefault.store")) << c.why;
    }
}

// Reads fail throughout, so a file that was read at all shows as unreadable, and one refused
// for its size alone is set aside as damaged.
TEST_F(KeyValueStoreTest, AFileOverTheSizeCapIsSetAsideWithoutBeingRead) {
    struct Case {
        const char* what;
        uintmax_t size;
        bool setAside;
    };
    const Case cases[] = {
        {"at the cap", KeyValueStore::kMaxFileSize, false},
        {"one byte over", KeyValueStore::kMaxFileSize + 1, true},
        {"past what 32 bits count", (uintmax_t{1} << 32) + 1, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        const std::string file = dir + "/UserDefault.store";
        writeFile(file, "");
        fs::resize_file(file, c.size);  // sparse: it takes no room on the disk
        LogCapture log;
        ReadFailure disk(ReadFailure::Stage::Read, EIO);
        KeyValueStore s(dir);
        if (c.setAside) {
            EXPECT_EQ(s.saveProblem(), KeyValueStore::SaveProblem::None) << c.what << ": " << s.saveProblemReason();
            ASSERT_EQ(s.quarantinedPath(), file + ".corrupt-1") << c.what;
            EXPECT_EQ(fs::file_size(s.quarantinedPath()), c.size) << c.what;
        } else {
            EXPECT_EQ(s.saveProblem(), KeyValueStore::SaveProblem::Unreadable) << c.what << ": it is read";
            EXPECT_EQ(s.quarantinedPath(), "") << c.what;
        }
    }
}

// Stands in for a file that something appends to as fast as it is read, so reading never
// reaches its end. Once twice the store's cap has been served it fails like a disk, so that
// a reader that does not stop by itself still returns.
class EndlessFile {
public:
    EndlessFile() {
        s_served = 0;
        engine::FileAccess::setRead(serve);
    }
    ~EndlessFile() { engine::FileAccess::setRead(nullptr); }
    EndlessFile(const EndlessFile&) = delete;
    EndlessFile& operator=(const EndlessFile&) = delete;

    static constexpr uint64_t kGivesUpAfter = 2 * uint64_t{KeyValueStore::kMaxFileSize};
    static uint64_t served() { return s_served; }

private:
    static ssize_t serve(int, void* buffer, size_t size) {
        if (s_served >= kGivesUpAfter) {
            errno = EIO;
            return -1;
        }
        std::memset(buffer, 'i', size);
        s_served += size;
        return static_cast<ssize_t>(size);
    }
    static inline uint64_t s_served = 0;
};

TEST_F(KeyValueStoreTest, AFileThatGrowsPastTheSizeCapWhileBeingReadIsSetAside) {
    const std::string file = dir + "/UserDefault.store";
    writeFile(file, "tessaro-store 1\n");  // its size when opened is far below the cap
    LogCapture log;
    EndlessFile endless;
    KeyValueStore s(dir);
    EXPECT_EQ(s.saveProblem(), KeyValueStore::SaveProblem::None) << s.saveProblemReason();
    EXPECT_EQ(s.quarantinedPath(), file + ".corrupt-1");
    EXPECT_GT(endless.served(), KeyValueStore::kMaxFileSize) << "it reads up to the cap";
    EXPECT_LT(endless.served(), EndlessFile::kGivesUpAfter) << "and stops there by itself";
}

TEST_F(KeyValueStoreTest, EveryTruncationOfAGoodFileIsDetected) {
    const std::string good = savedText();
    KeyValueStore probe(dir);
    for (size_t n = 0; n < good.size(); ++n) EXPECT_FALSE(probe.loadFromText(good.substr(0, n))) << n;
    EXPECT_TRUE(probe.loadFromText(good));
    EXPECT_EQ(probe.getIntegerForKey("PlayerPoint"), 12);
}

TEST_F(KeyValueStoreTest, QuarantineNeverOverwritesAnEarlierOne) {
    writeFile(dir + "/UserDefault.store", "first bad");
    EXPECT_EQ(KeyValueStore(dir).quarantinedPath(), dir + "/UserDefault.store.corrupt-1");
    writeFile(dir + "/UserDefault.store", "second bad");
    KeyValueStore s(dir);
    EXPECT_EQ(s.quarantinedPath(), dir + "/UserDefault.store.corrupt-2");
    EXPECT_EQ(readFile(dir + "/UserDefault.store.corrupt-1"), "first bad");
    EXPECT_EQ(readFile(dir + "/UserDefault.store.corrupt-2"), "second bad");

    // The fresh store saves normally afterwards.
    s.setIntegerForKey("LifeNumber", 1);
    ASSERT_TRUE(s.flush());
    KeyValueStore again(dir);
    EXPECT_EQ(again.quarantinedPath(), "");
    EXPECT_EQ(again.getIntegerForKey("LifeNumber"), 1);
}

TEST_F(KeyValueStoreTest, FailedFlushLeavesTheOldFile) {
    KeyValueStore s(dir);
    s.setIntegerForKey("v", 1);
    ASSERT_TRUE(s.flush());
    const std::string before = readFile(s.filePath());
    s.setIntegerForKey("v", 2);
    {
        WriteFailure full;  // the temporary file cannot be written
        EXPECT_FALSE(s.flush());
    }
    EXPECT_EQ(readFile(s.filePath()), before);
    EXPECT_EQ(KeyValueStore(dir).getIntegerForKey("v"), 1);
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFileIsIgnored) {
    KeyValueStore s(dir);
    s.setIntegerForKey("v", 1);
    ASSERT_TRUE(s.flush());
    writeFile(s.filePath() + ".tmp", "tessaro-store 1\ni 2 v\n");  // a flush cut short
    KeyValueStore reopened(dir);
    EXPECT_EQ(reopened.quarantinedPath(), "");
    EXPECT_EQ(reopened.getIntegerForKey("v"), 1);
    reopened.setIntegerForKey("v", 3);
    ASSERT_TRUE(reopened.flush());
    EXPECT_EQ(KeyValueStore(dir).getIntegerForKey("v"), 3);
}

// A child flushes a growing counter over and over and is killed at an arbitrary point; the
// file left behind must always be a complete store, old or new.
TEST_F(KeyValueStoreTest, KillDuringFlushLeavesOldOrNewStore) {
    int lastSeen = 0;
    for (int round = 0; round < 10; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            KeyValueStore s(dir);
            for (int i = 0; i < 400; ++i) s.setFloatForKey("filler" + std::to_string(i), float(i));
            for (int v = s.getIntegerForKey("counter") + 1;; ++v) {
                s.setIntegerForKey("counter", v);
                if (!s.flush()) ::_exit(2);
                if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(3);
            }
        }
        ::close(fds[1]);
        int v = 0;
        bool heard = true;
        for (int reads = 0; heard && reads < 2 + round * 3; ++reads)
            heard = ::read(fds[0], &v, sizeof v) == ssize_t(sizeof v);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(fds[0]);
        ASSERT_TRUE(heard && WIFSIGNALED(status)) << "child stopped on its own: " << status;

        KeyValueStore s(dir);
        ASSERT_EQ(s.quarantinedPath(), "") << "round " << round;
        EXPECT_GE(s.getIntegerForKey("counter"), v);
        EXPECT_GT(v, lastSeen);
        EXPECT_EQ(s.getFloatForKey("filler399"), 399.0f);
        lastSeen = s.getIntegerForKey("counter");
    }
}

TEST_F(KeyValueStoreTest, SharedStoreFollowsItsDirectoryAndKeepsItsIdentity) {
    KeyValueStore::setSharedDirectory(dir);
    KeyValueStore& s = KeyValueStore::shared();
    EXPECT_EQ(s.filePath(), dir + "/UserDefault.store");
    s.setIntegerForKey("PlayerPoint", 5);
    ASSERT_TRUE(s.flush());
    s.setIntegerForKey("PlayerPoint", 6);  // not flushed: dropped by the reset

    KeyValueStore::resetShared();
    KeyValueStore& again = KeyValueStore::shared();
    EXPECT_EQ(&again, &s);
    EXPECT_EQ(again.getIntegerForKey("PlayerPoint"), 5);

    std::string other = dir + "/other";
    KeyValueStore::setSharedDirectory(other);
    EXPECT_EQ(KeyValueStore::shared().filePath(), other + "/UserDefault.store");
    EXPECT_FALSE(KeyValueStore::shared().hasKey("PlayerPoint"));
    KeyValueStore::resetShared();
}

TEST(KeyValueStoreDefaultDirectory, FollowsXdgThenHome) {
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto restore = [](const char* name, const std::optional<std::string>& v) {
        if (v) ::setenv(name, v->c_str(), 1); else ::unsetenv(name);
    };
    auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
    ::setenv("HOME", "/home/pilot", 1);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), "/data/xdg/tessaro");
    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), "/home/pilot/.local/share/tessaro");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::defaultDirectory(), "/home/pilot/.local/share/tessaro");
    restore("XDG_DATA_HOME", xdg);
    restore("HOME", home);
}

} // namespace
