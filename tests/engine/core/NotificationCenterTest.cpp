#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/NotificationCenter.h"

using engine::NotificationCenter;
using engine::Ref;

namespace {

struct Owner {
    int id;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    std::vector<std::string> heard;
    Owner a{1}, b{2}, c{3};

    NotificationCenter::Callback record(const std::string& what) {
        return [this, what](Ref*) { heard.push_back(what); };
    }
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameInOrderWithTheObject) {
    Ref* seen = nullptr;
    center.addObserver(&a, "boss", record("a"));
    center.addObserver(&b, "other", record("b"));
    center.addObserver(&c, "boss", [&](Ref* o) { heard.push_back("c"); seen = o; });
    struct Payload : Ref {} payload;
    center.postNotification("boss", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(seen, &payload);
    center.postNotification("nobody");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NotificationCenterTest, SecondRegistrationReplacesAndRemovalForgets) {
    center.addObserver(&a, "n", record("old"));
    center.addObserver(&a, "n", record("new"));
    center.addObserver(&a, "m", record("m"));
    center.addObserver(&b, "n", record("b"));
    EXPECT_EQ(center.observerCount(), 3u);
    center.postNotification("n");
    EXPECT_EQ(heard, (std::vector<std::string>{"new", "b"}));

    center.removeObserver(&b, "n");
    center.removeAllObservers(&a);
    EXPECT_EQ(center.observerCount(), 0u);
    center.postNotification("n");
    center.postNotification("m");
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(NotificationCenterTest, ChangesDuringAPostAreSafe) {
    // a removes itself, then destroys c's owner (removeAllObservers, as a dying node does) and
    // adds d; c must not be called afterwards in this post, d only from the next post.
    Owner d{4};
    center.addObserver(&a, "hit", [&](Ref*) {
        heard.push_back("a");
        center.removeObserver(&a, "hit");
        center.removeAllObservers(&c);
        center.addObserver(&d, "hit", record("d"));
        for (int i = 0; i < 50; ++i) center.addObserver(&heard + i + 1, "filler", record("x"));
    });
    center.addObserver(&b, "hit", record("b"));
    center.addObserver(&c, "hit", record("c"));
    center.postNotification("hit");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b"}));
    heard.clear();
    center.postNotification("hit");
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "d"}));
}

TEST_F(NotificationCenterTest, NestedPostsDeliverAndCleanUp) {
    center.addObserver(&a, "outer", [&](Ref*) {
        heard.push_back("outer");
        center.postNotification("inner");
        center.removeAllObservers(&b);
    });
    center.addObserver(&b, "inner", record("inner"));
    center.postNotification("outer");
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(center.observerCount(), 1u);
    center.postNotification("inner");
    EXPECT_EQ(heard.size(), 2u);
}

} // namespace
