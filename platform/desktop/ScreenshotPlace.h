#pragma once
#include <string>

namespace platform {

// Where F12 puts its pictures: the user's pictures folder (XDG_PICTURES_DIR from the
// environment, else from user-dirs.dirs) when it exists, else the game's data folder; never
// the folder the game was started from.
class ScreenshotPlace {
public:
    // The pictures folder named by `environment` (XDG_PICTURES_DIR) or the text of
    // user-dirs.dirs, with $HOME expanded; "" when neither names one, or it is the home folder
    // itself (which XDG reads as "none").
    static std::string picturesFolder(const char* environment, const std::string& userDirs, const std::string& home);
    // The folder for this user: the pictures folder if it exists, else `dataFolder`.
    static std::string folder(const std::string& dataFolder);
    // A file name in `folder` not taken yet: tessaro-<stamp>.png, then -2, -3 ...
    static std::string freeName(const std::string& folder, const std::string& stamp);
};

} // namespace platform
