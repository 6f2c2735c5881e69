#pragma once
#include <optional>
#include <string>

namespace platform {

// Where the art pack and our documents are, found from the running program's own folder:
// - in a build folder CMake leaves a small file beside the program (kBuildPathsFile) naming the
//   build's art pack and the source tree's documents;
// - an installed program has no such file and reads <program folder>/<shareFromProgram()>
//   (assets/ and resources/ in share/tessaro).
// Nothing about the build folder is compiled into the program, so an installed copy works
// wherever it is installed and after the build folder is gone.
class DataPlaces {
public:
    static constexpr const char* kBuildPathsFile = "tessaro.paths";
    // The installed data folder relative to the program's: "../share/tessaro" unless the
    // build was configured with other install folders.
    static std::string shareFromProgram();

    struct Folders {
        std::string assets;
        std::string resources;
        bool operator==(const Folders&) const = default;
    };

    // For the program running now.
    static Folders find();
    // For a program in `programFolder`; "" when it is unknown (the current folder's assets/
    // and resources/ then).
    static Folders find(const std::string& programFolder);
    // The build paths file: lines "assets DIR" and "resources DIR"; null unless both are there.
    static std::optional<Folders> parseBuildPaths(const std::string& text);
    // The folder of the running program (from /proc/self/exe), or "".
    static std::string programFolder();
};

} // namespace platform
