/*
 * Holds the random generator to the exact sequence of the C library's 48-bit functions and checks
 * that equal seeds replay. It also checks how locale strings and an override decide the device
 * language.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Device.h"
#include "engine/base/Random.h"

using engine::Random;

TEST(Random, MatchesTheCLibraryGenerator) {
    for (long seed : {0L, 1L, 42L, 123456789L}) {
        srand48(seed);
        Random r(seed);
        // Both sides must advance in step, so the first difference ends the test.
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(r.next31(), lrand48()) << "seed " << seed;
    }
}

TEST(Random, UniformIsA31BitDrawTimes2ToMinus31) {
    // Two generators with one seed draw the same numbers, so b supplies the raw value behind each
    // of a's fractions. The divisor is 2 to the 31st, which keeps results below 1.
    Random a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        double u = a.uniformDouble();
        EXPECT_DOUBLE_EQ(u, b.next31() / 2147483648.0);
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

TEST(Random, SameSeedReplays) {
    Random a(99), b(5);
    b.setSeed(99);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.uniform(), b.uniform());
}

TEST(Device, LanguageFromLocale) {
    using engine::LanguageType;
    struct Case { const char* locale; LanguageType lang; };
    for (Case c : {Case{"zh_CN.UTF-8", LanguageType::Chinese}, Case{"zh_TW", LanguageType::Chinese},
                   Case{"en_US.UTF-8", LanguageType::English}, Case{"de_DE", LanguageType::Other},
                   Case{"C", LanguageType::Other}, Case{"", LanguageType::Other}}) {
        EXPECT_EQ(engine::Device::languageFromLocale(c.locale), c.lang) << c.locale;
    }
}

TEST(Device, OverrideWinsOverEnvironment) {
    engine::Device::setLanguageOverride(engine::LanguageType::Chinese);
    EXPECT_EQ(engine::Device::getLanguage(), engine::LanguageType::Chinese);
    // The override outlives this test, so it is cleared for later ones.
    engine::Device::clearLanguageOverride();
}
