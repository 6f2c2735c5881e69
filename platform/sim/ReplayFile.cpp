/*
 * Writes a battle recording as lines of text and reads its header, digests and end mark back.
 * ReplayWriter sends everything through line(), and the caller must keep the order parse checks:
 * header first, digests by rising frame, the end mark after them. parse collects the "# " lines it
 * knows and passes over others, touches and keys among them.
 */
#include "platform/sim/ReplayFile.h"

#include <charconv>
#include <sstream>

#include "engine/assets/FileUtils.h"

namespace platform::sim {

namespace {

// Hours of recorded touches fit many times over; a larger file is refused before it is read.
constexpr size_t kMaxFileBytes = 256u << 20;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// Takes digits only from the very start: a leading space, a sign or a number too big for 64 bits
// fails. `used` tells the caller where the number stopped, so it can check what follows.
bool parseFrame(const std::string& text, uint64_t& frame, size_t& used) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, frame);
    used = static_cast<size_t>(ptr - text.data());
    return ec == std::errc() && used > 0;
}

// Shortest text that reads back as the same float.
std::string number(float value) {
    // Nine significant digits are enough to tell any two floats apart.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

} // namespace

std::optional<ReplayFile> ReplayFile::parse(const std::string& text, std::string* error) {
    const auto fail = [error](int number, const std::string& why) -> std::optional<ReplayFile> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    ReplayFile replay;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    bool ended = false;
    while (std::getline(in, line)) {
        ++number;
        // Files with Windows line ends keep a '\r' after getline, which would spoil the comparison
        // with the first line and the end mark.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1) {
            if (line != kMagic) return fail(1, std::string("not a tessaro replay (the first line must be '") + kMagic + "')");
            continue;
        }
        if (startsWith(line, "# arg ")) {
            replay.args.push_back(line.substr(6));
        } else if (startsWith(line, "# store ")) {
            replay.store += line.substr(8) + "\n";
        } else if (startsWith(line, "# digest ")) {
            const std::string rest = line.substr(9);
            uint64_t frame = 0;
            size_t used = 0;
            // In "120 rng=..." the number uses 3 characters, so rest[3] must be the space and the
            // values start at 4.
            if (!parseFrame(rest, frame, used) || used >= rest.size() || rest[used] != ' ')
                return fail(number, "a digest starts with its frame number");
            auto digest = BattleDigest::parseValues(frame, rest.substr(used + 1));
            if (!digest) return fail(number, "a digest reads 'rng=<16 hex digits> score=N hp=N objects=N'");
            // An equal frame is refused too, so each frame has at most one digest.
            if (!replay.digests.empty() && replay.digests.back().frame >= frame)
                return fail(number, "digests must come in frame order");
            replay.digests.push_back(*digest);
        } else if (startsWith(line, "# end ")) {
            size_t used = 0;
            const std::string rest = line.substr(6);
            // The number must fill the rest of the line: "500x" uses 3 of 4 characters and fails.
            if (!parseFrame(rest, replay.endFrame, used) || used != rest.size()) return fail(number, "'# end' takes a frame number");
            ended = true;
        }
    }
    if (number == 0) return fail(1, "the file is empty");
    if (!ended) return fail(number, "the replay has no '# end FRAME' line (was the recording cut short?)");
    // Frames strictly rise, so checking the last digest covers them all.
    if (!replay.digests.empty() && replay.digests.back().frame > replay.endFrame)
        return fail(number, "a digest lies after the end frame");
    return replay;
}

// parse reports into a separate string so that the path can be put in front. `error` may be null
// and is written only on failure.
std::optional<ReplayFile> ReplayFile::load(const std::string& path, std::string* error) {
    std::string text;
    std::string failure;
    if (!engine::FileUtils::readFile(path, kMaxFileBytes, text, failure)) {
        if (error) *error = "cannot read '" + path + "': " + failure;
        return std::nullopt;
    }
    std::string problem;
    auto replay = parse(text, &problem);
    if (!replay && error) *error = path + ": " + problem;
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
    std::fputs(text.c_str(), m_file);
    std::fputc('\n', m_file);
    // Flushed line by line, so a run that dies still leaves what it had recorded.
    std::fflush(m_file);
}

void ReplayWriter::header(const std::vector<std::string>& args, const std::string& store) {
    line(ReplayFile::kMagic);
    for (const std::string& arg : args) line("# arg " + arg);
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
