#include "shell/save.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "kit/os.h"
#include "rules/bet.h"
#include "rules/lottery.h"
#include "shell/play_ranges.h"
#include "shell/player_message.h"
#include "shell/save_file.h"
#include "shell/saved_fields.h"

namespace korvane {

namespace {

constexpr size_t BLOCK_BYTES = SAVE_RECORD_BYTES;
constexpr size_t READ_LIMIT = BLOCK_BYTES + 4096;
constexpr int SETTINGS = 5;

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
void encode(const SavedState& s, uint8_t out[BLOCK_BYTES]) {
    for (const SavedField& f : saved_fields())
        if (f.offset >= 0) put32(out + f.offset, saved_value(s, f));
}

void decode(SavedState& s, const uint8_t in[BLOCK_BYTES]) {
    for (const SavedField& f : saved_fields())
        if (f.offset >= 0) set_saved_value(s, f, get32(in + f.offset));
}

// The settings line's fields, in their order.
std::vector<const SavedField*> settings_fields() {
    std::vector<const SavedField*> v;
    for (const SavedField& f : saved_fields())
        if (f.part == SavedPart::SETTINGS_LINE) v.push_back(&f);
    return v;
}

// The settings line "%d,%d,%d,%d,%d": values are taken one by one as far as they
// parse, as a formatted read would. Returns how many were.
int parse_settings(const std::string& text, int32_t values[SETTINGS]) {
    const char* p = text.c_str();
    for (int i = 0; i < SETTINGS; ++i) {
        if (i > 0) {
            if (*p != ',') return i;
            ++p;
        }
        while (std::isspace(static_cast<unsigned char>(*p))) ++p;
        errno = 0;
        char* end = nullptr;
        long long v = std::strtoll(p, &end, 10);
        if (end == p) return i;
        values[i] = static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
        p = end;
    }
    return SETTINGS;
}

// The field that holds byte `offset` of the records.
std::string field_at(size_t offset) {
    for (const SavedField& f : saved_fields())
        if (f.offset >= 0 && offset < static_cast<size_t>(f.offset) + 4) return f.name;
    return "?";
}

// A short file keeps the program-start values (0) for what it lacks, as it always
// has; the player is told which, since 0 mutes the sound and spins fastest. A
// field cut inside takes the bytes it has: `game_speed` is the value it loaded.
void report_short_file(const char* path, size_t bytes, int settings, int32_t game_speed) {
    if (bytes >= BLOCK_BYTES && settings == SETTINGS) return;
    std::string first = bytes < BLOCK_BYTES ? field_at(bytes) : settings_fields()[settings]->name;
    if (bytes < BLOCK_BYTES && bytes % 4 != 0) first += " (only " + std::to_string(bytes % 4) + " of its 4 bytes)";
    const bool no_effects = bytes < BLOCK_BYTES || settings < 2;
    const bool no_music = bytes < BLOCK_BYTES || settings < 3;
    const bool fastest = bytes < static_cast<size_t>(save_offset("game_speed")) + 4 && game_speed == 0;
    std::string effect = no_effects ? "the sound is muted" : no_music ? "the music is muted" : "";
    if (fastest) effect += std::string(effect.empty() ? "" : " and ") + "the reels spin at the fastest speed";
    std::fprintf(stderr,
                 "korvane: the save file '%s' is short (%zu bytes): the fields from %s on were not in it and "
                 "start at 0%s%s\n",
                 path, bytes, first.c_str(), effect.empty() ? "" : ", so ", effect.c_str());
}

int32_t clamp(int32_t v, int32_t lo, int32_t hi) { return std::clamp(v, lo, hi); }

// A mode comes out of the file as the int it was stored as, and is kept to its values.
template <typename Mode>
Mode clamp_mode(Mode v, Mode lo, Mode hi) {
    return static_cast<Mode>(clamp(v, lo, hi));
}

// Values that index tables are kept inside them, and values that no game can
// produce and that would wedge a session are brought back into range.
void mend_values(Game& g) {
    PlayState& p = g.play;
    g.bgm_level = clamp_mode(g.bgm_level, MUSIC_NONE, MUSIC_LEVEL_HIGH);
    p.machine_setting = setting_in_table(p.machine_setting);
    p.bet = clamp(p.bet, 0, MAX_BET);
    p.game_speed = clamp_mode(p.game_speed, SPEED_FAST, SPEED_SLOW);
    p.auto_play = clamp_mode(p.auto_play, AUTO_PLAY_OFF, AUTO_PLAY_ON);
    p.credit = std::max(p.credit, 0);
    g.se_volume = clamp(g.se_volume, 0, 100);
    g.bgm_volume = clamp(g.bgm_volume, 0, 100);
    for (int32_t& f : g.title_flags) f = f != 0 ? 1 : 0;
    // No payout owes more than the largest win.
    p.pay_rest = clamp(p.pay_rest, 0, MAX_WIN);
}

void load_file(Game& g, const std::vector<uint8_t>& bytes, const char* path) {
    uint8_t block[BLOCK_BYTES];
    encode(g, block);  // bytes the file does not supply keep their values
    size_t n = std::min(bytes.size(), BLOCK_BYTES);
    if (n > 0) std::memcpy(block, bytes.data(), n);
    decode(g, block);
    std::string line(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.end());
    int32_t values[SETTINGS];
    const std::vector<const SavedField*> line_fields = settings_fields();
    for (int i = 0; i < SETTINGS; ++i) values[i] = saved_value(g, *line_fields[i]);
    int settings = parse_settings(line, values);
    for (int i = 0; i < SETTINGS; ++i) set_saved_value(g, *line_fields[i], values[i]);
    report_short_file(path, bytes.size(), settings, g.play.game_speed);
    mend_values(g);
    keep_play_in_reach(g);
}

// Permissions are the player's to change; anything else (a folder or a device in
// its place, a path through a file, a name too long) is in the way.
const char* how_to_fix(SaveBlocked blocked) {
    return blocked == SAVE_READ_ONLY ? "make it writable (chmod u+w) to play on from it"
           : blocked == SAVE_DENIED  ? "make it a readable, writable file (chmod u+rw) to play on from it, or "
                                       "move it away to start afresh"
                                     : "move what stands at that path away, or start the game in another folder";
}

}  // namespace

namespace {

void first_run_defaults(Game& g) {
    g.se_volume = 100;
    g.bgm_volume = 100;
    g.play.game_speed = SPEED_MIDDLE;
    g.lottery_number = 10000;
}

// What every start does after the file's values (or the first-run defaults) are in.
void finish_loading(Game& g) {
    if (g.play.credit == 0) g.play.credit = 1000;
    g.play.auto_bet = 1;
    // What a save owes the player is in pay_rest (a payout cut short by an older
    // version of the game); a win with nothing owed has been counted already, and a
    // LOSS that kept it would pay it again.
    g.play.credit = saturating_add(g.play.credit, g.play.pay_rest);
    g.play.pay_rest = 0;
    g.play.win = 0;
    if (g.play.chance_time != 1) g.bgm_level = MUSIC_NONE;  // chance time keeps its music level
}

}  // namespace

void read_save(Game& g, const char* path) {
    SaveFileRead file = read_save_file(path, READ_LIMIT);
    g.save_blocked = SAVE_FREE;
    if (file.state == SaveFileState::READABLE) {
        load_file(g, file.bytes, path);
    } else {
        // Missing, read-only or unreadable: a first run. A file that is there is
        // the player's, and this run will not replace it.
        if (file.state != SaveFileState::ABSENT) {
            g.save_blocked = file.state == SaveFileState::READ_ONLY ? SAVE_READ_ONLY
                             : file.denied                          ? SAVE_DENIED
                                                                    : SAVE_UNREADABLE;
            tell_player("保存ファイル '" + kit::os::shown_path(path) + "' を" +
                            (g.save_blocked == SAVE_READ_ONLY ? "使いません" : "読めません") + "（" + file.problem +
                            "）。新しいゲームとして始め、このファイルは書き換えません。",
                        std::string(g.save_blocked == SAVE_READ_ONLY ? "not using" : "cannot read") +
                            " the save file '" + kit::os::shown_path(path) + "': " + file.problem +
                            ". This run starts as a first run and will not replace it; " + how_to_fix(g.save_blocked) +
                            ".");
        }
        first_run_defaults(g);
    }
    finish_loading(g);
}

SaveFileBytes read_save_image(const char* path) {
    SaveFileRead file = read_save_file(path, READ_LIMIT);
    SaveFileBytes image;
    // What read_save loads: only a readable file; anything else is a first run.
    image.present = file.state == SaveFileState::READABLE;
    if (image.present) image.bytes = std::move(file.bytes);
    return image;
}

void read_save(Game& g, const SaveFileBytes& image, const char* name) {
    g.save_blocked = SAVE_FREE;
    if (image.present)
        load_file(g, image.bytes, name);
    else
        first_run_defaults(g);
    finish_loading(g);
}

bool save_refused(const Game& g, const char* path) {
    if (g.save_blocked == SAVE_FREE) return false;
    tell_player("このゲームの進み具合は保存されませんでした。保存ファイル '" + kit::os::shown_path(path) +
                    "' は起動時に" + (g.save_blocked == SAVE_READ_ONLY ? "読み取り専用" : "読めません") +
                    "でしたので、そのままです。",
                "this run's progress was not saved: the save file '" + kit::os::shown_path(path) + "' " +
                    (g.save_blocked == SAVE_READ_ONLY ? "was read-only" : "could not be read") +
                    " at start and was left as it was; " + how_to_fix(g.save_blocked) + ".");
    return true;
}

std::vector<uint8_t> save_image(const Game& g) {
    std::vector<uint8_t> bytes(BLOCK_BYTES);
    encode(g, bytes.data());
    std::string line;
    for (const SavedField* f : settings_fields())
        line += (line.empty() ? "" : ",") + std::to_string(saved_value(g, *f));
    bytes.insert(bytes.end(), line.begin(),
                 line.begin() + static_cast<std::ptrdiff_t>(std::min(line.size(), size_t{128})));
    return bytes;
}

SaveResult write_save_image(const std::vector<uint8_t>& bytes, const char* path) {
    SaveResult r;
    // Through a symbolic link to the player's real file.
    std::string target = save_target(path);
    // Made read-only while the game ran: still the player's to keep.
    if (kit::os::read_only(target)) {
        r.japanese = "保存できません。'" + kit::os::shown_path(path) +
                     "' は読み取り専用です。このゲームの進み具合は保存されませんでした。";
        r.english = "cannot save: '" + kit::os::shown_path(path) + "' is read-only; this run's progress was not saved";
        return r;
    }
    std::string error;
    SaveWrite w = replace_save_file(target, bytes.data(), bytes.size(), error);
    if (w == SaveWrite::WRITTEN_UNSURE)
        std::fprintf(stderr,
                     "korvane: saved '%s' in place, but finishing the file failed (%s): this run's progress "
                     "is written and loads, but a power cut may still lose it\n",
                     kit::os::shown_path(path).c_str(), error.c_str());
    r.written = w != SaveWrite::NOT_WRITTEN;
    if (!r.written) {
        r.japanese = "'" + kit::os::shown_path(path) + "' に保存できません（" + error +
                     "）。このゲームの進み具合は保存されませんでした。";
        r.english = "cannot save '" + kit::os::shown_path(path) + "': " + error + "; this run's progress was not saved";
    }
    return r;
}

bool save_game(const Game& g, const char* path) {
    if (save_refused(g, path)) return false;
    SaveResult r = write_save_image(save_image(g), path);
    if (!r.written) tell_player(r.japanese, r.english);
    return r.written;
}

}  // namespace korvane
