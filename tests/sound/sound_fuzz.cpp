// libFuzzer target: any bytes given to the WAV reader and the MP3 decoder (decoded
// whole, then streamed with a seek as a loop would) must neither crash nor hang.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/sound/mp3.h"
#include "kit/sound/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::WavPcm wav;
    kit::parse_wav(data, size, wav);

    std::vector<int16_t> pcm;
    int rate = 0;
    kit::decode_mp3(data, size, pcm, rate);

    kit::Mp3Decoder dec;
    if (dec.open(data, size)) {
        int64_t length = dec.length();
        int16_t buf[2 * 1152];
        size_t got = dec.read(buf, 1152);
        if (dec.seek(length > 0 ? length / 2 : 0)) got += dec.read(buf, 1152);
        (void)got;
    }
    return 0;
}
