// The page's URL query (platform::WebQuery): whatever the address, it gives only the page's
// own options, in whole flag-and-value pairs, never a file, folder or headless run of the
// command line; every pair it drops is listed, by name when the page does not know it and with
// a reason when the command line refuses its value; an address past the size cap is dropped
// whole; and percent escapes decode back to the bytes they encode, as names and as values.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/headless/CommandLine.h"
#include "platform/web/WebQuery.h"

namespace {

using platform::WebQuery;

struct PageOption {
    std::string_view name;
    std::string_view flag;
    bool takesValue;
};

// What a page address may ask for.
constexpr std::array<PageOption, 11> kPageOptions{{
    {"lang", "--lang", true},     {"level", "--level", true},   {"plane", "--plane", true},
    {"seed", "--seed", true},     {"today", "--today", true},   {"screen", "--screen", true},
    {"frames", "--frames", true}, {"replay", "--replay", true}, {"noads", "--no-ads", false},
    {"no-ads", "--no-ads", false}, {"keep-running", "--keep-running", false},
}};

const PageOption* byFlag(std::string_view flag) {
    for (const PageOption& option : kPageOptions)
        if (option.flag == flag) return &option;
    return nullptr;
}

// Every byte as an escape, upper- and lower-case hex in turn, so no byte keeps its meaning.
std::string escapeEvery(std::string_view bytes) {
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        const char* hex = i % 2 ? kLower : kUpper;
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

std::string_view withoutMark(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    return query;
}

size_t pairCount(std::string_view query) {
    query = withoutMark(query);
    size_t pairs = 0;
    size_t start = 0;
    for (size_t i = 0; i <= query.size(); ++i) {
        if (i < query.size() && query[i] != '&') continue;
        pairs += i > start;
        start = i + 1;
    }
    return pairs;
}

// Walks the arguments as flag [value] and checks each value reads back through its own name.
size_t checkPairs(const std::vector<std::string>& args) {
    size_t flags = 0;
    for (size_t i = 0; i < args.size(); ++i, ++flags) {
        const PageOption* option = byFlag(args[i]);
        FUZZ_CHECK(option != nullptr);
        if (!option->takesValue) continue;
        FUZZ_CHECK(i + 1 < args.size());
        const std::string& value = args[++i];
        const auto again = WebQuery::toArgs("?" + std::string(option->name) + "=" + escapeEvery(value));
        FUZZ_CHECK(again.args.size() == 2 && again.args[1] == value);
    }
    return flags;
}

void checkIgnored(const std::vector<std::string>& ignored) {
    for (const std::string& name : ignored) {
        const auto again = WebQuery::toArgs("?" + escapeEvery(name) + "=1");
        FUZZ_CHECK(again.args.empty() && again.ignored.size() == 1 && again.ignored[0] == name);
    }
}

// Whatever the page passes on, the command line makes nothing of it that reads or writes a
// file of the player's or leaves the page's way of running (playing on without focus is a
// page option of its own).
void checkOptions(const std::vector<std::string>& args) {
    const auto parsed = platform::CommandLine::parse(args);
    if (parsed.outcome != platform::CommandLine::Outcome::Run) return;
    const platform::Options& o = parsed.options;
    FUZZ_CHECK(o.dataDir.empty() && o.screenshot.empty() && o.input.empty() && o.assetsDir.empty());
    FUZZ_CHECK(!o.headless && !o.traceInput && !o.stats);
}

void checkEscapes(const std::string& input) {
    FUZZ_CHECK(WebQuery::percentDecode(input).size() <= input.size());
    FUZZ_CHECK(WebQuery::percentDecode(escapeEvery(input)) == input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string input = fuzz::text(data, size);
    const WebQuery::Result result = WebQuery::toArgs(input);
    if (withoutMark(input).size() > WebQuery::kMaxBytes) {
        FUZZ_CHECK(result.args.empty() && result.ignored.empty() && result.refused.size() == 1);
        checkEscapes(input);
        return 0;
    }
    FUZZ_CHECK(checkPairs(result.args) + result.ignored.size() + result.refused.size() == pairCount(input));
    checkIgnored(result.ignored);
    checkOptions(result.args);
    checkEscapes(input);
    return 0;
}
