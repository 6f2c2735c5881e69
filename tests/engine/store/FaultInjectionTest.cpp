#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Random.h"
#include "engine/store/KeyValueStore.h"

// A child process saves the store over and over and is killed with SIGKILL at points drawn
// from a seeded generator; what it leaves behind must always load as a whole state.
using engine::KeyValueStore;
namespace fs = std::filesystem;

namespace {

constexpr int kFillers = 40;

// Generation `g` of the saved state: every key derives from g, so a file that mixed two
// generations, or lost records, cannot pass for one.
void writeGeneration(KeyValueStore& s, int g) {
    s.setIntegerForKey("generation", g);
    for (int i = 0; i < kFillers; ++i) {
        const std::string n = std::to_string(i);
        s.setIntegerForKey("int " + n, g * 7 + i);
        s.setFloatForKey("float " + n, float(g) * 0.5f + float(i));
        s.setBoolForKey("bool " + n, (g + i) % 2 == 0);
    }
}

// The generation a store holds, or nullopt when its keys are not all of one generation.
std::optional<int> generationOf(const KeyValueStore& s) {
    if (!s.hasKey("generation")) return std::nullopt;
    const int g = s.getIntegerForKey("generation");
    for (int i = 0; i < kFillers; ++i) {
        const std::string n = std::to_string(i);
        if (s.getIntegerForKey("int " + n, -1) != g * 7 + i ||
            s.getFloatForKey("float " + n, -1.0f) != float(g) * 0.5f + float(i) ||
            s.getBoolForKey("bool " + n, (g + i) % 2 != 0) != ((g + i) % 2 == 0))
            return std::nullopt;
    }
    return g;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FaultInjectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A killed process leaves the page cache intact, so a memory file system shows the same
        // states as a disk, without a disk's sync time per save.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "tessaro-faults-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string storeFile() const { return dir + "/UserDefault.store"; }

    // Mean time of one save cycle here, so the kill delays span a few cycles on any disk.
    std::chrono::microseconds measureCycle() const {
        KeyValueStore s(dir + "/calibration");
        constexpr int kRounds = 8;
        const auto start = std::chrono::steady_clock::now();
        for (int g = 0; g < kRounds; ++g) {
            writeGeneration(s, g);
            s.flush();
        }
        const auto took = std::chrono::steady_clock::now() - start;
        fs::remove_all(dir + "/calibration");
        return std::max(std::chrono::microseconds(20),
                        std::chrono::duration_cast<std::chrono::microseconds>(took / kRounds));
    }

    std::string dir;
};

struct Child {
    pid_t pid = -1;
    int acks = -1;  // read end: one int per finished save
};

// The child opens the store, then saves generation after generation, reporting each one
// after its flush returned. It never stops by itself.
Child startSaver(const std::string& dir) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        KeyValueStore s(dir);
        for (int g = s.getIntegerForKey("generation") + 1;; ++g) {
            writeGeneration(s, g);
            if (!s.flush()) ::_exit(2);
            if (::write(fds[1], &g, sizeof g) != ssize_t(sizeof g)) ::_exit(3);
        }
    }
    ::close(fds[1]);
    return {pid, fds[0]};
}

// A flush's temporary file, by whatever name this process gave it.
bool hasTemporaryFile(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().rfind("UserDefault.store.tmp", 0) == 0) return true;
    return false;
}

// Kills the child and returns the last generation it reported saved (or nullopt).
std::optional<int> killAndCollect(Child& child, bool& stoppedBySignal) {
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    stoppedBySignal = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    std::optional<int> last;
    int g = 0;
    while (::read(child.acks, &g, sizeof g) == ssize_t(sizeof g)) last = g;
    ::close(child.acks);
    return last;
}

} // namespace

TEST_F(FaultInjectionTest, KillsAtRandomPointsLeaveTheOldOrTheNewStateNeverNeither) {
    constexpr int kKills = 200;
    {
        KeyValueStore seed(dir);
        writeGeneration(seed, 0);
        ASSERT_TRUE(seed.flush());
    }
    const auto cycle = measureCycle();
    engine::Random random(1207);
    int stored = 0;
    int keptOld = 0, gotNew = 0, insideFlush = 0;
    const auto start = std::chrono::steady_clock::now();

    for (int kill = 0; kill < kKills; ++kill) {
        Child child = startSaver(dir);
        ASSERT_GT(child.pid, 0);
        // Start-up, then a point anywhere in the next few save cycles.
        int first = 0;
        ASSERT_EQ(::read(child.acks, &first, sizeof first), ssize_t(sizeof first)) << "saver died at kill " << kill;
        std::this_thread::sleep_for(cycle * (random.uniform() * 3.0f));
        bool bySignal = false;
        const std::optional<int> acked = killAndCollect(child, bySignal);
        ASSERT_TRUE(bySignal) << "saver stopped on its own at kill " << kill;

        if (hasTemporaryFile(dir)) ++insideFlush;
        KeyValueStore reopened(dir);
        ASSERT_EQ(reopened.quarantinedPath(), "") << "unreadable store after kill " << kill;
        const std::optional<int> g = generationOf(reopened);
        ASSERT_TRUE(g.has_value()) << "store mixes generations after kill " << kill;
        // The last reported save, or the one the kill cut off after its rename.
        const int old = acked.value_or(first);
        ASSERT_TRUE(*g == old || *g == old + 1) << "kill " << kill << ": " << *g << " after " << old;
        ASSERT_GE(*g, stored);
        (*g == old ? keptOld : gotNew) += 1;
        stored = *g;
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    std::cout << "[ figures  ] " << kKills << " kills in " << ms.count() << " ms (save cycle " << cycle.count()
              << " us): " << keptOld << " last reported state, " << gotNew << " newer state, " << insideFlush
              << " with a cut-off temporary file\n";
    EXPECT_EQ(keptOld + gotNew, kKills);
}

// Opening a store whose file does not read sets the file aside before the first save; a kill
// anywhere in between must leave its bytes somewhere, never delete them.
TEST_F(FaultInjectionTest, KillsWhileSettingAsideAnUnreadableFileNeverLoseIt) {
    constexpr int kKills = 100;
    const std::string damaged = "tessaro-store 1\ni 12 PlayerPoint\nend 1 0000000000000000\n";
    const auto cycle = measureCycle();
    engine::Random random(99);
    int stillInPlace = 0, setAside = 0, replaced = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(storeFile(), std::ios::binary) << damaged;
        Child child = startSaver(dir);
        ASSERT_GT(child.pid, 0);
        std::this_thread::sleep_for(cycle * (random.uniform() * 6.0f));
        bool bySignal = false;
        killAndCollect(child, bySignal);
        ASSERT_TRUE(bySignal) << "saver stopped on its own at kill " << kill;

        int copies = 0;
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("UserDefault.store.corrupt-", 0) == 0 && readAll(entry.path().string()) == damaged) ++copies;
        }
        const bool inPlace = readAll(storeFile()) == damaged;
        ASSERT_TRUE(inPlace || copies > 0) << "the unreadable file was lost at kill " << kill;
        if (inPlace) {
            ++stillInPlace;
        } else {
            ++setAside;
            if (fs::exists(storeFile())) ++replaced;
        }

        // Whatever was left, the next start sets the damage aside again, starts empty (killed
        // before the first save) or reads a whole saved state.
        KeyValueStore reopened(dir);
        const bool empty = !reopened.hasKey("generation") && !reopened.hasKey("int 0");
        EXPECT_TRUE(reopened.quarantinedPath() != "" || empty || generationOf(reopened).has_value()) << kill;
        EXPECT_FALSE(reopened.hasKey("PlayerPoint"));
    }
    std::cout << "[ figures  ] " << kKills << " kills: " << stillInPlace << " before the file was moved, " << setAside
              << " after (" << replaced << " with a new store saved)\n";
}

// Every length a cut-off temporary file can have, beside a good store: the good store loads
// as it was, and the next save goes through.
TEST_F(FaultInjectionTest, EveryCutOffTemporaryFileLeavesTheOldStore) {
    std::string next;
    {
        KeyValueStore s(dir + "/next");
        s.setIntegerForKey("generation", 2);
        s.setFloatForKey("MusicValue", 0.25f);
        s.setBoolForKey("isExisted", true);
        next = s.toText();
    }
    {
        KeyValueStore s(dir);
        s.setIntegerForKey("generation", 1);
        ASSERT_TRUE(s.flush());
    }
    for (size_t cut = 0; cut <= next.size(); ++cut) {
        std::ofstream(storeFile() + ".tmp", std::ios::binary | std::ios::trunc) << next.substr(0, cut);
        KeyValueStore reopened(dir);
        ASSERT_EQ(reopened.quarantinedPath(), "") << cut;
        ASSERT_EQ(reopened.getIntegerForKey("generation"), 1) << cut;
    }
    KeyValueStore s(dir);
    s.setIntegerForKey("generation", 3);
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(KeyValueStore(dir).getIntegerForKey("generation"), 3);
    EXPECT_FALSE(fs::exists(storeFile() + ".tmp"));
}
