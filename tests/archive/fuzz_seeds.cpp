// Writes the fuzzer's seed archives into a folder: every version, stored and
// packed, scrambled with the fuzzer's key and unscrambled, and hostile ones.
#include <cstdio>
#include <string>

#include "archive_fixture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: archive_fuzz_seeds DIR\n");
        return 2;
    }
    std::filesystem::create_directories(argv[1]);
    auto out = [&](const std::string& name, const Bytes& b) {
        write_file((std::filesystem::path(argv[1]) / name).string(), b);
    };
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
    // Hostile archives: entries sharing one block that unpacks to 8 MB, the same
    // entries claiming 268 MB (over the cap), and a stored entry claiming 1 GB.
    const Bytes bomb = zero_bomb_block(1000);
    const uint64_t bomb_size = 1 + uint64_t{8195} * 1000;
    const std::vector<std::pair<std::string, Bytes>> files{
        {"bet.mp3", {1}}, {"se", {2}}, {"title.png", {3}}, {"x.txt", bytes_of("nested")}};
    out("bomb_shared.pet", sharing_one_block(files, {"bet.mp3", "se", "title.png"}, bomb, bomb_size));
    out("bomb_over_cap.pet", sharing_one_block(files, {"bet.mp3", "se", "title.png"}, bomb, uint64_t{268} << 20));
    Bytes huge = sharing_one_block(files, {}, {}, 0);
    const size_t table = static_cast<size_t>(huge[16] | huge[17] << 8) + static_cast<size_t>(huge[24] | huge[25] << 8);
    huge[table + 64 * 3 + 48 + 3] = 0x40;  // title.png: 1 GB
    out("huge_stored.pet", huge);
    return 0;
}
