#pragma once
#include <string>
#include <vector>

namespace artgen {

// Encodes mono samples in [-1, 1] as Ogg Vorbis (variable bit rate). The stream serial is
// fixed by the caller so the same samples always give the same bytes.
bool writeOggVorbis(const std::string& path, const std::vector<float>& samples, int sampleRate,
                    int serial, float quality = 0.3f);

} // namespace artgen
