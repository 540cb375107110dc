// What one picture or sound file may cost: a file over a limit is refused before
// it is decoded, like a missing one, and the reason is kept for the game's
// "could not load" line. Each number lives here, with why it is what it is.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

// No picture of this game is larger than the 800 x 600 screen (back.png and
// frame.png fill it; sidelamp.png is 20 x 600).
constexpr int MAX_PICTURE_WIDTH = 800;
constexpr int MAX_PICTURE_HEIGHT = 600;

// The longest sound is the chance-time music, 41 s; two minutes at the highest
// MP3 rate (48 kHz) leaves room for longer music and decodes to 23 MB at most.
constexpr int64_t MAX_SOUND_FRAMES = int64_t{120} * 48000;

// "137 s of sound, over the 130 s limit" (the limit at the sound's rate); with
// `frames` -1, the length is not known, only too long.
inline std::string sound_refusal(int64_t frames, int rate) {
    const int64_t limit_s = MAX_SOUND_FRAMES / (rate > 0 ? rate : 48000);
    if (frames < 0 || rate <= 0) return "more than " + std::to_string(limit_s) + " s of sound";
    return std::to_string(frames / rate) + " s of sound, over the " + std::to_string(limit_s) + " s limit";
}

// The largest picture or sound file is 0.8 MB (the music at 160 kbit/s); 8 MB
// holds two minutes at 320 kbit/s, or an 800 x 600 PNG stored without
// compression, and is read before anything is decoded.
constexpr int64_t MAX_MEDIA_FILE_BYTES = int64_t{8} << 20;

// Keeps why a resource was refused, for the "could not load" line.
void note_refused(const std::string& path, const std::string& why);
// Why `path` was refused ("" when it was not), e.g. "over 800 x 600 pixels".
std::string refusal_of(const std::string& path);
// False (and noted) when the file at `path` is larger than MAX_MEDIA_FILE_BYTES.
bool media_file_size_allowed(const char* path);

}  // namespace kit
