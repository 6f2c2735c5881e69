#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/input/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/StepLoop.h"

using platform::InputScript;
using Kind = InputScript::Kind;

namespace {

// Notes every touch and key together with how many steps the layer had seen by then.
class RecordingLayer : public engine::Layer {
public:
    struct Seen {
        std::string what;
        int updates;
        engine::Vec2 at;
        bool operator==(const Seen&) const = default;
    };

    RecordingLayer() {
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
    }
    void update(float) override { ++updates; }
    bool onTouchBegan(engine::Touch* t, engine::Event*) override { return note("began", t->getLocation()); }
    void onTouchMoved(engine::Touch* t, engine::Event*) override { note("moved", t->getLocation()); }
    void onTouchEnded(engine::Touch* t, engine::Event*) override { note("ended", t->getLocation()); }
    void onKeyReleased(int code, engine::Event*) override { note("key" + std::to_string(code), {}); }

    int updates = 0;
    std::vector<Seen> seen;

private:
    bool note(std::string what, engine::Vec2 at) {
        seen.push_back({std::move(what), updates, at});
        return true;
    }
};

InputScript parsed(const std::string& text) {
    std::string error;
    auto script = InputScript::parse(text, &error);
    EXPECT_TRUE(script) << error;
    return script.value_or(InputScript{});
}

} // namespace

TEST(InputScript, ReadsEventsInFrameOrder) {
    const InputScript s = parsed(
        "# a drag and the back key\n"
        "\n"
        "200 key 6\n"
        "120 down 240 200\n"
        "130 move 250.5 210   # moving\n"
        "140 up\n"
        "140 up 1 2\n");
    const auto& e = s.events();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].frame, 120u);
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_EQ(*e[0].location, engine::Vec2(240, 200));
    EXPECT_EQ(*e[1].location, engine::Vec2(250.5f, 210));
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_FALSE(e[2].location);
    EXPECT_EQ(*e[3].location, engine::Vec2(1, 2));  // same frame: file order kept
    EXPECT_EQ(e[4].kind, Kind::Key);
    EXPECT_EQ(e[4].keyCode, 6);
    EXPECT_EQ(s.lastFrame(), 200u);
}

TEST(InputScript, RefusesBadLinesNamingTheLine) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"10 down 1 2\nten down 1 2\n", "line 2:"},
        {"-1 up\n", "line 1: a line starts with a frame number"},
        {"18446744073709551616 up\n", "line 1: the frame number '18446744073709551616' is too large"},
        {"5 tap 1 2\n", "unknown event 'tap'"},
        {"5 down 1\n", "down needs X Y"},
        {"5 move 1 y\n", "move needs X Y"},
        {"5 up 3\n", "up takes nothing or X Y"},
        {"5 key\n", "key needs a key code"},
        {"5 key 6 7\n", "unexpected text"},
        {"5 down 1 2 3\n", "unexpected text"},
        {"5 down inf 2\n", "down needs X Y"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(InputScript::parse(c.text, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(InputScript, LoadReportsMissingFile) {
    std::string error;
    EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(InputScript, LoadRefusesAFolderAndARunawayFileWithoutReadingThem) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("tessaro-script-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "a-folder");
    { std::ofstream huge(dir / "huge"); }
    std::filesystem::resize_file(dir / "huge", (uintmax_t{256} << 20) + 1);  // sparse: takes no room
    const struct {
        const char* name;
        const char* said;
    } cases[] = {{"a-folder", "a folder, not a file"}, {"huge", "too large"}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::load((dir / c.name).string(), &error)) << c.name;
        EXPECT_NE(error.find(c.said), std::string::npos) << c.name << ": " << error;
    }
    std::filesystem::remove_all(dir);
}

class InputScriptDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::shared().reset();
        auto scene = engine::Scene::create();
        layer = engine::makeRef<RecordingLayer>();
        scene->addChild(layer);
        engine::Director::shared().runWithScene(scene);
    }
    void TearDown() override { engine::Director::shared().reset(); }

    void run(const std::string& text, int steps) {
        platform::StepLoop loop(parsed(text), false, true);
        for (int i = 0; i < steps; ++i) loop.step();
    }

    engine::RefPtr<RecordingLayer> layer;
};

TEST_F(InputScriptDelivery, EventsOfFrameFArriveAfterFSteps) {
    run("0 down 10 20\n3 move 30 40\n3 up\n5 key 6\n", 8);
    using Seen = RecordingLayer::Seen;
    const std::vector<Seen> expected = {
        {"began", 0, {10, 20}}, {"moved", 3, {30, 40}}, {"ended", 3, {30, 40}}, {"key6", 5, {}}};
    EXPECT_EQ(layer->seen, expected);
    EXPECT_EQ(layer->updates, 8);
}

TEST_F(InputScriptDelivery, KeepsTouchesWellFormed) {
    // A move before any press is dropped; a second press ends the first where it was.
    run("1 move 5 5\n2 down 10 10\n4 down 50 60\n6 up 70 80\n7 up\n", 10);
    using Seen = RecordingLayer::Seen;
    const std::vector<Seen> expected = {
        {"began", 2, {10, 10}}, {"ended", 4, {10, 10}}, {"began", 4, {50, 60}}, {"ended", 6, {70, 80}}};
    EXPECT_EQ(layer->seen, expected);
}

TEST_F(InputScriptDelivery, EventsDueDuringAPauseArriveAtOnce) {
    // A runtime that skipped frames (window in the background) still delivers, in order.
    InputScript s = parsed("2 down 1 1\n3 up\n");
    platform::TouchFeed feed;
    s.deliverDue(10, engine::Director::shared().getEventDispatcher(), feed);
    ASSERT_EQ(layer->seen.size(), 2u);
    EXPECT_EQ(layer->seen[1].what, "ended");
    EXPECT_TRUE(s.finished());
}
