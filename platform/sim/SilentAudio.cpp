#include "platform/sim/SilentAudio.h"

namespace platform::sim {

void SilentAudio::preloadMusic(const std::string&) {}
void SilentAudio::playMusic(const std::string&, bool) {}
void SilentAudio::pauseMusic() {}
void SilentAudio::resumeMusic() {}
void SilentAudio::stopMusic() {}
void SilentAudio::setMusicVolume(float) {}
void SilentAudio::preloadEffect(const std::string&) {}
unsigned SilentAudio::playEffect(const std::string&, bool, float, float, float) { return 0; }
void SilentAudio::setEffectsVolume(float) {}

} // namespace platform::sim
