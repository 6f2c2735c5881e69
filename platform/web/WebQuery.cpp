#include "platform/web/WebQuery.h"

#include <array>

namespace platform {

namespace {

struct QueryName {
    std::string_view name;
    std::string_view flag;
    bool takesValue;
};

// The options that make sense on a page; the rest of the command line (files, screenshots,
// headless runs) has no meaning there.
constexpr std::array<QueryName, 10> kNames{{
    {"lang", "--lang", true},
    {"level", "--level", true},
    {"plane", "--plane", true},
    {"seed", "--seed", true},
    {"today", "--today", true},
    {"screen", "--screen", true},
    {"frames", "--frames", true},
    {"replay", "--replay", true},
    {"noads", "--no-ads", false},
    {"no-ads", "--no-ads", false},
}};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const QueryName* find(std::string_view name) {
    for (const QueryName& entry : kNames)
        if (entry.name == name) return &entry;
    return nullptr;
}

} // namespace

std::string WebQuery::percentDecode(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

WebQuery::Result WebQuery::toArgs(std::string_view query) {
    Result result;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        const std::string name = percentDecode(pair.substr(0, eq));
        const QueryName* known = find(name);
        if (!known) {
            result.ignored.push_back(name);
            continue;
        }
        result.args.emplace_back(known->flag);
        if (known->takesValue)
            result.args.push_back(eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1)));
    }
    return result;
}

} // namespace platform
