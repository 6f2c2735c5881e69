#include "platform/web/WebAudioBackend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/assets/FileUtils.h"

#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include "stb/stb_vorbis.h"

// The page side: one context, a gain for music and one for effects. The context starts
// suspended (browsers allow sound only after a gesture) and resumes on the first one.
EM_JS(void, tessaro_audio_open, (), {
    var AC = window.AudioContext || window.webkitAudioContext;
    if (!AC) { console.warn('tessaro: this browser has no Web Audio; playing silently'); return; }
    var a = Module.tessaroAudio = {ctx: new AC(), buffers: {}, music: null, effects: 0};
    a.musicGain = a.ctx.createGain();
    a.musicGain.connect(a.ctx.destination);
    a.effectGain = a.ctx.createGain();
    a.effectGain.connect(a.ctx.destination);
    var wake = function() {
        if (a.ctx.state !== 'running') a.ctx.resume();
    };
    ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(name) {
        window.addEventListener(name, wake, {capture: true});
    });
});

EM_JS(void, tessaro_audio_close, (), {
    var a = Module.tessaroAudio;
    if (a) { a.ctx.close(); Module.tessaroAudio = null; }
});

EM_JS(void, tessaro_audio_buffer, (int id, const int16_t* pcm, int frames, int channels, int rate), {
    var a = Module.tessaroAudio;
    if (!a) return;
    var buffer = a.ctx.createBuffer(channels, frames, rate);
    for (var c = 0; c < channels; ++c) {
        var out = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i) out[i] = HEAP16[(pcm >> 1) + i * channels + c] / 32768;
    }
    a.buffers[id] = buffer;
});

EM_JS(void, tessaro_audio_music_play, (int id, int loop), {
    var a = Module.tessaroAudio;
    if (!a) return;
    if (a.music) { a.music.source.onended = null; a.music.source.stop(); a.music = null; }
    var buffer = a.buffers[id];
    if (!buffer) return;
    a.music = {buffer: buffer, loop: !!loop, offset: 0, paused: false};
    Module.tessaroAudioStartMusic(a);
});

EM_JS(void, tessaro_audio_music_pause, (), {
    var a = Module.tessaroAudio;
    if (!a || !a.music || a.music.paused) return;
    var m = a.music;
    var played = a.ctx.currentTime - m.startedAt + m.offset;
    m.offset = m.loop ? played % m.buffer.duration : Math.min(played, m.buffer.duration);
    m.paused = true;
    m.source.onended = null;
    m.source.stop();
});

EM_JS(void, tessaro_audio_music_resume, (), {
    var a = Module.tessaroAudio;
    if (a && a.music && a.music.paused) Module.tessaroAudioStartMusic(a);
});

EM_JS(void, tessaro_audio_music_stop, (), {
    var a = Module.tessaroAudio;
    if (!a || !a.music) return;
    a.music.source.onended = null;
    if (!a.music.paused) a.music.source.stop();
    a.music = null;
});


EM_JS(void, tessaro_audio_effect, (int id, int loop, float pan, float gain), {
    var a = Module.tessaroAudio;
    if (!a || !a.buffers[id]) return;
    var source = a.ctx.createBufferSource();
    source.buffer = a.buffers[id];
    source.loop = !!loop;
    var level = a.ctx.createGain();
    level.gain.value = gain;
    var node = level;
    if (a.ctx.createStereoPanner) {
        var panner = a.ctx.createStereoPanner();
        panner.pan.value = pan;
        level.connect(panner);
        node = panner;
    }
    source.connect(level);
    node.connect(a.effectGain);
    a.effects++;
    source.onended = function() { a.effects--; };
    source.start();
});

EM_JS(void, tessaro_audio_volume, (int music, float volume), {
    var a = Module.tessaroAudio;
    if (a) (music ? a.musicGain : a.effectGain).gain.value = volume;
});

EM_JS(int, tessaro_audio_effects_playing, (), {
    var a = Module.tessaroAudio;
    return a ? a.effects : 0;
});

namespace platform {

namespace {

float clampVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void installMusicStarter() {
    EM_ASM({
        Module.tessaroAudioStartMusic = function(a) {
            var m = a.music;
            var source = a.ctx.createBufferSource();
            source.buffer = m.buffer;
            source.loop = m.loop;
            source.connect(a.musicGain);
            source.onended = function() { if (a.music === m) a.music = null; };
            m.source = source;
            m.paused = false;
            m.startedAt = a.ctx.currentTime;
            source.start(0, m.offset);
        };
    });
}

} // namespace

WebAudioBackend::WebAudioBackend() {
    tessaro_audio_open();
    installMusicStarter();
}

WebAudioBackend::~WebAudioBackend() { tessaro_audio_close(); }

int WebAudioBackend::buffer(const std::string& path) {
    auto it = m_buffers.find(path);
    if (it != m_buffers.end()) return it->second;
    int id = 0;
    const std::string file = engine::FileUtils::shared().fullPathForFilename(path);
    if (file.empty()) return 0;  // not fetched yet, perhaps: asked again later
    const std::vector<uint8_t> bytes = engine::FileUtils::readFileBytes(file);
    int channels = 0, rate = 0;
    short* pcm = nullptr;
    const int frames = bytes.empty() ? -1 : stb_vorbis_decode_memory(bytes.data(), int(bytes.size()), &channels, &rate, &pcm);
    if (frames > 0 && channels > 0 && rate > 0) {
        id = m_nextBuffer++;
        tessaro_audio_buffer(id, pcm, frames, channels, rate);
    }
    std::free(pcm);
    m_buffers[path] = id;
    return id;
}

void WebAudioBackend::preloadMusic(const std::string& path) { buffer(path); }

void WebAudioBackend::playMusic(const std::string& path, bool loop) {
    const int id = buffer(path);
    // A track without its file yet still replaces the one playing, as it would with the file.
    m_waiting.reset();
    if (id == 0 && engine::FileUtils::shared().fullPathForFilename(path).empty()) m_waiting = WaitingMusic{path, loop};
    tessaro_audio_music_play(id, loop);
}

void WebAudioBackend::pauseMusic() {
    if (m_waiting) m_waiting->paused = true;
    tessaro_audio_music_pause();
}

void WebAudioBackend::resumeMusic() {
    if (m_waiting) m_waiting->paused = false;
    tessaro_audio_music_resume();
}

void WebAudioBackend::stopMusic() {
    m_waiting.reset();
    tessaro_audio_music_stop();
}

void WebAudioBackend::filesArrived() {
    if (!m_waiting || engine::FileUtils::shared().fullPathForFilename(m_waiting->path).empty()) return;
    const WaitingMusic track = *m_waiting;
    m_waiting.reset();
    tessaro_audio_music_play(buffer(track.path), track.loop);
    if (track.paused) tessaro_audio_music_pause();
}

void WebAudioBackend::setMusicVolume(float volume) {
    tessaro_audio_volume(1, clampVolume(volume));
}

void WebAudioBackend::preloadEffect(const std::string& path) { buffer(path); }

unsigned WebAudioBackend::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan, float gain) {
    const int id = buffer(path);
    if (id == 0 || tessaro_audio_effects_playing() >= kMaxEffects) return 0;
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    tessaro_audio_effect(id, loop, p, std::isfinite(gain) ? std::max(gain, 0.0f) : 0.0f);
    return ++m_lastEffectId;
}

void WebAudioBackend::setEffectsVolume(float volume) {
    tessaro_audio_volume(0, clampVolume(volume));
}

} // namespace platform

// The page calls this after it wrote a pack that came after the start.
extern "C" EMSCRIPTEN_KEEPALIVE void tessaro_files_arrived() {
    if (auto* web = dynamic_cast<platform::WebAudioBackend*>(&engine::AudioEngine::shared().backend())) web->filesArrived();
}
