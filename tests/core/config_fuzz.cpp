// libFuzzer target: any bytes as korvane.conf. Reading never crashes, keeps the
// window inside its limits, and the written-back text reads back as what it says.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    korvane::Config c = korvane::parse_config(text, problems);
    if (c.window_width < korvane::MIN_WINDOW_W || c.window_width > korvane::MAX_WINDOW_SIDE) std::abort();
    if (c.window_height < korvane::MIN_WINDOW_H || c.window_height > korvane::MAX_WINDOW_SIDE) std::abort();
    const std::string back = korvane::update_config_text(text, true, !c.fullscreen, 640, 480);
    std::vector<std::string> again;
    korvane::Config d = korvane::parse_config(back, again);
    if (d.fullscreen == c.fullscreen || d.window_width != 640 || d.window_height != 480) std::abort();
    return 0;
}
