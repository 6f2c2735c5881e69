#include <gtest/gtest.h>

#include "engine/base/Fnv1a.h"

using engine::Fnv1a;

// The published FNV-1a 64 test vectors: stores and replays written before carry these values.
TEST(Fnv1a, MatchesThePublishedValues) {
    const struct {
        const char* text;
        uint64_t hash;
    } cases[] = {
        {"", 0xcbf29ce484222325ULL},
        {"a", 0xaf63dc4c8601ec8cULL},
        {"foobar", 0x85944171f73967e8ULL},
    };
    for (const auto& c : cases) EXPECT_EQ(Fnv1a::hash(c.text), c.hash) << '"' << c.text << '"';
}

TEST(Fnv1a, ReadsBytesAboveSevenBitsAsUnsigned) {
    // A signed char would fold 0xff into the hash as -1.
    EXPECT_EQ(Fnv1a::hash("\xff"), (0xcbf29ce484222325ULL ^ 0xffULL) * 0x100000001b3ULL);
}
