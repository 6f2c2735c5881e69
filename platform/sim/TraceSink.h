#pragma once
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace platform::sim {

// One event of a mission as a JSON object: its name, the run, the battle clock and the frame,
// then fields in the order they were added.
class TraceEvent {
public:
    TraceEvent(const char* name, int run, float clock, uint64_t frame);

    TraceEvent& add(const char* key, int value);
    TraceEvent& add(const char* key, double value);
    TraceEvent& add(const char* key, const std::string& value);
    TraceEvent& add(const char* key, const char* value) { return add(key, std::string(value)); }

    // The object on one line, no trailing newline.
    std::string toJson() const;

private:
    struct Field {
        std::string key;
        enum class Type { Int, Real, Text } type;
        long long integer = 0;
        double real = 0;
        std::string text;
    };
    std::string m_name;
    int m_run;
    double m_clock;
    uint64_t m_frame;
    std::vector<Field> m_fields;
};

// Where the events go: a file of JSON lines. A sink whose file could not be opened (ok() is
// false) takes every event silently.
class TraceSink {
public:
    explicit TraceSink(const std::string& path);
    ~TraceSink();
    TraceSink(const TraceSink&) = delete;
    TraceSink& operator=(const TraceSink&) = delete;

    bool ok() const { return m_file != nullptr; }
    void write(const TraceEvent& event);

private:
    std::FILE* m_file = nullptr;
};

} // namespace platform::sim
