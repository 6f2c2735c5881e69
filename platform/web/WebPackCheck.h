#pragma once
#include <string>

namespace platform {

// Checks the page's data against the lists the build wrote beside it ("<size> <path>" per line,
// paths relative to `root`): a pack that did not download, or came damaged or from another
// build, shows as a missing list or a file of the wrong size. The core's list is the first thing
// checked: without it nothing else can be trusted. The packs the page fetches later bring their
// own lists (pack-NAME.list), checked once they are in.
class WebPackCheck {
public:
    static constexpr const char* kListName = "pack.list";

    // "" when every file `list` names is there with its size, else what is wrong, in a sentence.
    static std::string check(const std::string& root, const std::string& list = kListName);
    // The core's list, then every other pack's list that is in `root`, in name order.
    static std::string checkAll(const std::string& root);
};

} // namespace platform
