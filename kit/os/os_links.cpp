// What a path names once its symbolic links are followed: the same on every
// system, built from the calls of kit/os.h.
#include "kit/os.h"

namespace kit::os {

std::string final_target(const std::string& path) {
    std::string cur = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::string to;
        if (path_info(cur, false).kind != Kind::LINK || !link_target(cur, to) || to.empty()) return cur;
        cur = is_absolute(to) ? to : folder_of(cur) + "/" + to;
    }
    return cur;
}

}  // namespace kit::os
