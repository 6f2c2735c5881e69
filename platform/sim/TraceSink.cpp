#include "platform/sim/TraceSink.h"

#include <cmath>

#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"

namespace platform::sim {

namespace {
// Clocks and positions to the millisecond or thousandth of a point: enough to compare runs,
// short enough to read.
double rounded(double value) { return std::round(value * 1000.0) / 1000.0; }
} // namespace

TraceEvent::TraceEvent(const char* name, int run, float clock, uint64_t frame)
    : m_name(name), m_run(run), m_clock(rounded(clock)), m_frame(frame) {}

TraceEvent& TraceEvent::add(const char* key, int value) {
    m_fields.push_back({key, Field::Type::Int, value, 0, {}});
    return *this;
}

TraceEvent& TraceEvent::add(const char* key, double value) {
    m_fields.push_back({key, Field::Type::Real, 0, std::isfinite(value) ? rounded(value) : 0.0, {}});
    return *this;
}

TraceEvent& TraceEvent::add(const char* key, const std::string& value) {
    m_fields.push_back({key, Field::Type::Text, 0, 0, value});
    return *this;
}

std::string TraceEvent::toJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("event");
    writer.String(m_name.c_str());
    writer.Key("run");
    writer.Int(m_run);
    writer.Key("t");
    writer.Double(m_clock);
    writer.Key("frame");
    writer.Uint64(m_frame);
    for (const Field& field : m_fields) {
        writer.Key(field.key.c_str());
        switch (field.type) {
        case Field::Type::Int: writer.Int64(field.integer); break;
        case Field::Type::Real: writer.Double(field.real); break;
        case Field::Type::Text: writer.String(field.text.c_str(), static_cast<rapidjson::SizeType>(field.text.size())); break;
        }
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

TraceSink::TraceSink(const std::string& path) : m_file(std::fopen(path.c_str(), "w")) {}

TraceSink::~TraceSink() {
    if (m_file) std::fclose(m_file);
}

void TraceSink::write(const TraceEvent& event) {
    if (!m_file) return;
    const std::string line = event.toJson();
    std::fwrite(line.data(), 1, line.size(), m_file);
    std::fputc('\n', m_file);
}

} // namespace platform::sim
