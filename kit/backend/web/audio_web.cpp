// Sound in the page: Web Audio at the mixer's own rate (44.1 kHz) pulls the kit's
// mixer through a ScriptProcessor, as the SDL device pulls it on the desktop.
// Browsers let a page make sound only after the player did something, so the
// context is made on the first key press or tap; until then, playback moves on one
// frame's worth per frame, as without a sound card.
// Once nothing has played for REST_SECONDS the context is suspended, so that a
// quiet page costs no audio work (the bet screen has no music); the device still
// counts as open, and the next sound resumes it and waits, unmixed, until it runs.
#include <emscripten.h>

#include <cstdint>
#include <vector>

#include "kit/backend/sound_device.h"
#include "kit/sound.h"

namespace kit {

namespace {

constexpr int PROCESSOR_FRAMES = 2048;  // 46 ms: short enough for the reel stops
constexpr int REST_SECONDS = 2;

std::vector<int16_t> g_samples;

// The context is made in the key or touch handler itself (a gesture the browser
// counts: a tap counts as it ends, hence pointerup and touchend).
// clang-format off
EM_JS(void, js_audio_arm, (int rate, int frames, int rest_seconds), {
    if (Module.korvaneAudio) return;
    var a = Module.korvaneAudio = {context : null, node : null, quiet : 0, resting : false, waking : false};
    var gestures = [ 'keydown', 'pointerup', 'touchend' ];
    a.start = function() {
        gestures.forEach(function(name) { window.removeEventListener(name, a.start, true); });
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context || a.closed) return;
        try {
            a.context = new Context({sampleRate: rate});
        } catch (e) {
            return;  // silent, as the desktop without a sound card
        }
        a.node = a.context.createScriptProcessor(frames, 0, 2);
        a.node.onaudioprocess = function(e) {
            var n = e.outputBuffer.length;
            var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
            var p = Module._kit_web_mix(n) >> 1;
            for (var i = 0; i < n; i++) {
                left[i] = HEAP16[p + 2 * i] / 32768;
                right[i] = HEAP16[p + 2 * i + 1] / 32768;
            }
            a.quiet = Module._kit_web_quiet() ? a.quiet + n : 0;
            if (a.quiet >= rate * rest_seconds && !a.resting) {
                a.resting = true;
                a.context.suspend();
            }
        };
        a.node.connect(a.context.destination);
        a.context.resume();
    };
    a.gestures = gestures;
    gestures.forEach(function(name) { window.addEventListener(name, a.start, true); });
});
// clang-format on

// clang-format off
EM_JS(int, js_audio_running, (), {
    var a = Module.korvaneAudio;
    return a && a.context && a.context.state === 'running' ? 1 : 0;
});
// clang-format on

// Suspended because nothing played (or waking from it): playback waits for the context.
// clang-format off
EM_JS(int, js_audio_resting, (), {
    var a = Module.korvaneAudio;
    return a && a.resting ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, js_audio_wake, (), {
    var a = Module.korvaneAudio;
    if (!a || !a.resting || a.waking) return;
    a.waking = true;
    a.context.resume().then(function() {
        a.quiet = 0;
        a.resting = a.waking = false;
    });
});
// clang-format on

// clang-format off
EM_JS(void, js_audio_close, (), {
    var a = Module.korvaneAudio;
    if (!a) return;
    a.closed = true;
    a.gestures.forEach(function(name) { window.removeEventListener(name, a.start, true); });
    if (a.node) a.node.disconnect();
    if (a.context) a.context.close();
    Module.korvaneAudio = null;
});
// clang-format on

}  // namespace

bool start_sound_device() { return open_audio_device(); }

bool open_audio_device() {
    js_audio_arm(mixer_rate(), PROCESSOR_FRAMES, REST_SECONDS);
    return true;
}

void close_audio_device() { js_audio_close(); }

// Asked once a frame, which is when a sound that starts wakes a resting context.
bool audio_device_open() {
    if (js_audio_resting()) {
        if (any_sound_playing()) js_audio_wake();
        return true;
    }
    return js_audio_running() != 0;
}

}  // namespace kit

// The page's audio callback: `frames` stereo frames mixed, returned where they lie.
extern "C" EMSCRIPTEN_KEEPALIVE int16_t* kit_web_mix(int frames) {
    kit::g_samples.resize(size_t(frames) * 2);
    kit::mix(kit::g_samples.data(), frames);
    return kit::g_samples.data();
}

// Nothing plays: the page's context may rest.
extern "C" EMSCRIPTEN_KEEPALIVE int kit_web_quiet() { return kit::any_sound_playing() ? 0 : 1; }
