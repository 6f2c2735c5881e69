// Replay files (platform::sim::ReplayFile): parsing, the order of the digests it keeps, and
// a round trip through the replay writer and the loader.
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/sim/ReplayFile.h"

namespace {

using platform::sim::ReplayFile;

void checkDigests(const ReplayFile& replay) {
    for (size_t i = 1; i < replay.digests.size(); ++i)
        FUZZ_CHECK(replay.digests[i - 1].frame < replay.digests[i].frame);
    if (!replay.digests.empty()) FUZZ_CHECK(replay.digests.back().frame <= replay.endFrame);
}

// What the writer puts down reads back as the same replay.
void checkRoundTrip(const ReplayFile& replay, const fuzz::ScratchDir& scratch) {
    const std::string path = scratch.file("round-trip.replay");
    {
        platform::sim::ReplayWriter writer;
        FUZZ_CHECK(writer.open(path));
        writer.header(replay.args, replay.rules, replay.store);
        for (const auto& digest : replay.digests) writer.digest(digest);
        writer.end(replay.endFrame);
    }
    std::string error;
    const auto again = ReplayFile::load(path, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->digests == replay.digests);
    FUZZ_CHECK(again->endFrame == replay.endFrame);
    FUZZ_CHECK(again->args == replay.args);
    FUZZ_CHECK(again->rules == replay.rules);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::ScratchDir scratch;
    std::string error;
    const auto replay = ReplayFile::parse(fuzz::text(data, size), &error);
    if (!replay) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    checkDigests(*replay);
    checkRoundTrip(*replay, scratch);
    return 0;
}
