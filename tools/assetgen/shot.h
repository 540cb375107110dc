// The game's BMP screenshot as a PNG, for the desktop's software centre.
#pragma once

#include <string>

namespace assetgen {

// False when the file is no 24-bit bottom-up BMP or the PNG cannot be written.
bool png_from_bmp(const std::string& bmp, const std::string& png);

}  // namespace assetgen
