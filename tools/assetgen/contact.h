// The review sheet: every picture on one PNG, plus the game screen composed from
// them in the game's drawing order (at rest, spinning, and with the payout
// table and a menu window open).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

namespace assetgen {

struct PictureEntry {
    const char* name;
    int w, h;
    void (*draw)(Canvas&);
};
const std::vector<PictureEntry>& picture_catalogue();

using Pictures = std::vector<std::pair<std::string, std::unique_ptr<Canvas>>>;
bool write_contact_sheet(const Pictures& pictures, const std::string& path);

}  // namespace assetgen
