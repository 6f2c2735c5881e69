#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The page's URL query as the command line it mirrors: ?lang=en&level=1&plane=0&seed=3&noads
// becomes --lang en --level 1 --plane 0 --seed 3 --no-ads; ?frames=N holds the picture after N
// steps, as the screenshots of the command line do; ?replay=NAME plays a recorded session
// (the page fetches it from replays/NAME first). Values are percent-decoded ('+' is a
// space). Names the page does not know are left out and listed in `ignored`.
class WebQuery {
public:
    struct Result {
        std::vector<std::string> args;
        std::vector<std::string> ignored;
    };

    static Result toArgs(std::string_view query);
    static std::string percentDecode(std::string_view text);
};

} // namespace platform
