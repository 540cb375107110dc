// Writes the fuzzer's seed archives into a folder: every version, stored and
// packed, scrambled with the fuzzer's key and unscrambled.
#include <cstdio>
#include <string>

#include "archive_fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: archive_fuzz_seeds DIR\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    auto out = [&](const std::string& name, const Bytes& b) { write_file((std::filesystem::path(argv[1]) / name).string(), b); };
    Bytes text = bytes_of("the reels stop left to right; the reels stop left to right; PAYOUT PAYOUT");
    pet::Node tree = dir_node("", {file_node("title.png", text), file_node("\x95\x5C.png", {1, 2, 3}),
                                   dir_node("se", {file_node("coin.wav", Bytes(300, 0x80))}),
                                   dir_node("sub", {dir_node("deep", {file_node("x.txt", bytes_of("nested"))})})});
    out("v6_packed.pet", pack_v6(tree, "KORVANE"));
    out("v6_stored.pet", pack_v6(tree, "KORVANE", true));
    pet::WriteOptions plain;
    out("v6_plain.pet", pet::write_archive(tree, plain));
    for (int v = 0; v <= 5; ++v) out("v" + std::to_string(v) + ".pet", pack_old(v, tree, "KORVANE", v >= 2));
    out("block.bin", pet::pack_block(text));
    return 0;
}
