#include "platform/web/WebQuery.h"

#include <array>

#include "platform/headless/CommandLine.h"

namespace platform {

namespace {

struct QueryName {
    std::string_view name;
    std::string_view flag;
    bool takesValue;
};

// The options that make sense on a page; the rest of the command line (files, screenshots,
// headless runs) has no meaning there.
constexpr std::array<QueryName, 11> kNames{{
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
    {"keep-running", "--keep-running", false},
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

// Why the command line would refuse this one option, or "" when it takes it. A replay names a
// file the page fetches; it is checked when it is read.
std::string refusal(const std::vector<std::string>& option) {
    if (option.front() == "--replay") return "";
    const CommandLine::Result parsed = CommandLine::parse(option);
    return parsed.outcome == CommandLine::Outcome::Run ? "" : parsed.message;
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
    if (query.size() > kMaxBytes) {
        result.refused.push_back("the address's options are longer than " + std::to_string(kMaxBytes) +
                                 " bytes: all of them are ignored");
        return result;
    }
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
        std::vector<std::string> option{std::string(known->flag)};
        if (known->takesValue)
            option.push_back(eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1)));
        if (const std::string why = refusal(option); !why.empty()) {
            result.refused.push_back("'" + name + "' is ignored: " + why);
            continue;
        }
        result.args.insert(result.args.end(), option.begin(), option.end());
    }
    return result;
}

} // namespace platform
