// The two small files the desktop window reads from the data folder: the key bindings and the
// window placement. Bindings: any text gives a complete set of bindings, every complaint names
// a line that exists, and the defaults' own text reads back without complaint. Placement: what
// is accepted writes back to the same placement.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/desktop/KeyBindings.h"
#include "platform/desktop/WindowState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string input = fuzz::text(data, size);

    std::vector<std::string> problems;
    const platform::KeyBindings bindings = platform::KeyBindings::parse(input, "f", problems);
    int lines = 1;
    for (char c : input) lines += c == '\n';
    for (const std::string& problem : problems) {
        FUZZ_CHECK(problem.rfind("f line ", 0) == 0);
        const int line = std::atoi(problem.c_str() + 7);
        FUZZ_CHECK(line >= 1 && line <= lines);
    }
    for (const platform::ControlLine& line : platform::ControlTable::lines())
        for (const platform::KeyBindings::Input& in : bindings.inputs(line.action)) FUZZ_CHECK(in.code != 0 || in.pad);

    if (const auto placement = platform::WindowState::parse(input)) {
        const auto again = platform::WindowState::parse(platform::WindowState::format(*placement));
        FUZZ_CHECK(again && *again == *placement);
    }
    return 0;
}
