#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace platform::sim {

// What `tessaro sim --merge` was asked for.
struct MergeOptions {
    std::vector<std::string> shards;  // files written by --sweep --shard I/N
    std::string out = "sweep";
};

// `tessaro sim --merge --out PREFIX SHARD...`: the shards of one sweep, every one of them once,
// put together in job order and written as the sweep flown in one go writes them, byte for byte.
class SweepMerge {
public:
    enum class Outcome { Run, Help, Error };
    struct Result {
        Outcome outcome = Outcome::Run;
        MergeOptions options;
        std::string message;
    };

    // `args` after the word "sim", "--merge" among them.
    static Result parse(const std::vector<std::string>& args);
    static std::string usage(const std::string& program = "tessaro");

    explicit SweepMerge(MergeOptions options);
    // The process exit code.
    int run(std::FILE* out, std::FILE* err);

private:
    MergeOptions m_options;
};

} // namespace platform::sim
