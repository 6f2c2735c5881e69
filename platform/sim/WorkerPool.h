#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform::sim {

// Runs numbered jobs on worker processes forked from this one, handing each worker its next
// job as it finishes the last, so a slow job holds up one worker only. The game keeps one
// instance per process (the director, the global data), so a worker is a process, not a
// thread. Each job's answer is a line of text, kept by job number: the answers are the same
// whatever the number of workers. With one worker the jobs run here, in order.
class WorkerPool {
public:
    // Runs in a worker; the answer must hold no line break.
    using Work = std::function<std::string(int job)>;
    // In this process, after each answer.
    using Progress = std::function<void(int done, int total)>;

    // The answers of jobs 0..count-1; false with `error` when a worker could not be started
    // or ended without answering.
    static bool run(int workers, int count, const Work& work, const Progress& progress,
                    std::vector<std::string>& answers, std::string& error);
};

} // namespace platform::sim
