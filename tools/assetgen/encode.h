// Writing sounds: MP3 through LAME (with the gapless tag) and 16-bit PCM WAV.
#pragma once

#include <string>

#include "synth.h"

namespace assetgen {

// Encodes at `rate` (no resampling) so a gapless decoder returns exactly the
// buffer's frame count. The buffer's samples are taken as they are (at `rate`).
bool write_mp3(const Buffer& b, const std::string& path, int rate = kRate, bool mono = false, int kbps = 128);
bool write_wav(const Buffer& b, const std::string& path, int rate = kRate, bool mono = false);

}  // namespace assetgen
