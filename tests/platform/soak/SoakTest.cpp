#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/soak/EndlessSoak.h"
#include "tools/soak/LeakCheck.h"
#include "tools/soak/SoakReport.h"

namespace {

class StoreDir {
public:
    StoreDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessaro-soak-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        m_path = pattern;
    }
    ~StoreDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

EndlessSoak::Settings settings(const StoreDir& store, double minutes) {
    EndlessSoak::Settings s;
    s.gameSeconds = minutes * 60.0;
    s.seed = 1;
    s.storeDir = store.path();
    s.assetsDir = TESSARO_ASSETS_DIR;
    s.resourcesDir = TESSARO_RESOURCES_DIR;
    s.leakCheckEverySeconds = 0;  // the sanitizer build checks at exit
    return s;
}

constexpr long kFloorBound = 20;

TEST(EndlessSoakTest, ObjectsAliveStayFlatFromOneBossCycleToTheNext) {
    // Twenty minutes of the endless level are four boss cycles: a second in the normal build,
    // many under the sanitizers, where `make soak` flies hours instead.
    if (LeakCheck::available()) GTEST_SKIP() << "run by make soak under the sanitizers";
    StoreDir store;
    EndlessSoak soak(settings(store, 20.0));
    const SoakFigures& figures = soak.run();

    ASSERT_EQ(figures.stoppedEarly, "");
    ASSERT_GE(figures.cycles.size(), 3u) << "the plane kept alive must get through the bosses";
    EXPECT_EQ(figures.livesLost, 0) << "the renewed shield keeps the plane";
    // The cycle after the first is the reference; later cycles may not climb above it.
    const long reference = figures.cycles[1].liveLow;
    for (size_t i = 2; i < figures.cycles.size(); ++i)
        EXPECT_LE(figures.cycles[i].liveLow - reference, kFloorBound) << SoakReport::cycleLine(figures, i);
    EXPECT_GT(figures.livePeak, figures.liveAtStart) << "the battle was busy";

    SoakBounds bounds;
    bounds.cyclesCompared = 1;
    const SoakVerdict verdict = SoakReport::judge(figures, bounds);
    EXPECT_TRUE(verdict.passed) << SoakReport::summary(figures, verdict);
}

TEST(EndlessSoakTest, ItsOwnCycleRecordsNeverAllocateWhileItMeasures) {
    // A record list that grows on the heap shows as heap growth of the game after some hours.
    if (LeakCheck::available()) GTEST_SKIP() << "run by make soak under the sanitizers";
    StoreDir store;
    EndlessSoak soak(settings(store, 10.0));
    soak.start();
    const CycleFigures* records = soak.figures().cycles.data();
    while (soak.step()) {
        if (soak.figures().gameSeconds >= 600.0) break;
    }
    ASSERT_GE(soak.figures().cycles.size(), 2u);
    EXPECT_EQ(soak.figures().cycles.data(), records) << "the records moved, so they were allocated mid-run";
    soak.tearDown();
}

TEST(EndlessSoakTest, AReleasedBattleLeavesNothingBehindButWhatTheCachesKeep) {
    // The first boss comes after two minutes; the battle is released while it enters.
    StoreDir first, second;
    EndlessSoak one(settings(first, 2.5));
    const SoakFigures a = one.run();
    EndlessSoak two(settings(second, 2.5));
    const SoakFigures b = two.run();
    ASSERT_EQ(a.stoppedEarly, "");
    EXPECT_LE(a.liveAfterTeardown - a.liveBeforeBattle, SoakBounds{}.teardownSlack);
    EXPECT_EQ(b.liveAfterTeardown, a.liveAfterTeardown) << "every battle would leave the same objects behind";
}

// ---------------------------------------------------------------- the judge itself

SoakFigures flatRun(size_t cycles, long floor) {
    SoakFigures f;
    f.gameSeconds = static_cast<double>(cycles) * 300.0;
    f.liveBeforeBattle = 440;
    f.liveAfterTeardown = 443;
    for (size_t i = 0; i < cycles; ++i) {
        CycleFigures c;
        c.endedAt = static_cast<double>(i + 1) * 300.0;
        c.liveLow = floor + (i % 2 ? 6 : -6);  // what happens to be flying
        c.liveAtEnd = c.liveLow + 80;
        c.liveHigh = c.liveLow + 300;
        c.heapKb = 420 + (i % 3) * 20;
        c.residentKb = 5300;
        f.cycles.push_back(c);
    }
    f.residentAtEndKb = 5300;
    return f;
}

TEST(SoakReportTest, JudgesGrowthAfterTheFirstCycleAndNothingElse) {
    struct Case {
        const char* name;
        void (*change)(SoakFigures&);
        bool passes;
    };
    const Case cases[] = {
        {"flat", [](SoakFigures&) {}, true},
        {"a busy first cycle", [](SoakFigures& f) { f.cycles[0].liveLow = 100; }, true},
        {"one node a cycle", [](SoakFigures& f) { for (size_t i = 0; i < f.cycles.size(); ++i) f.cycles[i].liveLow += static_cast<long>(i); }, false},
        {"a late jump", [](SoakFigures& f) { for (size_t i = 30; i < f.cycles.size(); ++i) f.cycles[i].liveLow += 40; }, false},
        {"heap creeping", [](SoakFigures& f) { for (size_t i = 0; i < f.cycles.size(); ++i) f.cycles[i].heapKb += static_cast<int64_t>(4 * i); }, false},
        {"stopped early", [](SoakFigures& f) { f.stoppedEarly = "the battle left endless play: results"; }, false},
        {"left behind", [](SoakFigures& f) { f.liveAfterTeardown += 200; }, false},
        {"a leak report", [](SoakFigures& f) { f.leakChecks = 10; f.leakChecksThatFound = 1; }, false},
        {"resident growth", [](SoakFigures& f) { f.gameSeconds = 10 * 3600.0; f.residentAtEndKb = 12000; }, false},
        {"resident growth in a short run", [](SoakFigures& f) { f.residentAtEndKb = 9000; }, true},
    };
    for (const Case& c : cases) {
        SoakFigures figures = flatRun(120, 615);
        c.change(figures);
        const SoakVerdict verdict = SoakReport::judge(figures);
        EXPECT_EQ(verdict.passed, c.passes) << c.name << "\n" << SoakReport::summary(figures, verdict);
        EXPECT_EQ(verdict.failures.empty(), c.passes) << c.name;
    }
}

TEST(SoakReportTest, TooFewCyclesAreNotJudgedForGrowth) {
    SoakFigures figures = flatRun(3, 615);
    figures.cycles[2].liveLow += 500;
    const SoakVerdict verdict = SoakReport::judge(figures);
    EXPECT_TRUE(verdict.passed);
    EXPECT_FALSE(verdict.notes.empty());
}

} // namespace
