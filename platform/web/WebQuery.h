#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The page's URL query as the command line it mirrors: ?lang=en&level=1&plane=0&seed=3&noads
// becomes --lang en --level 1 --plane 0 --seed 3 --no-ads; ?frames=N holds the picture after N
// steps, as the screenshots of the command line do; ?keep-running plays on without focus; ?replay=NAME plays a recorded session
// (the page fetches it from replays/NAME first). Values are percent-decoded ('+' is a
// space). Names the page does not know are left out and listed in `ignored`; so are values the
// command line refuses (?lang=fr), each with a line in `refused` that says why, and a query
// longer than kMaxBytes is ignored whole: the game starts as without them.
class WebQuery {
public:
    // Far above any address the game makes (a replay name, a date, a few numbers).
    static constexpr size_t kMaxBytes = 2048;

    struct Result {
        std::vector<std::string> args;
        std::vector<std::string> ignored;
        std::vector<std::string> refused;
    };

    static Result toArgs(std::string_view query);
    static std::string percentDecode(std::string_view text);
};

} // namespace platform
