#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/ReplayFile.h"

namespace platform::sim {

// Reads a replay (ReplayFile::parse) line by line; each header line goes to the reader its
// prefix names, and what only the whole file can tell is checked at the end. One reader reads
// one text.
class ReplayReader {
public:
    // Null, with `error` ("line 12: ..."), when the text is not a replay.
    std::optional<ReplayFile> read(const std::string& text, std::string* error);

private:
    using LineReader = std::optional<std::string> (ReplayReader::*)(const std::string& rest);
    struct HeaderLine {
        const char* prefix;
        LineReader read;
    };
    static const HeaderLine kHeaderLines[];

    std::optional<std::string> readLine(const std::string& line);
    std::optional<std::string> arg(const std::string& rest);
    std::optional<std::string> rules(const std::string& rest);
    std::optional<std::string> store(const std::string& rest);
    std::optional<std::string> digest(const std::string& rest);
    std::optional<std::string> end(const std::string& rest);
    std::optional<std::string> whole() const;
    std::optional<ReplayFile> fail(int line, const std::string& why, std::string* error) const;

    ReplayFile m_replay;
    std::vector<int> m_argLines;
    int m_line = 0;
    int m_endLine = 0;
};

} // namespace platform::sim
