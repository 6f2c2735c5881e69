#include "platform/sim/OutputCheck.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::sim {

namespace {

namespace fs = std::filesystem;

// A file of our own made and removed again in `folder`.
bool takesNewFile(const fs::path& folder) {
    std::string pattern = (folder / ".tessaro-probe-XXXXXX").string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(pattern.c_str());
    return true;
}

std::optional<std::string> problemOf(const std::string& path) {
    std::error_code ec;
    const fs::path file(path);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return "cannot write '" + path + "': no folder '" + folder.string() + "'";
    if (fs::exists(fs::symlink_status(file, ec))) {
        if (!fs::is_regular_file(file, ec)) return "cannot write '" + path + "': it is not a file";
        std::FILE* probe = std::fopen(path.c_str(), "r+");  // opens without emptying it
        if (!probe) return "cannot write '" + path + "'";
        std::fclose(probe);
        return std::nullopt;
    }
    if (!takesNewFile(folder)) return "cannot write '" + path + "': the folder '" + folder.string() + "' takes no new file";
    return std::nullopt;
}

} // namespace

std::optional<std::string> OutputCheck::problem(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
        if (auto problem = problemOf(path)) return problem;
    return std::nullopt;
}

} // namespace platform::sim
