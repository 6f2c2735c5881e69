#pragma once
#include <string>

namespace platform {

// Checks the page's preloaded data against the list the build wrote beside it ("<size> <path>"
// per line, paths relative to `root`): a data file that did not download, or came damaged or
// from another build, shows as a missing list or a file of the wrong size. The list itself is
// the first thing checked: without it nothing else can be trusted.
class WebPackCheck {
public:
    static constexpr const char* kListName = "pack.list";

    // "" when every listed file is there with its size, else what is wrong, in a sentence.
    static std::string check(const std::string& root);
};

} // namespace platform
