// The key transformation and the escape-byte unpacker, down to the byte.
#include <gtest/gtest.h>

#include <random>

#include "archive_fixture.h"
#include "kit/file/archive_key.h"
#include "kit/file/unpack.h"

namespace {

// A one-letter key feeds the same byte, 0x41, to all twelve positions, so the differences between
// the expected bytes come from the position alone. The bytes are written out because a changed
// transformation would leave existing archives unreadable.
TEST(ArchiveKey, EachPositionHasItsOwnTransformation) {
    kit::ArchiveKey a = {0xBE, 0x14, 0xCB, 0xEB, 0xDE, 0xF5, 0x6E, 0x94, 0x65, 0xFA, 0x8E, 0xEB};
    EXPECT_EQ(kit::derive_archive_key("A"), a);
    // No key string: the same transformations of 0xAA.
    kit::ArchiveKey none = {0x55, 0xAA, 0x20, 0x55, 0x09, 0xAA, 0x94, 0x7F, 0xDB, 0x55, 0xF3, 0x96};
    EXPECT_EQ(kit::derive_archive_key(""), none);
}

// "ABC" is read as ABCABCABCABC: positions 0, 3, 6 and 9 must equal those of the all-A key, and 1,
// 4, 7 and 10 those of the all-B key. A key of 16 letters must give the same result as its first
// 12.
TEST(ArchiveKey, ShortStringsRepeatAndLongOnesAreCut) {
    kit::ArchiveKey abc = kit::derive_archive_key("ABC");
    kit::ArchiveKey a = kit::derive_archive_key("AAAAAAAAAAAA");
    kit::ArchiveKey b = kit::derive_archive_key("BBBBBBBBBBBB");
    for (int i = 0; i < 12; ++i) EXPECT_EQ(abc[i], i % 3 == 0 ? a[i] : i % 3 == 1 ? b[i] : abc[i]) << i;
    EXPECT_EQ(kit::derive_archive_key("ABCDEFGHIJKLMNOP"), kit::derive_archive_key("ABCDEFGHIJKL"));
    EXPECT_EQ(kit::derive_archive_key("A"), a);
}

// Zero bytes come out as the key bytes themselves, which shows where the key starts. Position 14
// wraps round the 12-byte key to 14 - 12 = 2, so five bytes use k[2] to k[6].
TEST(ArchiveKey, DescrambleStartsAtTheKeyPosition) {
    kit::ArchiveKey k = kit::derive_archive_key("KORVANE");
    Bytes b(5, 0);
    kit::descramble(b.data(), b.size(), k, 14);
    EXPECT_EQ(b, (Bytes{k[2], k[3], k[4], k[5], k[6]}));
}

// Builds a block by hand, so that a test can also announce sizes the stream does not have:
// unpacked size and block size as little-endian 32-bit numbers, the escape byte, then the stream.
Bytes block(uint8_t escape, const Bytes& stream, uint32_t unpacked) {
    Bytes b(9, 0);
    // The block size counts its own 9-byte header: a stream of 2 bytes gives 11.
    uint32_t size = static_cast<uint32_t>(9 + stream.size());
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<uint8_t>(unpacked >> (8 * i));
        b[4 + i] = static_cast<uint8_t>(size >> (8 * i));
    }
    b[8] = escape;
    b.insert(b.end(), stream.begin(), stream.end());
    return b;
}

// The length of `expected` also goes into the header as the announced size, so a case cannot state
// one without the other.
struct UnpackCase {
    const char* what;
    Bytes stream;
    Bytes expected;
};

class UnpackExamples : public ::testing::TestWithParam<UnpackCase> {};

TEST_P(UnpackExamples, Unpacks) {
    const UnpackCase& c = GetParam();
    Bytes out;
    // The temporary block lives until the whole expression ends, so its data() stays valid during
    // the call.
    ASSERT_TRUE(kit::unpack_block(block(0x80, c.stream, static_cast<uint32_t>(c.expected.size())).data(),
                                  9 + c.stream.size(), out));
    EXPECT_EQ(out, c.expected);
}

Bytes abcd_times(int n) {
    Bytes b;
    for (int i = 0; i < n; ++i) b.insert(b.end(), {'A', 'B', 'C', 'D'});
    return b;
}

// After the escape comes a code d: its top five bits are the low length bits, bit 2 adds a
// long-length byte e, and the low two bits are the offset width less one. The length is (e << 5 |
// d >> 3) + 4 and the stored offset is the distance less one. For d = 0x05 and e = 2 that is 68
// bytes, which with the four literals makes 72, or ABCD 18 times. Codes above the escape are
// written one higher, which keeps the doubled escape free for the literal byte.
INSTANTIATE_TEST_SUITE_P(
    EscapeByte80, UnpackExamples,
    ::testing::Values(
        UnpackCase{"doubled escape is one escape byte", {0x80, 0x80}, {0x80}},
        UnpackCase{"code 0x00, offset 3: 4 bytes from 4 back", {'A', 'B', 'C', 'D', 0x80, 0x00, 0x03}, abcd_times(2)},
        // 0x81 is above the escape, so d = 0x80: 16 length bits, one offset byte.
        UnpackCase{"code 0x81 stands for d = 0x80", {'A', 'B', 'C', 'D', 0x80, 0x81, 0x03}, abcd_times(6)},
        UnpackCase{"distance 1 repeats the last byte", {'Z', 0x80, 0x00, 0x00}, Bytes(5, 'Z')},
        // d = 0x05: long length (e = 2 -> 64 + 4) and a two-byte offset 0x0003.
        UnpackCase{
            "long length and two-byte offset", {'A', 'B', 'C', 'D', 0x80, 0x05, 0x02, 0x03, 0x00}, abcd_times(18)},
        UnpackCase{"three-byte offset", {'A', 'B', 'C', 'D', 0x80, 0x02, 0x03, 0x00, 0x00}, abcd_times(2)}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// There is no expected output here, so the announced size is given on its own and may contradict
// the stream.
struct BadCase {
    const char* what;
    Bytes stream;
    uint32_t unpacked;
};

class MalformedStreams : public ::testing::TestWithParam<BadCase> {};

TEST_P(MalformedStreams, AreRefused) {
    const BadCase& c = GetParam();
    Bytes b = block(0x80, c.stream, c.unpacked);
    Bytes out;
    EXPECT_FALSE(kit::unpack_block(b.data(), b.size(), out)) << c.what;
}

// The broken references announce the size a sound one would give, 'A' plus a copy of 4 bytes being
// 5, so that a wrong total is not the obvious reason for refusal. In the first case the offset 3
// means 4 back, with one byte written so far.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedStreams,
                         ::testing::Values(BadCase{"reference before the start", {'A', 0x80, 0x00, 0x03}, 5},
                                           BadCase{"escape at the very end", {'A', 0x80}, 1},
                                           BadCase{"offset cut short", {'A', 'B', 0x80, 0x01, 0x00}, 6},
                                           BadCase{"offset width 4 does not exist", {'A', 0x80, 0x03, 0x00}, 5},
                                           BadCase{"long length byte missing", {'A', 0x80, 0x04}, 5},
                                           BadCase{"more output than announced", {'A', 'B', 'C'}, 2},
                                           BadCase{"less output than announced", {'A', 'B', 'C'}, 4},
                                           BadCase{"announced size beyond any expansion", {'A'}, 1u << 30}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Unpack, BlockSizeBeyondTheBufferIsRefused) {
    Bytes b = block(0x80, {'A', 'B'}, 2);
    Bytes out;
    // The header says 11 bytes but 10 are passed in, so trusting the header would read one byte
    // too many.
    EXPECT_FALSE(kit::unpack_block(b.data(), b.size() - 1, out));
    b[4] = 3;  // smaller than the header itself
    EXPECT_FALSE(kit::unpack_block(b.data(), b.size(), out));
}

Bytes round_trip(const Bytes& in) {
    Bytes packed = pet::pack_block(in);
    Bytes out;
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a failure the caller still compares what was unpacked.
    EXPECT_TRUE(kit::unpack_block(packed.data(), packed.size(), out));
    return out;
}

TEST(PackBlock, RoundTripsEveryKindOfInput) {
    // A fixed seed gives the same noise in each run, so a failure can be repeated.
    std::mt19937 rng(7);
    Bytes noise(100000);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    Bytes text;
    for (int i = 0; i < 3000; ++i) {
        std::string line = "line " + std::to_string(i % 97) + ": the reels stop left to right\n";
        text.insert(text.end(), line.begin(), line.end());
    }
    Bytes far = noise;  // the same noise again 100000 bytes later: three-byte offsets
    far.insert(far.end(), noise.begin(), noise.end());
    // The first 256 bytes are all different, so whichever escape the packer picks occurs there
    // with nothing earlier to copy it from, and has to be written doubled.
    Bytes every_byte;
    for (int r = 0; r < 40; ++r)
        for (int i = 0; i < 256; ++i) every_byte.push_back(static_cast<uint8_t>(i));
    // The short inputs matter too: the empty one has no stream to unpack, and three equal bytes
    // are below the shortest copy of 4.
    for (const Bytes& in : {Bytes{}, Bytes{1}, Bytes(20000, 0), noise, text, far, every_byte, Bytes(3, 7)})
        EXPECT_EQ(round_trip(in), in) << in.size();
}

TEST(PackBlock, ShrinksRepetitiveData) {
    Bytes zeros(100000, 0);
    // One literal and 13 references cover the 100000 zeros: 9 + 1 + 13 * 4 = 62 bytes, within the
    // limit of 100.
    EXPECT_LT(pet::pack_block(zeros).size(), 100u);  // runs of 8195 bytes cost 4 bytes each
    Bytes abc;
    // The run repeats every 7 bytes, so it packs well only if copies may overlap their own output,
    // at distance 7.
    for (int i = 0; i < 10000; ++i) abc.push_back(static_cast<uint8_t>("abcdefg"[i % 7]));
    EXPECT_LT(pet::pack_block(abc).size(), 100u);
}

}  // namespace
