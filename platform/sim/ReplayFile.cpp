#include "platform/sim/ReplayFile.h"

#include <sstream>

#include "engine/assets/FileUtils.h"
#include "platform/sim/ReplayReader.h"

namespace platform::sim {

namespace {

// Hours of recorded touches fit many times over; a larger file is refused before it is read.
constexpr size_t kMaxFileBytes = 256u << 20;

// Shortest text that reads back as the same float.
std::string number(float value) {
    // Nine significant digits are enough to tell any two floats apart.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// "line 12: why" from parse, as "path:12: why".
std::string located(const std::string& path, const std::string& error) {
    const std::string prefix = "line ";
    const size_t colon = error.find(": ");
    if (error.rfind(prefix, 0) != 0 || colon == std::string::npos) return path + ": " + error;
    return path + ":" + error.substr(prefix.size(), colon - prefix.size()) + error.substr(colon);
}

} // namespace

std::optional<ReplayFile> ReplayFile::parse(const std::string& text, std::string* error) {
    return ReplayReader().read(text, error);
}

std::optional<ReplayFile> ReplayFile::load(const std::string& path, std::string* error) {
    std::string text;
    std::string failure;
    if (!engine::FileUtils::readFile(path, kMaxFileBytes, text, failure)) {
        if (error) *error = "cannot read '" + path + "': " + failure;
        return std::nullopt;
    }
    std::string problem;
    auto replay = parse(text, &problem);
    if (!replay && error) *error = located(path, problem);
    return replay;
}

ReplayWriter::~ReplayWriter() {
    if (m_file) std::fclose(m_file);
}

// Closes an earlier recording first, and empties an existing file at `path`. After a failure the
// writer stays usable, but line() drops what it is given.
bool ReplayWriter::open(const std::string& path) {
    if (m_file) std::fclose(m_file);
    m_file = std::fopen(path.c_str(), "w");
    return m_file != nullptr;
}

void ReplayWriter::line(const std::string& text) {
    if (!m_file) return;
    // Every byte, a NUL in an option's value too, so the replay reads back as it was recorded.
    std::fwrite(text.data(), 1, text.size(), m_file);
    std::fputc('\n', m_file);
    std::fflush(m_file);
}

void ReplayWriter::header(const std::vector<std::string>& args, const std::string& rules, const std::string& store) {
    line(ReplayFile::kMagic);
    for (const std::string& arg : args) line("# arg " + arg);
    if (!rules.empty()) line("# rules " + rules);
    std::istringstream in(store);
    std::string storeLine;
    while (std::getline(in, storeLine)) line("# store " + storeLine);
}

void ReplayWriter::touch(uint64_t frame, const char* what, engine::Vec2 at) {
    line(std::to_string(frame) + " " + what + " " + number(at.x) + " " + number(at.y));
}

void ReplayWriter::key(uint64_t frame, int keyCode) { line(std::to_string(frame) + " key " + std::to_string(keyCode)); }

void ReplayWriter::digest(const BattleDigest& digest) {
    line("# digest " + std::to_string(digest.frame) + " " + digest.values());
}

// Comes last; parse refuses a recording without it.
void ReplayWriter::end(uint64_t frame) { line("# end " + std::to_string(frame)); }

} // namespace platform::sim
