/*
 * Picks a file name for a screenshot by probing upwards from the saved count, writes the whole
 * screen there and reports a failure.
 */
#include "shell/screenshot_file.h"

#include "kit/draw.h"
#include "kit/os.h"
#include "shell/paths.h"
#include "shell/player_message.h"

namespace korvane {

namespace {

constexpr int32_t NUMBERS_TRIED = 10000;  // a folder of ten thousand pictures still finds its next

std::string file_of(int64_t n) { return player_file("korvane" + std::to_string(n) + ".bmp"); }

bool g_failure_told = false;

}  // namespace

std::string screenshot_file(int32_t count) {
    // Counted in 64 bits so that a count near the int limit cannot overflow: from 2147483647 a
    // single name is tried.
    for (int64_t n = count; n < int64_t{count} + NUMBERS_TRIED && n <= INT32_MAX; ++n)
        if (kit::os::path_info(file_of(n), false).kind == kit::os::Kind::MISSING) return file_of(n);
    return file_of(count);  // all taken: the saved number, as before
}

void write_screenshot(int32_t count) {
    const std::string file = screenshot_file(count);
    // After the first report, later screenshots are still attempted but fail silently.
    if (kit::save_screenshot(file.c_str(), 0, 0, kit::SCREEN_W, kit::SCREEN_H) == 0 || g_failure_told) return;
    g_failure_told = true;
    const std::string why = kit::os::last_error().text;
    tell_player("スクリーンショット " + file + " を保存できませんでした（" + why + "）。",
                "cannot save the screenshot " + file + " (" + why + ")");
}

}  // namespace korvane
