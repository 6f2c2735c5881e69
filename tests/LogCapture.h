#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Log.h"

// Collects the log lines written while it lives, instead of standard error.
class LogCapture {
public:
    LogCapture() {
        engine::Log::setSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_lines.push_back(line);
        });
    }
    ~LogCapture() { engine::Log::setSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lines;
    }
    // Whether some line holds every one of `parts`.
    bool has(std::initializer_list<std::string> parts) const {
        for (const std::string& line : lines()) {
            bool all = true;
            for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    // How many lines hold `part`.
    size_t linesWith(const std::string& part) const {
        size_t n = 0;
        for (const std::string& line : lines()) n += line.find(part) != std::string::npos;
        return n;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
};
