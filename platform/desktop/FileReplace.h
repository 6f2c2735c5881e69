#pragma once
#include <string>
#include <string_view>

namespace platform {

// Writes a whole file so that a failed write leaves the old one as it was: the bytes go to a
// temporary file beside the target, every write checked, synced and closed, and only then is
// it renamed over the target. A link is written through, so the file it names changes, not
// the link.
class FileReplace {
public:
    // False with the reason in `why`; then the target (and no temporary file) is left.
    static bool write(const std::string& path, std::string_view bytes, std::string& why);

private:
    static bool writeAll(int fd, std::string_view bytes);
};

} // namespace platform
