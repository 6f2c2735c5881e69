// When the store cannot keep progress: a second copy of the game on the folder, writes that
// fail, a file that cannot be read. Progress of the first copy is never damaged, and each
// problem is said once.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "LogCapture.h"
#include "ReadFailure.h"
#include "WriteFailure.h"
#include "StoreFiles.h"
#include "engine/store/KeyValueStore.h"

using engine::KeyValueStore;
using Problem = engine::KeyValueStore::SaveProblem;
namespace fs = std::filesystem;

namespace {

// Another process with its own store open on the folder, until stop().
class OtherCopy {
public:
    explicit OtherCopy(const std::string& dir) {
        int ready[2], quit[2];
        if (::pipe(ready) != 0 || ::pipe(quit) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(quit[1]);
            KeyValueStore own(dir);
            own.setIntegerForKey("Level", 7);
            const char ok = own.flush() ? 'y' : 'n';
            if (::write(ready[1], &ok, 1) != 1) ::_exit(3);
            char byte;
            while (::read(quit[0], &byte, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(quit[0]);
        m_quit = quit[1];
        char ok = 0;
        m_saved = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
    }
    ~OtherCopy() { stop(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;

    bool saved() const { return m_saved; }
    void stop() {
        if (m_pid <= 0) return;
        ::close(m_quit);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    int m_quit = -1;
    bool m_saved = false;
};

class SaveProblemTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tessaro-save-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
    }
    std::string storeFile() const { return dir + "/UserDefault.store"; }
    std::string dir;
};

TEST_F(SaveProblemTest, ASecondCopyReadsTheProgressButNeverWritesIt) {
    OtherCopy first(dir);
    ASSERT_TRUE(first.saved());
    const std::string progress = readFile(storeFile());

    LogCapture log;
    KeyValueStore second(dir);
    EXPECT_EQ(second.saveProblem(), Problem::SecondCopy);
    EXPECT_NE(second.saveProblemReason().find("another copy of the game"), std::string::npos);
    EXPECT_EQ(second.getIntegerForKey("Level"), 7) << "it plays with the progress it found";
    for (int i = 0; i < 3; ++i) {
        second.setIntegerForKey("Level", 1);
        EXPECT_FALSE(second.flush());
    }
    EXPECT_EQ(readFile(storeFile()), progress);
    EXPECT_EQ(log.linesWith("another copy of the game"), 1u) << "said once";

    first.stop();
    KeyValueStore later(dir);
    EXPECT_EQ(later.saveProblem(), Problem::None) << "the folder is free once the first copy has gone";
    later.setIntegerForKey("Level", 2);
    EXPECT_TRUE(later.flush());
}

TEST_F(SaveProblemTest, ASecondCopyNeitherSetsAsideNorCleansUpTheFirstCopysFiles) {
    OtherCopy first(dir);
    ASSERT_TRUE(first.saved());
    // What a first copy may have on the folder at any moment: a damaged store it is about to
    // set aside, a temporary file of a flush in progress.
    std::ofstream(storeFile(), std::ios::trunc) << "not a store";
    const std::string inFlight = storeFile() + ".tmp-1-1";
    std::ofstream(inFlight) << "tessaro-store 1\n";
    {
        KeyValueStore second(dir);
        EXPECT_EQ(second.quarantinedPath(), "");
        EXPECT_FALSE(second.flush());
    }
    EXPECT_EQ(readFile(storeFile()), "not a store");
    EXPECT_FALSE(fs::exists(storeFile() + ".corrupt-1"));
    EXPECT_TRUE(fs::exists(inFlight));

    first.stop();
    KeyValueStore owner(dir);
    EXPECT_FALSE(fs::exists(inFlight)) << "the folder's owner removes what a killed flush left";
    EXPECT_NE(owner.quarantinedPath(), "");
}

TEST_F(SaveProblemTest, AFailingSaveIsSaidOnceAndTheFirstGoodSaveEndsIt) {
    struct Case {
        const char* what;
        std::function<std::string(const std::string& dir)> folder;  // the data folder to use
        bool fullDisk;
    };
    const Case cases[] = {
        {"the data folder is a file",
         [](const std::string& d) {
             std::ofstream(d + "/file") << "x";
             return d + "/file";
         },
         false},
        {"the data folder is inside a file",
         [](const std::string& d) {
             std::ofstream(d + "/file") << "x";
             return d + "/file/tessaro";
         },
         false},
        {"every write fails", [](const std::string& d) { return d + "/full"; }, true},
    };
    for (const Case& c : cases) {
        const std::string folder = c.folder(dir);
        LogCapture log;
        KeyValueStore s(folder);
        s.setIntegerForKey("Level", 3);
        {
            std::unique_ptr<WriteFailure> full = c.fullDisk ? std::make_unique<WriteFailure>() : nullptr;
            for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.flush()) << c.what;
        }
        EXPECT_EQ(s.saveProblem(), Problem::WriteFailed) << c.what;
        EXPECT_NE(s.saveProblemReason().find("progress is not being saved"), std::string::npos) << c.what;
        EXPECT_EQ(log.linesWith("progress is not being saved"), 1u) << c.what;
        if (!c.fullDisk) continue;

        EXPECT_TRUE(s.flush()) << c.what;
        EXPECT_EQ(s.saveProblem(), Problem::None) << c.what;
        EXPECT_EQ(s.saveProblemReason(), "") << c.what;
        EXPECT_EQ(log.linesWith("saved again"), 1u) << c.what;
        EXPECT_EQ(KeyValueStore(folder).getIntegerForKey("Level"), 3) << c.what;
    }
}

TEST_F(SaveProblemTest, AStoreThatOnlyCannotBeReadIsKeptAndNotWrittenOver) {
    struct Case {
        const char* what;
        ReadFailure::Stage stage;
        int error;
        const char* said;
    };
    const Case cases[] = {
        {"no read rights", ReadFailure::Stage::Open, EACCES, "Permission denied"},
        {"the disk fails while it is read", ReadFailure::Stage::Read, EIO, "Input/output error"},
    };
    for (const Case& c : cases) {
        const std::string folder = dir + "/" + std::to_string(&c - cases);
        const std::string file = folder + "/UserDefault.store";
        {
            KeyValueStore s(folder);
            s.setIntegerForKey("Level", 9);
            ASSERT_TRUE(s.flush()) << c.what;
        }
        const std::string progress = readFile(file);

        LogCapture log;
        {
            ReadFailure failure(c.stage, c.error);
            KeyValueStore s(folder);
            EXPECT_EQ(s.saveProblem(), Problem::Unreadable) << c.what;
            EXPECT_EQ(s.quarantinedPath(), "") << c.what << ": an intact store is not set aside";
            EXPECT_NE(s.saveProblemReason().find("cannot be read (" + std::string(c.said) + ")"), std::string::npos)
                << c.what << ": " << s.saveProblemReason();
            EXPECT_EQ(s.getIntegerForKey("Level"), 0) << c.what;
            s.setIntegerForKey("Level", 1);
            EXPECT_FALSE(s.flush()) << c.what;
        }
        EXPECT_EQ(log.linesWith("cannot be read"), 1u) << c.what;
        EXPECT_EQ(readFile(file), progress) << c.what;
        EXPECT_FALSE(fs::exists(file + ".corrupt-1")) << c.what;
    }
}

} // namespace
