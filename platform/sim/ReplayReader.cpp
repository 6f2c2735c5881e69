#include "platform/sim/ReplayReader.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <sstream>

#include "platform/headless/CommandLine.h"
#include "platform/headless/InputScript.h"
#include "platform/sim/ReplayOptions.h"
#include "platform/sim/RulesDigest.h"

namespace platform::sim {

namespace {

// How much of a refused line a message quotes.
constexpr size_t kQuotedBytes = 40;

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

std::string quoted(const std::string& text) {
    return "'" + (text.size() > kQuotedBytes ? text.substr(0, kQuotedBytes) + "..." : text) + "'";
}

enum class FrameRead { Read, Missing, TooLarge };

// A frame number starting `text`; `used` is how many characters it took.
FrameRead readFrame(const std::string& text, uint64_t& frame, size_t& used) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, frame);
    used = static_cast<size_t>(ptr - text.data());
    if (ec == std::errc::result_out_of_range) return FrameRead::TooLarge;
    return ec == std::errc() && used > 0 ? FrameRead::Read : FrameRead::Missing;
}

std::string tooLarge(const std::string& text, size_t used) {
    return "the frame number " + quoted(text.substr(0, used)) + " is past the largest a replay counts (" +
           std::to_string(std::numeric_limits<uint64_t>::max()) + ")";
}

} // namespace

const ReplayReader::HeaderLine ReplayReader::kHeaderLines[] = {
    {"# arg ", &ReplayReader::arg},       {"# rules ", &ReplayReader::rules}, {"# store ", &ReplayReader::store},
    {"# digest ", &ReplayReader::digest}, {"# end ", &ReplayReader::end},
};

std::optional<ReplayFile> ReplayReader::fail(int line, const std::string& why, std::string* error) const {
    if (error) *error = "line " + std::to_string(line) + ": " + why;
    return std::nullopt;
}

std::optional<ReplayFile> ReplayReader::read(const std::string& text, std::string* error) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ++m_line;
        // A line written on another system ends in CR LF; no value of ours ends in a CR.
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (auto why = readLine(line)) return fail(m_line, *why, error);
    }
    if (m_line == 0) return fail(1, "the file is empty", error);
    if (auto refusal = ReplayOptions::check(m_replay.args)) return fail(m_argLines[refusal->index], refusal->why, error);
    // The events are the input script's lines; its own reading says what is wrong with one.
    if (std::string why; !platform::InputScript::parse(text, &why)) {
        if (error) *error = why;
        return std::nullopt;
    }
    if (auto why = whole()) return fail(m_endLine ? m_endLine : m_line, *why, error);
    return std::move(m_replay);
}

std::optional<std::string> ReplayReader::readLine(const std::string& line) {
    if (line.size() > ReplayFile::kMaxLineBytes)
        return "a line of " + std::to_string(line.size()) + " characters is longer than any in a replay (at most " +
               std::to_string(ReplayFile::kMaxLineBytes) + ")";
    if (m_line == 1) {
        if (line == ReplayFile::kMagic) return std::nullopt;
        return std::string("not a tessaro replay (the first line must be '") + ReplayFile::kMagic + "')";
    }
    for (const HeaderLine& header : kHeaderLines)
        if (startsWith(line, header.prefix)) return (this->*header.read)(line.substr(std::strlen(header.prefix)));
    if (line.find('#') != std::string::npos) return quoted(line) + " is not a line a replay has";
    return std::nullopt;  // an event, read by the input script
}

std::optional<std::string> ReplayReader::arg(const std::string& rest) {
    m_replay.args.push_back(rest);
    m_argLines.push_back(m_line);
    return std::nullopt;
}

std::optional<std::string> ReplayReader::rules(const std::string& rest) {
    if (!m_replay.rules.empty()) return "the rules are named twice";
    if (!RulesDigest::isDigest(rest))
        return "'# rules' takes the " + std::to_string(RulesDigest::kDigits) + " hex digits of a ConfigData digest, not " +
               quoted(rest);
    m_replay.rules = rest;
    return std::nullopt;
}

std::optional<std::string> ReplayReader::store(const std::string& rest) {
    m_replay.store += rest + "\n";
    return std::nullopt;
}

std::optional<std::string> ReplayReader::digest(const std::string& rest) {
    uint64_t frame = 0;
    size_t used = 0;
    const FrameRead read = readFrame(rest, frame, used);
    if (read == FrameRead::TooLarge) return tooLarge(rest, used);
    if (read == FrameRead::Missing || used >= rest.size() || rest[used] != ' ')
        return std::string("a digest starts with its frame number");
    auto values = BattleDigest::parseValues(frame, rest.substr(used + 1));
    if (!values) return std::string("a digest reads 'rng=<16 hex digits> score=N hp=N objects=N'");
    if (!m_replay.digests.empty() && m_replay.digests.back().frame >= frame)
        return std::string("digests must come in frame order");
    m_replay.digests.push_back(*values);
    return std::nullopt;
}

std::optional<std::string> ReplayReader::end(const std::string& rest) {
    size_t used = 0;
    const FrameRead read = readFrame(rest, m_replay.endFrame, used);
    if (read == FrameRead::TooLarge) return tooLarge(rest, used);
    if (read == FrameRead::Missing || used != rest.size()) return std::string("'# end' takes a frame number");
    m_endLine = m_line;
    return std::nullopt;
}

// What only the whole file can tell.
std::optional<std::string> ReplayReader::whole() const {
    if (!m_endLine) return std::string("the replay has no '# end FRAME' line (was the recording cut short?)");
    if (!m_replay.digests.empty() && m_replay.digests.back().frame > m_replay.endFrame)
        return std::string("a digest lies after the end frame");
    if (m_replay.endFrame > static_cast<uint64_t>(CommandLine::kMaxFrames))
        return "the replay ends at frame " + std::to_string(m_replay.endFrame) + ", later than any session runs (" +
               std::to_string(CommandLine::kMaxFrames) + " frames)";
    return std::nullopt;
}


} // namespace platform::sim
