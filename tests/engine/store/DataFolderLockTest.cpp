/*
 * Checks what a store does when its data folder is held by someone else or cannot be locked at
 * all. The flock defined here stands in front of the C library's for the whole program, so setting
 * g_refuseLocks makes each attempt fail and setting it back to 0 lifts that. ForeignHolder plays
 * the other process by taking the locks through descriptors of its own. The tests first save a
 * value with a store that then closes, open another under the obstacle, and check that its flush
 * fails while the saved progress survives.
 */
#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "LogCapture.h"
#include "engine/store/DataFolderLock.h"
#include "StoreFiles.h"
#include "engine/store/KeyValueStore.h"

namespace {

// While set, every flock of this program fails with this errno, as on a file system that
// refuses locks.
std::atomic<int> g_refuseLocks{0};

} // namespace

// The unmangled name lets the dynamic linker bind calls to flock here before it reaches the C
// library.
extern "C" int flock(int fd, int operation) {
    if (const int error = g_refuseLocks.load()) {
        errno = error;
        return -1;
    }
    using Real = int (*)(int, int);
    // RTLD_NEXT looks past this definition; calling flock by name here would recurse without end.
    static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "flock"));
    return real(fd, operation);
}

namespace {

using engine::KeyValueStore;
using Problem = engine::KeyValueStore::SaveProblem;
namespace fs = std::filesystem;

// What another process running the game holds on a folder: the folder and its lock file, each
// through its own open file, so this process's own locks are refused by it.
class ForeignHolder {
public:
    explicit ForeignHolder(const std::string& dir) {
        m_folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        m_file = ::open((dir + "/" + engine::DataFolderLock::kFileName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        // LOCK_NB turns a lock already taken into a failure instead of a hang, and the
        // short-circuit keeps flock away from a descriptor that did not open.
        m_held = m_folder >= 0 && m_file >= 0 && ::flock(m_folder, LOCK_EX | LOCK_NB) == 0 &&
                 ::flock(m_file, LOCK_EX | LOCK_NB) == 0;
    }
    // Closing the only descriptor of an open file also drops its flock, so no explicit unlock is
    // needed.
    ~ForeignHolder() {
        if (m_folder >= 0) ::close(m_folder);
        if (m_file >= 0) ::close(m_file);
    }
    // A copy would close the same descriptors a second time.
    ForeignHolder(const ForeignHolder&) = delete;
    ForeignHolder& operator=(const ForeignHolder&) = delete;
    bool held() const { return m_held; }

private:
    int m_folder = -1, m_file = -1;
    bool m_held = false;
};

class DataFolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaro-lock-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        // The refusal is program-wide, so it is cleared here even when a failed ASSERT ended the
        // test early; otherwise it would leak into later tests.
        g_refuseLocks = 0;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string storeFile() const { return dir + "/" + "UserDefault.store"; }
    std::string lockFile() const { return dir + "/" + engine::DataFolderLock::kFileName; }
    std::string dir;
};

TEST_F(DataFolderLockTest, AFirstCopyKeepsTheFolderWhateverBecomesOfItsLockFile) {
    const struct {
        const char* what;
        std::function<void(const std::string& lockFile)> change;
    } cases[] = {
        {"left alone", [](const std::string&) {}},
        {"deleted", [](const std::string& f) { fs::remove(f); }},
        {"replaced by a new file",
         [](const std::string& f) {
             fs::remove(f);
             std::ofstream(f) << "";
         }},
        {"replaced by a folder",
         [](const std::string& f) {
             fs::remove(f);
             fs::create_directory(f);
         }},
    };
    for (const auto& c : cases) {
        {
            // This store must be gone before ForeignHolder is built, or its own lock would make
            // the holder's fail.
            KeyValueStore first(dir);
            first.setIntegerForKey("Level", 7);
            ASSERT_TRUE(first.flush()) << c.what;
        }
        const std::string progress = readFile(storeFile());
        const std::string inFlight = storeFile() + ".tmp-999999-1";  // a save of the first copy, half done
        ForeignHolder first(dir);
        ASSERT_TRUE(first.held()) << c.what;
        std::ofstream(inFlight) << "tessaro-store 1\n";
        // The change comes after the locks are taken. A file made anew at that path is a different
        // inode that nobody has locked, so only the lock on the folder can still turn the second
        // copy away.
        c.change(lockFile());

        LogCapture log;
        {
            KeyValueStore second(dir);
            EXPECT_EQ(second.saveProblem(), Problem::SecondCopy) << c.what;
            EXPECT_EQ(second.getIntegerForKey("Level"), 7) << c.what;
            second.setIntegerForKey("Level", 1);
            EXPECT_FALSE(second.flush()) << c.what;
            EXPECT_FALSE(second.flush()) << c.what;
        }
        EXPECT_EQ(readFile(storeFile()), progress) << c.what;
        EXPECT_TRUE(fs::exists(inFlight)) << c.what << ": the first copy's save is not ours to remove";
        // Two flushes were refused, yet the message may appear only once.
        EXPECT_EQ(log.linesWith("another copy of the game"), 1u) << c.what;
        fs::remove(inFlight);
        std::error_code ec;
        // What stands here may be a file, a folder or nothing, and remove_all copes with each, so
        // the next case starts without a leftover.
        fs::remove_all(lockFile(), ec);
    }
}

TEST_F(DataFolderLockTest, ALockFileThatCannotBeMadeStillLeavesTheFolderLocked) {
    fs::create_directory(lockFile());  // a folder where the lock file belongs
    {
        KeyValueStore alone(dir);
        EXPECT_EQ(alone.saveProblem(), Problem::None);
        alone.setIntegerForKey("Level", 4);
        EXPECT_TRUE(alone.flush());
    }
    // Only the folder is locked this time, since no lock file can exist.
    const int folder = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
    KeyValueStore second(dir);
    EXPECT_EQ(second.saveProblem(), Problem::SecondCopy);
    second.setIntegerForKey("Level", 1);
    EXPECT_FALSE(second.flush());
    ::close(folder);
    // The 4 was saved by the first store; the 1 set in the refused one must not have reached the
    // file.
    EXPECT_EQ(KeyValueStore(dir).getIntegerForKey("Level"), 4);
}

TEST_F(DataFolderLockTest, ACopyThatCannotLockTheFolderDoesNotSaveUntilItCan) {
    {
        KeyValueStore before(dir);
        before.setIntegerForKey("Level", 5);
        ASSERT_TRUE(before.flush());
    }
    const std::string progress = readFile(storeFile());
    LogCapture log;
    // Set before the store is built, so that its very first attempt to lock fails.
    g_refuseLocks = ENOLCK;
    KeyValueStore store(dir);
    EXPECT_EQ(store.saveProblem(), Problem::Unlocked);
    EXPECT_NE(store.saveProblemReason().find("cannot be locked"), std::string::npos) << store.saveProblemReason();
    EXPECT_EQ(store.getIntegerForKey("Level"), 5) << "it plays on with the progress it found";
    store.setIntegerForKey("Level", 6);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(store.flush());
    EXPECT_EQ(readFile(storeFile()), progress);
    EXPECT_EQ(log.linesWith("cannot be locked"), 1u) << "said once";

    g_refuseLocks = 0;
    // The same store object recovers without being reopened, so flush has to try the lock again.
    // The pending 6 must then be written.
    EXPECT_TRUE(store.flush()) << "the first save once the folder can be locked";
    EXPECT_EQ(store.saveProblem(), Problem::None);
    EXPECT_EQ(log.linesWith("locked now"), 1u);
    EXPECT_EQ(KeyValueStore(dir).getIntegerForKey("Level"), 6);
}

} // namespace
