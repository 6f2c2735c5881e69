/*
 * Checks that a filter standing in front of a renderer backend passes a draw list on when it
 * differs from the one before it or when a pass was forced. The tests feed it small lists from one
 * helper, then compare what the filter says about its latest submit with how many lists reached
 * the counting backend behind it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/DrawList.h"
#include "platform/desktop/UnchangedFrameFilter.h"

using platform::UnchangedFrameFilter;

namespace {

class CountingBackend : public engine::RendererBackend {
public:
    void submit(const engine::DrawList&) override { ++submitted; }
    int submitted = 0;
};

// The defaults make two plain calls build equal lists, so a case can change one argument and leave
// the rest alone.
engine::DrawList frame(float x = 10, const char* text = "100", engine::Color4B colour = {255, 255, 255, 255}) {
    engine::DrawList list;
    const engine::Vertex corners[4] = {{{x, 0}, {0, 1}, colour}, {{x + 8, 0}, {1, 1}, colour},
                                       {{x + 8, 8}, {1, 0}, colour}, {{x, 8}, {0, 0}, colour}};
    list.addQuad(nullptr, corners);
    engine::TextCommand label;
    label.text = text;
    label.fontName = "Arial";
    list.addText(label);
    return list;
}

} // namespace

TEST(UnchangedFrameFilter, PassesOnlyFramesThatDifferFromTheLastOne) {
    const struct {
        const char* name;
        std::function<engine::DrawList()> next;
        bool passes;
    } cases[] = {
        {"the same picture", [] { return frame(); }, false},
        {"a sprite moved", [] { return frame(11); }, true},
        {"a label changed", [] { return frame(10, "110"); }, true},
        {"a tint changed", [] { return frame(10, "100", {255, 0, 0, 255}); }, true},
        {"nothing drawn", [] { return engine::DrawList(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filter remembers its last frame, so each case needs its own pair.
        CountingBackend window;
        UnchangedFrameFilter filter(window);
        filter.submit(frame());
        EXPECT_TRUE(filter.passed()) << "the first frame always goes";
        filter.submit(c.next());
        EXPECT_EQ(filter.passed(), c.passes);
        EXPECT_EQ(window.submitted, c.passes ? 2 : 1);
    }
}

TEST(UnchangedFrameFilter, AForcedFrameGoesThroughOnce) {
    CountingBackend window;
    UnchangedFrameFilter filter(window);
    filter.submit(frame());
    filter.force();
    filter.submit(frame());
    EXPECT_TRUE(filter.passed());
    // The force was used up by the submit before, so this equal frame is held back: one first
    // frame plus one forced frame makes 2.
    filter.submit(frame());
    EXPECT_FALSE(filter.passed());
    EXPECT_EQ(window.submitted, 2);
}
