// Opening the sound card for a windowed run (kit internal).
#pragma once

namespace kit {

// True when sound plays through a device; false leaves the game silent, its
// playback moving on one frame per frame.
bool start_sound_device();

}  // namespace kit
