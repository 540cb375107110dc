// The window, the keyboard and presenting: an SDL2 backend, and a headless one that
// opens nothing (keys from a script, audio advanced a frame per frame).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kit {

struct PlatformConfig {
    bool headless = false;
    bool paced = false;          // headless only: sleep like a windowed run
    bool unpaced = false;        // never sleep, windowed too (timing a replay)
    std::string caption = "KORVANE";
    std::string audio_out;       // headless: write the mixed sound here as a WAV
};

enum InitResult { INIT_OK = 0, INIT_FAILED = -1, INIT_NO_DISPLAY = -2 };

int init(const PlatformConfig& config);
bool headless();
// 0 normally; non-zero once the window was closed or the run is to end.
int process_messages();
// Fills 256 bytes: 1 when the key is down.
void read_keyboard(uint8_t keys[256]);
// Headless: where the keys come from (a script); called once per read.
void set_key_source(std::function<void(uint8_t keys[256])> source);
void present();
// Frame pacing: sleeps so that the frame lasts 16 ms from frame_start (never more
// than 16 ms); the headless backend does not sleep unless paced.
void wait_frame(uint32_t frame_start);
void shutdown();

}  // namespace kit
