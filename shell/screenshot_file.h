// The file a screenshot goes to: "korvane<N>.bmp" in the player's folder, N the
// saved count or, when a file of that name is already there (a fresh save beside
// older pictures), the next number free. The count itself goes up by one a press,
// as it always has: the saved state never depends on what is on the disk.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

std::string screenshot_file(int32_t count);

// Writes the screenshot of the screen; a failure is told to the player, once a run.
void write_screenshot(int32_t count);

}  // namespace korvane
