#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/base/FloatText.h"

namespace {

using Reader = std::from_chars_result (*)(const char*, const char*, float&);
using Writer = std::to_chars_result (*)(char*, char*, float);

struct Route {
    const char* name;
    Reader read;
    Writer write;
};

// The route this build takes and the C library's, which the web build takes.
const Route kRoutes[] = {
    {"readFloat/writeFloat", engine::readFloat, engine::writeFloat},
    {"strtof/snprintf", engine::readFloatWithStrtof, engine::writeFloatWithSnprintf},
};

constexpr float kUntouched = 42.0f;
constexpr float kInf = std::numeric_limits<float>::infinity();

struct ReadCase {
    std::string text;
    std::errc error;
    size_t used;
    float value;  // kUntouched where a refusal must leave the value alone
};

const ReadCase kReadCases[] = {
    {"1.5", std::errc(), 3, 1.5f},
    {"-0.25 rest", std::errc(), 5, -0.25f},
    {"2.5e-3,", std::errc(), 6, 0.0025f},
    {"1e3}", std::errc(), 3, 1000.0f},
    {"1e", std::errc(), 1, 1.0f},
    {"1e+", std::errc(), 1, 1.0f},
    {".5", std::errc(), 2, 0.5f},
    {"5.", std::errc(), 2, 5.0f},
    {"0x1p3", std::errc(), 1, 0.0f},
    {"inf", std::errc(), 3, kInf},
    {"-Infinity", std::errc(), 9, -kInf},
    {"340282346638528859811704183484516925440", std::errc(), 39, FLT_MAX},
    {std::string(100, '0') + "1.5", std::errc(), 103, 1.5f},
    {"1e39", std::errc::result_out_of_range, 4, kUntouched},
    {"1e-50", std::errc::result_out_of_range, 5, kUntouched},
    {"0." + std::string(200, '0') + "1", std::errc::result_out_of_range, 203, kUntouched},
    {"", std::errc::invalid_argument, 0, kUntouched},
    {"+1", std::errc::invalid_argument, 0, kUntouched},
    {" 1", std::errc::invalid_argument, 0, kUntouched},
    {"-", std::errc::invalid_argument, 0, kUntouched},
    {"-+1", std::errc::invalid_argument, 0, kUntouched},
    {"e5", std::errc::invalid_argument, 0, kUntouched},
    {"x", std::errc::invalid_argument, 0, kUntouched},
};

TEST(FloatText, ReadsLikeFromChars) {
    for (const Route& route : kRoutes) {
        for (const ReadCase& c : kReadCases) {
            float value = kUntouched;
            const char* first = c.text.data();
            const auto [end, ec] = route.read(first, first + c.text.size(), value);
            EXPECT_EQ(ec, c.error) << route.name << " '" << c.text << "'";
            EXPECT_EQ(size_t(end - first), c.used) << route.name << " '" << c.text << "'";
            EXPECT_EQ(value, c.value) << route.name << " '" << c.text << "'";
        }
        float value = kUntouched;
        const char nan[] = "nan";
        route.read(nan, nan + 3, value);
        EXPECT_TRUE(std::isnan(value)) << route.name;
    }
}

struct WriteCase {
    float value;
    const char* text;
};

TEST(FloatText, WritesTheShortestTextThatReadsBack) {
    const WriteCase cases[] = {
        {0.0f, "0"},       {-0.0f, "-0"},      {0.5f, "0.5"},   {0.1f, "0.1"},       {100.0f, "100"},
        {-2500.0f, "-2500"}, {1e10f, "1e+10"}, {1.5e-7f, "1.5e-07"}, {0.3f, "0.3"},   {kInf, "inf"},
        {-kInf, "-inf"},
    };
    for (const Route& route : kRoutes) {
        for (const WriteCase& c : cases) {
            char buffer[32];
            const auto [end, ec] = route.write(buffer, buffer + sizeof buffer, c.value);
            ASSERT_EQ(ec, std::errc()) << route.name << " " << c.text;
            EXPECT_EQ(std::string(buffer, end), c.text) << route.name;
        }
        char small[2];
        const auto [end, ec] = route.write(small, small + sizeof small, 0.125f);
        EXPECT_EQ(ec, std::errc::value_too_large) << route.name;
        EXPECT_EQ(end, small + sizeof small) << route.name;
    }
}

// Floats from every corner of the bit patterns, the smallest and largest included.
TEST(FloatText, SampledFloatsReadBackToTheirOwnBits) {
    uint32_t bits = 1;
    for (int i = 0; i < 20000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        float value = std::bit_cast<float>(bits);
        if (i == 0) value = std::numeric_limits<float>::denorm_min();
        if (i == 1) value = -FLT_MAX;
        if (!std::isfinite(value)) continue;
        for (const Route& route : kRoutes) {
            char buffer[32];
            const auto [end, ec] = route.write(buffer, buffer + sizeof buffer, value);
            ASSERT_EQ(ec, std::errc()) << route.name;
            ASSERT_LE(end - buffer, 16) << route.name;  // what the store file makes room for
            float back = 0;
            const auto read = route.read(buffer, end, back);
            ASSERT_EQ(read.ptr, end) << route.name << " " << std::string(buffer, end);
            ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value))
                << route.name << " " << std::string(buffer, end);
        }
    }
}

} // namespace
