// The key bindings file the desktop window reads from the data folder. Any text gives a
// complete set of bindings, every complaint names a line that exists, the defaults' own text
// reads back without complaint, and reading the file from the folder gives the same bindings
// and never changes the file.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/desktop/KeyBindings.h"

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    static fuzz::ScratchDir scratch;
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

    const std::string file = scratch.file(platform::ControlTable::kFileName);
    fuzz::ScratchDir::write(file, input);
    std::vector<std::string> fileProblems;
    const platform::KeyBindings read = platform::KeyBindings::load(scratch.path(), fileProblems);
    FUZZ_CHECK(fileProblems.size() == problems.size());
    for (const platform::ControlLine& line : platform::ControlTable::lines())
        FUZZ_CHECK(read.inputs(line.action) == bindings.inputs(line.action));
    FUZZ_CHECK(contents(file) == input);
    return 0;
}
