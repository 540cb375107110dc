#include "shell/save.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "present/lamps.h"
#include "present/sound.h"

namespace korvane {

namespace {

constexpr size_t BLOCK_BYTES = 256;

void put32(uint8_t* p, int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

int32_t get32(const uint8_t* p) {
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(p[i]) << (8 * i);
    return static_cast<int32_t>(u);
}

// The records as the file lays them out: little-endian, in field order.
void encode(const Game& g, uint8_t out[BLOCK_BYTES]) {
    const int32_t* stats = &g.stats_total.plays;
    const int32_t* play = &g.play.credit;
    for (int i = 0; i < 7; ++i) put32(out + 4 * i, stats[i]);
    for (int i = 0; i < TITLE_COUNT; ++i) put32(out + 28 + 4 * i, g.title_flags[i]);
    for (int i = 0; i < 22; ++i) put32(out + 168 + 4 * i, play[i]);
}

void decode(Game& g, const uint8_t in[BLOCK_BYTES]) {
    int32_t* stats = &g.stats_total.plays;
    int32_t* play = &g.play.credit;
    for (int i = 0; i < 7; ++i) stats[i] = get32(in + 4 * i);
    for (int i = 0; i < TITLE_COUNT; ++i) g.title_flags[i] = get32(in + 28 + 4 * i);
    for (int i = 0; i < 22; ++i) play[i] = get32(in + 168 + 4 * i);
}

// The settings line "%d,%d,%d,%d,%d": values are taken one by one as far as they
// parse, as a formatted read would.
void parse_settings(const std::string& text, int32_t* const fields[5]) {
    const char* p = text.c_str();
    for (int i = 0; i < 5; ++i) {
        if (i > 0) {
            if (*p != ',') return;
            ++p;
        }
        while (std::isspace(static_cast<unsigned char>(*p))) ++p;
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(p, &end, 10);
        if (end == p) return;
        *fields[i] = static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        p = end;
    }
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// Values that index tables are kept inside them; nothing from the file may reach
// past a table.
void clamp_ranges(Game& g) {
    PlayState& p = g.play;
    g.bgm_level = clamp(g.bgm_level, -1, 2);
    p.machine_setting = clamp(p.machine_setting, 0, 6);
    p.bet = clamp(p.bet, 0, 9);
    p.game_speed = clamp(p.game_speed, 0, 2);
    p.auto_play = clamp(p.auto_play, 0, 1);
    p.credit = std::max(p.credit, 0);
    p.pay_rest = std::max(p.pay_rest, 0);
    g.se_volume = clamp(g.se_volume, 0, 100);
    g.bgm_volume = clamp(g.bgm_volume, 0, 100);
    for (int32_t& f : g.title_flags) f = f != 0 ? 1 : 0;
}

// A short write (a full disk) sets no errno of its own; report it as one.
bool write_all(int fd, const void* data, size_t n) {
    errno = 0;
    ssize_t w = write(fd, data, n);
    if (w == static_cast<ssize_t>(n)) return true;
    if (w >= 0 || errno == 0) errno = ENOSPC;
    return false;
}

void restore_chance_time(Game& g) {
    if (g.bgm_level >= 0) load_chance_music(g);
    g.bgm_loaded_level = g.bgm_level;
    g.bgm_switch = 1;
    g.banner_mode = 6;
    set_lamp_colours_by_level(g, g.bgm_level);
}

}  // namespace

SaveFileBytes read_save_image(const char* path) {
    SaveFileBytes image;
    // "rb+": a file that cannot be written counts as absent.
    std::FILE* f = std::fopen(path, "rb+");
    if (!f) return image;
    image.present = true;
    char buf[256];
    size_t n;
    while (image.bytes.size() < BLOCK_BYTES + 4096 && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        image.bytes.insert(image.bytes.end(), buf, buf + n);
    std::fclose(f);
    return image;
}

void read_save(Game& g, const char* path) { read_save(g, read_save_image(path)); }

void read_save(Game& g, const SaveFileBytes& image) {
    if (image.present) {
        uint8_t block[BLOCK_BYTES];
        encode(g, block);  // bytes the file does not supply keep their values
        size_t got = std::min(image.bytes.size(), BLOCK_BYTES);
        if (got > 0) std::memcpy(block, image.bytes.data(), got);
        decode(g, block);
        std::string line;
        if (image.bytes.size() > BLOCK_BYTES)
            line.assign(image.bytes.begin() + BLOCK_BYTES, image.bytes.end());
        int32_t* const fields[5] = {&g.bgm_level, &g.se_volume, &g.bgm_volume, &g.lottery_number,
                                    &g.screenshot_count};
        parse_settings(line, fields);
        clamp_ranges(g);
    } else {
        g.se_volume = 100;
        g.bgm_volume = 100;
        g.play.game_speed = 1;
        g.lottery_number = 10000;
    }
    if (g.play.credit == 0) g.play.credit = 1000;
    g.play.auto_bet = 1;
    // A payout cut short by closing the window: the coins won are the player's.
    if (g.play.pay_rest > 0) {
        g.play.credit += g.play.pay_rest;
        g.play.pay_rest = 0;
        g.play.win = 0;
    }
    if (g.play.chance_time == 1)
        restore_chance_time(g);
    else
        g.bgm_level = -1;
}

bool save_game(const Game& g, const char* path) {
    uint8_t block[BLOCK_BYTES];
    encode(g, block);
    char line[128];
    int len = std::snprintf(line, sizeof line, "%d,%d,%d,%d,%d", g.bgm_level, g.se_volume, g.bgm_volume,
                            g.lottery_number, g.screenshot_count);

    // A save file the player made read-only is never replaced.
    if (access(path, F_OK) == 0 && access(path, W_OK) != 0) {
        std::fprintf(stderr, "korvane: cannot save: %s is read-only\n", path);
        return false;
    }
    // Write a temporary file beside it, flush it to disk, then rename it over the
    // old one, so an interrupted save leaves the old file whole.
    std::string tmp = std::string(path) + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool direct = fd < 0;  // no temporary file possible (a read-only folder): write in place
    if (direct) fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "korvane: cannot save %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bool ok = write_all(fd, block, BLOCK_BYTES) && write_all(fd, line, static_cast<size_t>(len)) && fsync(fd) == 0;
    int error = errno;
    ok = close(fd) == 0 && ok;
    if (ok && !direct) {
        ok = std::rename(tmp.c_str(), path) == 0;
        error = errno;
    }
    if (!ok) {
        std::fprintf(stderr, "korvane: cannot save %s: %s\n", path, std::strerror(error));
        if (!direct) std::remove(tmp.c_str());
    }
    return ok;
}

}  // namespace korvane
