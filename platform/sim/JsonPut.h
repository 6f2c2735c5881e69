#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::sim {

// A figure for a report, rounded to hundredths.
inline double hundredths(double value) { return std::round(value * 100.0) / 100.0; }

// One keyed value into a RapidJSON writer, the value's type choosing the call.
template <class Writer>
void put(Writer& w, const char* key, int value) {
    w.Key(key);
    w.Int(value);
}
template <class Writer>
void put(Writer& w, const char* key, int64_t value) {
    w.Key(key);
    w.Int64(value);
}
template <class Writer>
void put(Writer& w, const char* key, uint64_t value) {
    w.Key(key);
    w.Uint64(value);
}
template <class Writer>
void put(Writer& w, const char* key, double value) {
    w.Key(key);
    w.Double(value);
}
template <class Writer>
void put(Writer& w, const char* key, bool value) {
    w.Key(key);
    w.Bool(value);
}
template <class Writer>
void put(Writer& w, const char* key, const char* value) {
    w.Key(key);
    w.String(value);
}
template <class Writer>
void put(Writer& w, const char* key, const std::vector<int>& values) {
    w.Key(key);
    w.StartArray();
    for (int v : values) w.Int(v);
    w.EndArray();
}

} // namespace platform::sim
