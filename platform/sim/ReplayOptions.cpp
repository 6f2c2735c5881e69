#include "platform/sim/ReplayOptions.h"

#include <algorithm>
#include <iterator>

#include "platform/headless/CommandLine.h"

namespace platform::sim {

namespace {

struct Carried {
    const char* name;
    bool playedBack;
};

// Every option a replay may carry, in one place.
constexpr Carried kCarried[] = {
    {"--level", true}, {"--plane", true}, {"--seed", true},   {"--lang", true},
    {"--today", true}, {"--no-ads", true}, {"--screen", true}, {"--headless", false},
};

const Carried* carried(const std::string& name) {
    const auto* found = std::find_if(std::begin(kCarried), std::end(kCarried),
                                     [&](const Carried& c) { return name == c.name; });
    return found == std::end(kCarried) ? nullptr : found;
}

// One option of a command line as the runtime's parser reads it: the name, and the word after
// it when it takes its value from there.
struct Word {
    std::string name;
    bool inlineValue = false;
    bool valueFollows = false;
};

Word wordAt(const std::vector<std::string>& args, size_t i) {
    Word word;
    const std::string& arg = args[i];
    const size_t eq = arg.find('=');
    word.inlineValue = arg.rfind("--", 0) == 0 && eq != std::string::npos;
    word.name = word.inlineValue ? arg.substr(0, eq) : arg;
    word.valueFollows = !word.inlineValue && CommandLine::takesValue(word.name).value_or(false);
    return word;
}

template <class Visit>
void eachWord(const std::vector<std::string>& args, Visit visit) {
    for (size_t i = 0; i < args.size(); ++i) {
        const Word word = wordAt(args, i);
        const size_t end = std::min(args.size(), i + (word.valueFollows ? 2 : 1));
        if (!visit(word, i, end)) return;
        i = end - 1;
    }
}

} // namespace

std::optional<ReplayOptions::Refusal> ReplayOptions::check(const std::vector<std::string>& args) {
    std::optional<Refusal> refusal;
    eachWord(args, [&](const Word& word, size_t at, size_t end) {
        if (!carried(word.name)) {
            refusal = Refusal{at, "'" + word.name + "' is not a game option a replay may carry"};
            return false;
        }
        const CommandLine::Result parsed =
            CommandLine::parse(std::vector<std::string>(args.begin() + long(at), args.begin() + long(end)));
        if (parsed.outcome != CommandLine::Outcome::Run) refusal = Refusal{end - 1, parsed.message};
        return !refusal;
    });
    return refusal;
}

std::vector<std::string> ReplayOptions::keep(const std::vector<std::string>& args) {
    std::vector<std::string> kept;
    eachWord(args, [&](const Word& word, size_t at, size_t end) {
        if (carried(word.name)) kept.insert(kept.end(), args.begin() + long(at), args.begin() + long(end));
        return true;
    });
    return kept;
}

std::vector<std::string> ReplayOptions::forPlayback(const std::vector<std::string>& args) {
    std::vector<std::string> played;
    eachWord(args, [&](const Word& word, size_t at, size_t end) {
        const Carried* option = carried(word.name);
        if (option && option->playedBack) played.insert(played.end(), args.begin() + long(at), args.begin() + long(end));
        return true;
    });
    return played;
}

} // namespace platform::sim
