#include "platform/sim/WorkerPool.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace platform::sim {

namespace {

struct Worker {
    pid_t pid = -1;
    int toWorker = -1;    // job numbers, one a line
    int fromWorker = -1;  // answers, one a line
    int job = -1;         // the job it is working on; -1 when idle
    std::string pending;  // answer bytes read so far
};

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string oneLine(std::string answer) {
    std::replace(answer.begin(), answer.end(), '\n', ' ');
    return answer;
}

// The worker's side: read a job number, answer it, until the pool closes the pipe.
[[noreturn]] void serve(int in, int out, const WorkerPool::Work& work) {
    std::FILE* jobs = ::fdopen(in, "r");
    int job = 0;
    while (jobs && std::fscanf(jobs, "%d", &job) == 1) {
        if (!writeAll(out, oneLine(work(job)) + "\n")) break;
    }
    ::_exit(0);
}

void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

class Pool {
public:
    Pool(const WorkerPool::Work& work, std::vector<std::string>& answers) : m_work(work), m_answers(answers) {}
    ~Pool() {
        for (Worker& w : m_workers) {
            closeFd(w.toWorker);
            closeFd(w.fromWorker);
            if (w.pid > 0) {
                if (w.job >= 0) ::kill(w.pid, SIGKILL);
                ::waitpid(w.pid, nullptr, 0);
            }
        }
    }

    bool start(int workers, std::string& error) {
        std::fflush(nullptr);  // nothing buffered here may be written twice by a child
        for (int i = 0; i < workers; ++i) {
            int jobs[2], answers[2];
            if (::pipe(jobs) != 0) return fail(error, "cannot make a pipe for a worker");
            if (::pipe(answers) != 0) {
                ::close(jobs[0]);
                ::close(jobs[1]);
                return fail(error, "cannot make a pipe for a worker");
            }
            const pid_t pid = ::fork();
            if (pid < 0) {
                for (int fd : {jobs[0], jobs[1], answers[0], answers[1]}) ::close(fd);
                return fail(error, "cannot start a worker process");
            }
            if (pid == 0) {
                // The earlier workers' pipes stay with the pool, or they would never see the end.
                for (Worker& w : m_workers) {
                    closeFd(w.toWorker);
                    closeFd(w.fromWorker);
                }
                ::close(jobs[1]);
                ::close(answers[0]);
                serve(jobs[0], answers[1], m_work);
            }
            ::close(jobs[0]);
            ::close(answers[1]);
            Worker w;
            w.pid = pid;
            w.toWorker = jobs[1];
            w.fromWorker = answers[0];
            m_workers.push_back(w);
        }
        return true;
    }

    bool runAll(int count, const WorkerPool::Progress& progress, std::string& error) {
        int next = 0, done = 0;
        for (Worker& w : m_workers) hand(w, next, count);
        while (done < count) {
            std::vector<pollfd> fds;
            std::vector<Worker*> owners;
            for (Worker& w : m_workers) {
                if (w.job < 0) continue;
                fds.push_back({w.fromWorker, POLLIN, 0});
                owners.push_back(&w);
            }
            if (fds.empty()) return fail(error, "no worker is left to run the remaining jobs");
            if (::poll(fds.data(), fds.size(), -1) < 0) {
                if (errno == EINTR) continue;
                return fail(error, "waiting for the workers failed");
            }
            for (size_t i = 0; i < fds.size(); ++i) {
                if (fds[i].revents == 0) continue;
                Worker& w = *owners[i];
                char buffer[4096];
                const ssize_t n = ::read(w.fromWorker, buffer, sizeof buffer);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0)
                    return fail(error, "a worker ended without answering job " + std::to_string(w.job));
                w.pending.append(buffer, static_cast<size_t>(n));
                const size_t end = w.pending.find('\n');
                if (end == std::string::npos) continue;
                m_answers[static_cast<size_t>(w.job)] = w.pending.substr(0, end);
                w.pending.clear();  // one job at a time: nothing follows the line
                ++done;
                if (progress) progress(done, count);
                hand(w, next, count);
            }
        }
        return true;
    }

private:
    // The worker's next job, or the end of its pipe when none is left.
    void hand(Worker& w, int& next, int count) {
        w.job = -1;
        if (next < count && writeAll(w.toWorker, std::to_string(next) + "\n")) {
            w.job = next++;
            return;
        }
        closeFd(w.toWorker);
    }

    static bool fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }

    const WorkerPool::Work& m_work;
    std::vector<std::string>& m_answers;
    std::vector<Worker> m_workers;
};

} // namespace

bool WorkerPool::run(int workers, int count, const Work& work, const Progress& progress,
                     std::vector<std::string>& answers, std::string& error) {
    answers.assign(static_cast<size_t>(std::max(count, 0)), std::string());
    if (workers <= 1 || count <= 1) {
        for (int job = 0; job < count; ++job) {
            answers[static_cast<size_t>(job)] = oneLine(work(job));
            if (progress) progress(job + 1, count);
        }
        return true;
    }
    // A worker that dies must not take the pool with it through a write to its pipe.
    struct sigaction ignore {}, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    bool ok = false;
    {
        Pool pool(work, answers);
        ok = pool.start(std::min(workers, count), error) && pool.runAll(count, progress, error);
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    return ok;
}

} // namespace platform::sim
