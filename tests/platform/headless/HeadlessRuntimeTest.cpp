/*
 * Runs a small counting application through the headless runtime and checks what it saw. At launch
 * the application notes the language, the day, the first random number and the options, then
 * starts a scene whose one node counts the steps and may ask to quit. The tests read these fields
 * after a run, together with its exit code. Language, day, random numbers and quit requests are
 * reached through shared objects or static calls, so several tests do more than one run to show
 * that nothing leaks into the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <ctime>
#include <fstream>

#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Device.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/LocalDate.h"
#include "platform/AppEntry.h"
#include "platform/headless/AppControl.h"
#include "platform/headless/HeadlessRuntime.h"

namespace fs = std::filesystem;
using platform::HeadlessRuntime;
using platform::Options;

namespace {

// Counts the steps its scene sees; can ask to quit at a given step.
class CountingApp : public platform::Application {
public:
    // Holds a plain reference, so the application must outlive the scene that owns this node.
    class Counter : public engine::Node {
    public:
        explicit Counter(CountingApp& app) : m_app(app) { scheduleUpdate(); }
        void update(float dt) override {
            m_app.dtSum += dt;
            // The count is raised before it is compared, so quitAtStep = 10 asks during the tenth
            // step, and the default of -1 never matches.
            if (++m_app.steps == m_app.quitAtStep) platform::AppControl::requestQuit(m_app.quitCode);
        }

    private:
        CountingApp& m_app;
    };

    bool applicationDidFinishLaunching(const Options& options) override {
        ++launches;
        language = engine::Device::getLanguage();
        today = LocalDate::today();
        // Takes the first number after the runtime has seeded the shared generator; a draw placed
        // before this one would break the seed tests.
        firstDraw = engine::Random::shared().next31();
        recordingAudio = engine::AudioEngine::shared().recording() != nullptr;
        seenOptions = options;
        auto scene = engine::Scene::create();
        scene->addChild(engine::makeRef<Counter>(*this));
        engine::Director::shared().runWithScene(scene);
        // Returned after the scene has been handed over, so a failed launch still leaves a scene
        // that could be stepped.
        return launchResult;
    }

    bool launchResult = true;
    int launches = 0;
    int steps = 0;
    double dtSum = 0;
    int quitAtStep = -1;
    int quitCode = 0;
    engine::LanguageType language = engine::LanguageType::Other;
    CalendarDate today;
    int32_t firstDraw = 0;
    bool recordingAudio = false;
    Options seenOptions;
};

class HeadlessRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests apart, even when they run in parallel.
        dir = fs::temp_directory_path() / ("tessaro-headless-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        options.dataDir = (dir / "data").string();
    }
    void TearDown() override {
        // Overrides last as long as the process, so a language or day left here would reach later
        // tests.
        engine::Device::clearLanguageOverride();
        LocalDate::clearTodayOverride();
        fs::remove_all(dir);
    }
    std::string writeScript(const std::string& text) {
        const fs::path p = dir / "script.txt";
        std::ofstream(p) << text;
        return p.string();
    }

    fs::path dir;
    Options options;
    CountingApp app;
};

} // namespace

TEST_F(HeadlessRun, RunsTheRequestedNumberOfFixedSteps) {
    options.frames = 7;
    EXPECT_EQ(HeadlessRuntime::run(app, options), 0);
    EXPECT_EQ(app.launches, 1);
    EXPECT_EQ(app.steps, 7);
    // Seven steps of 1/60 s; the tolerance covers the rounding of the float steps that are added
    // up.
    EXPECT_NEAR(app.dtSum, 7.0 / 60.0, 1e-5);
}

TEST_F(HeadlessRun, FrameCountCoversTheScript) {
    std::string error;
    auto script = platform::InputScript::parse("900 down 1 1\n", &error);
    EXPECT_EQ(HeadlessRuntime::frameCount(options, std::nullopt), HeadlessRuntime::kDefaultFrames);
    // Frames count from 0, so reaching an event at frame 900 takes 901 of them. A frame count
    // given in the options wins over the script, even when it cuts the script short.
    EXPECT_EQ(HeadlessRuntime::frameCount(options, script), 901u);
    options.frames = 10;
    EXPECT_EQ(HeadlessRuntime::frameCount(options, script), 10u);
}

TEST_F(HeadlessRun, AppliesTheOptionsBeforeLaunch) {
    options.frames = 1;
    options.lang = "zh";
    options.seed = 5;
    EXPECT_EQ(HeadlessRuntime::run(app, options), 0);
    EXPECT_EQ(app.language, engine::LanguageType::Chinese);
    // A separate generator with the same seed must give the same first number, which shows that
    // the seed was set before launch.
    EXPECT_EQ(app.firstDraw, engine::Random(5).next31());
    EXPECT_TRUE(app.recordingAudio);
    EXPECT_EQ(app.seenOptions.lang, "zh");
    EXPECT_EQ(fs::path(engine::KeyValueStore::shared().filePath()).parent_path(), fs::path(options.dataDir));
}

TEST_F(HeadlessRun, EachRunInAProcessStartsFromItsOwnDay) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    const CalendarDate clock{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    struct Run {
        std::optional<platform::DateOption> today;
        CalendarDate expected;
    };
    // A replay with its recorded day, then a session on the real calendar, then another day.
    const Run runs[] = {{platform::DateOption{2024, 7, 14}, {2024, 7, 14}},
                        {std::nullopt, clock},
                        {platform::DateOption{2023, 2, 28}, {2023, 2, 28}},
                        {std::nullopt, clock}};
    options.frames = 1;
    for (size_t i = 0; i < std::size(runs); ++i) {
        // Days given and days left out alternate, so a day that stayed from the run before would
        // show up in the second and fourth runs.
        options.today = runs[i].today;
        ASSERT_EQ(HeadlessRuntime::run(app, options), 0);
        EXPECT_EQ(app.today, runs[i].expected) << "run " << i << " launched on " << app.today.year << "-"
                                               << app.today.month << "-" << app.today.day;
    }
}

TEST_F(HeadlessRun, ALanguageGivenToOneRunIsNotKeptForTheNext) {
    // Clears first, so that the next line reads the device's own language and not one set earlier.
    engine::Device::clearLanguageOverride();
    const engine::LanguageType device = engine::Device::getLanguage();
    // The language has to differ from the device's, or the run could not show that the option had
    // any effect.
    const engine::LanguageType other =
        device == engine::LanguageType::Chinese ? engine::LanguageType::English : engine::LanguageType::Chinese;
    options.frames = 1;
    options.lang = other == engine::LanguageType::Chinese ? "zh" : "en";
    ASSERT_EQ(HeadlessRuntime::run(app, options), 0);
    EXPECT_EQ(app.language, other);
    // An empty language means that none was given, so the device's own must come back.
    options.lang.clear();
    ASSERT_EQ(HeadlessRuntime::run(app, options), 0);
    EXPECT_EQ(app.language, device) << "the earlier run's --lang stayed";
}

TEST_F(HeadlessRun, SameSeedSameDraws) {
    // No steps are needed, because the number is drawn during launch.
    options.frames = 0;
    options.seed = 123;
    HeadlessRuntime::run(app, options);
    const int32_t first = app.firstDraw;
    CountingApp again;
    HeadlessRuntime::run(again, options);
    EXPECT_EQ(again.firstDraw, first);
}

TEST_F(HeadlessRun, AQuitRequestEndsTheRunWithItsCode) {
    options.frames = 100;
    app.quitAtStep = 10;
    app.quitCode = 3;
    EXPECT_EQ(HeadlessRuntime::run(app, options), 3);
    // The run ends with the step that asked, well short of the 100 requested.
    EXPECT_EQ(app.steps, 10);
    // The next run starts afresh.
    CountingApp next;
    options.frames = 2;
    // A quit request kept from the first run would end this one early or with code 3.
    EXPECT_EQ(HeadlessRuntime::run(next, options), 0);
    EXPECT_EQ(next.steps, 2);
}

TEST_F(HeadlessRun, FailedLaunchIsExitCodeOne) {
    options.frames = 5;
    app.launchResult = false;
    EXPECT_EQ(HeadlessRuntime::run(app, options), 1);
    // Five frames were requested and a scene was set, yet none may run after a failed launch.
    EXPECT_EQ(app.steps, 0);
}

TEST_F(HeadlessRun, UnreadableScriptStopsBeforeLaunch) {
    // The line has a valid frame number but no known event, so parsing fails. The missing file
    // below must give the same exit code.
    options.input = writeScript("10 jump\n");
    EXPECT_EQ(HeadlessRuntime::run(app, options), 2);
    EXPECT_EQ(app.launches, 0);
    options.input = (dir / "missing.txt").string();
    EXPECT_EQ(HeadlessRuntime::run(app, options), 2);
}
