// libFuzzer target: any bytes as a demo. Reading the header and every record must
// never crash, hang or read outside the buffer, and must end in one of its answers.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/demo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korvane::DemoSummary s = korvane::summarise_demo(data, size);
    if (s.status == korvane::DemoReader::DAMAGED && s.error.empty()) std::abort();

    korvane::DemoReader reader;
    std::string error;
    if (!reader.open(data, size, error)) return 0;
    korvane::DemoRecord r;
    int64_t last = 0;
    while (reader.next(r, error) == korvane::DemoReader::RECORD) {
        if (r.frame < last) std::abort();  // frames never go back
        last = r.frame;
    }
    return 0;
}
