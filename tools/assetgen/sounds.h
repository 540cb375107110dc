// The sound generators: effects, fanfares, the chance-time music and the test
// fixtures. Each returns false when a file could not be written.
#pragma once

#include <string>

namespace assetgen {

bool make_effects(const std::string& dir);
bool make_music(const std::string& dir);
bool make_fixtures(const std::string& dir);

// Loop starts of the music tracks in milliseconds, as the game sets them.
constexpr int kLoopStartMs[3] = {20540, 0, 25297};

}  // namespace assetgen
