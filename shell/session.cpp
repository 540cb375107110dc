#include "shell/session.h"

#include <algorithm>
#include <cstdio>

#include "kit/clock.h"
#include "kit/draw.h"
#include "kit/message.h"
#include "kit/os.h"
#include "kit/platform.h"
#include "kit/random.h"
#include "kit/sound.h"
#include "present/sound.h"
#include "rules/lottery.h"
#include "rules/round.h"
#include "shell/config.h"
#include "shell/load.h"
#include "shell/paths.h"
#include "shell/player_message.h"
#include "shell/save.h"
#include "shell/save_file.h"
#include "shell/save_keeper.h"
#include "shell/signals.h"
#include "state/hooks.h"

namespace korvane {

namespace {

uint64_t rng_position() { return kit::random().draws(); }

}  // namespace

std::string Session::save_path() const {
    if (!options_.save_to.empty()) return options_.save_to;
    return options_.play_file.empty() ? player_file(SAVE_FILE) : "";
}

// Before anything is read or written: a second copy on the same save would
// otherwise write back its own start over the first copy's progress.
int Session::hold_save() {
    const std::string path = save_path();
    if (path.empty() || lock_.take(path) != SaveLock::BUSY) return RUN;
    std::string where = options_.save_to.empty() ? kit::os::folder_of(save_target(path)) : path;
    if (where == ".") where = kit::os::current_folder();
    where = kit::os::shown_path(where);
    tell_player("KORVANE はこのセーブで既に起動しています（" + where + "）。",
                "KORVANE is already running with this save (" + where + ")");
    return STATUS_ALREADY_RUNNING;
}

int Session::start(Game& g) {
    if (int r = hold_save(); r != RUN) return r;
    // A replay never touches the player's file: it writes only where --save-to says.
    if (!save_path().empty()) keeper_ = std::make_unique<SaveKeeper>(save_path(), options_.save_to.empty());
    if (!options_.keys_file.empty()) {
        std::string error;
        if (!script_.load(options_.keys_file, error)) {
            std::fprintf(stderr, "korvane: %s\n", kit::printable(error).c_str());
            return STATUS_BAD_INPUT;
        }
    }
    if (!options_.play_file.empty()) {
        int r = open_replay();
        if (r != RUN) return r;
    }
    int r = start_kit();
    if (r != RUN) return r;

    uint32_t seed = replay_ ? reader_.header().seed : options_.has_seed ? options_.seed : kit::clock_ms();
    kit::random().seed(seed);
    if (replay_) {
        g.start_save = &reader_.header().save;
        kit::set_key_source([this](uint8_t keys[256]) { std::copy(replay_keys_, replay_keys_ + 256, keys); });
    } else if (!options_.keys_file.empty()) {
        kit::set_key_source([this](uint8_t keys[256]) { script_.keys_for_frame(frame_, keys); });
    }
    if (!options_.record_file.empty() && !start_recording(seed)) {
        kit::shutdown();
        return STATUS_BAD_INPUT;
    }
    g.hooks = &present_hooks();
    g.language = chosen_language(options_.language);  // what the texts say; play is the same
    g.play.machine_setting = pick_machine_setting(g);
    kit::set_leave_handler([this, &g] { (void)save_now(g); });
    return RUN;
}

// The exit, and a web page going away for good (which ends the game without a
// last frame), save alike; a page that comes back plays on.
bool Session::save_now(const Game& g) {
    // Before the loading scene ran there is nothing to save, and writing would
    // replace the player's file with an empty state. A replay out of step has
    // nothing worth keeping.
    if (!keeper_ || !g.loaded || status_ == STATUS_OUT_OF_STEP) return true;
    return keeper_->save_now(g);
}

int Session::start_kit() {
    // Headless, nobody sees the pixels or hears the sound: skip making them unless
    // asked. What the game does is the same either way.
    bool fast = options_.headless && !options_.draw;
    kit::set_pixel_work(!fast);
    kit::set_mix_samples(!fast || !options_.audio_out.empty());

    catch_stop_signals();  // before the kit, so that it keeps them ours
    kit::PlatformConfig config;
    config.headless = options_.headless;
    config.paced = options_.paced;
    config.unpaced = options_.timedemo;
    config.audio_out = options_.audio_out;
    apply_window_settings(config, options_.scale);
    int r = kit::init(config);
    if (r == kit::INIT_NO_DISPLAY) {
        std::fprintf(stderr, "korvane: no display (set DISPLAY, or run with --headless)\n");
        return STATUS_FAILED;
    }
    return r == kit::INIT_OK ? RUN : STATUS_KIT_FAILED;
}

bool Session::start_recording(uint32_t seed) {
    DemoHeader header;
    header.game_version = KORVANE_VERSION;
    header.seed = seed;
    header.save = read_save_image(player_file(SAVE_FILE).c_str());  // what the loading scene is about to read
    writer_ = std::make_unique<DemoWriter>();
    std::string error;
    if (writer_->open(options_.record_file, header, error)) return true;
    std::fprintf(stderr, "korvane: %s\n", kit::printable(error).c_str());
    return false;
}

int Session::open_replay() {
    const std::string& file = options_.play_file;
    std::string error;
    if (!read_demo_file(file, demo_, error)) {
        std::fprintf(stderr, "korvane: demo '%s': %s\n", kit::printable(file).c_str(), error.c_str());
        return STATUS_BAD_INPUT;
    }
    // Read it all once first: a damaged demo is refused before anything runs.
    summary_ = summarise_demo(demo_.data(), demo_.size());
    if (summary_.status == DemoReader::DAMAGED) {
        std::fprintf(stderr, "korvane: demo '%s': %s\n", kit::printable(file).c_str(), summary_.error.c_str());
        return STATUS_BAD_INPUT;
    }
    reader_.open(demo_.data(), demo_.size(), error);
    for (const auto& [name, value] : reader_.header().options) {
        std::fprintf(stderr, "korvane: demo '%s' needs the option %s=%s, which this game does not know\n", file.c_str(),
                     name.c_str(), value.c_str());
        return STATUS_BAD_INPUT;
    }
    if (reader_.header().game_version != KORVANE_VERSION)
        std::fprintf(stderr, "korvane: note: demo '%s' was recorded by korvane %s; this is %s\n", file.c_str(),
                     reader_.header().game_version.c_str(), KORVANE_VERSION);
    replay_ = true;
    has_next_ = reader_.next(next_, error) == DemoReader::RECORD;
    return RUN;
}

bool Session::has_frame(int64_t frame) const { return !replay_ || frame <= summary_.last_frame; }

void Session::frame_starts(int64_t frame) {
    frame_ = frame;
    std::string error;
    while (replay_ && has_next_ && next_.kind == DemoRecord::KEYS && next_.frame == frame) {
        for (uint8_t k : next_.toggled) replay_keys_[k] ^= 1;
        has_next_ = reader_.next(next_, error) == DemoReader::RECORD;
    }
    if (options_.timedemo) frame_start_ = std::chrono::steady_clock::now();
}

bool Session::frame_ends(const Game& g, int64_t frame, bool quit) {
    if (options_.timedemo) {
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frame_start_).count();
        frame_ms_.push_back(ms);
        total_s_ += ms / 1000.0;
    }
    last_ran_ = frame;
    quit_ = quit;
    if (writer_ && writer_->frame(g, frame, rng_position(), kit::clock_ms())) demo_ended_at_limit();
    if (replay_ && !check_frame(g, frame, quit)) return false;
    if (keeper_ && g.loaded) keeper_->after_frame(g);
    return true;
}

// The recording stops where a replay would stop reading; the game goes on.
void Session::demo_ended_at_limit() const {
    const std::string file = kit::printable(options_.record_file);
    const std::string mb = std::to_string(MAX_DEMO_BYTES >> 20);
    const std::string frame = std::to_string(writer_->last_frame());
    tell_player(
        "デモ '" + file + "' は上限の " + mb + " MB に達したため、フレーム " + frame +
            " で記録を終えました。ゲームはこのまま続きます。",
        "demo '" + file + "' reached its " + mb + " MB limit and was ended at frame " + frame + "; the game goes on");
}

bool Session::check_frame(const Game& g, int64_t frame, bool quit) {
    std::string error;
    bool ends_here = false;
    while (has_next_ && next_.frame == frame && next_.kind != DemoRecord::KEYS) {
        if (next_.kind == DemoRecord::CHECK) {
            StateSnapshot now;
            take_snapshot(g, rng_position(), now);
            int field = first_difference(next_.state, now);
            if (field >= 0) return out_of_step(frame, state_field_name(field));
        } else {
            ends_here = true;
            if (quit != (next_.end == END_QUIT)) return out_of_step(frame, quit ? "quit" : "did not quit");
        }
        has_next_ = reader_.next(next_, error) == DemoReader::RECORD;
    }
    // A demo cut inside its end record stops at its quit: cut short, not out of step.
    const bool end_cut_off = summary_.status == DemoReader::CUT_SHORT && frame == summary_.last_frame;
    if (quit && !ends_here && !end_cut_off) return out_of_step(frame, "quit");
    return true;
}

bool Session::out_of_step(int64_t frame, const std::string& what) {
    std::fprintf(stderr, "demo out of step at frame %lld: %s\n", static_cast<long long>(frame), what.c_str());
    status_ = STATUS_OUT_OF_STEP;
    return false;
}

int Session::finish(Game& g) {
    kit::set_leave_handler(nullptr);
    if (writer_) {
        std::string error;
        if (!writer_->finish(last_ran_, quit_ ? END_QUIT : END_STOPPED, error)) {
            std::fprintf(stderr, "korvane: %s\n", kit::printable(error).c_str());
            status_ = STATUS_FAILED;
        }
    }
    if (!save_now(g) && status_ == STATUS_OK) status_ = STATUS_FAILED;
    kit::shutdown();
    if (kit::audio_out_failed() && status_ == STATUS_OK) status_ = STATUS_FAILED;
    if (options_.timedemo && status_ != STATUS_OUT_OF_STEP) report_timing();
    if (replay_ && status_ == STATUS_OK && summary_.status == DemoReader::CUT_SHORT &&
        last_ran_ == summary_.last_frame) {
        std::fprintf(stderr,
                     "korvane: demo '%s' is cut short after frame %lld (its recording did not finish); "
                     "replayed that far\n",
                     options_.play_file.c_str(), static_cast<long long>(summary_.last_frame));
        status_ = STATUS_BAD_INPUT;
    }
    return status_;
}

void Session::report_timing() const {
    // The first frame loads every picture and sound; it is reported on its own so
    // that the rate says how fast the game plays.
    double loading_ms = frame_ms_.empty() ? 0.0 : frame_ms_.front();
    std::vector<double> ms(frame_ms_.begin() + (frame_ms_.empty() ? 0 : 1), frame_ms_.end());
    double play_s = total_s_ - loading_ms / 1000.0;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    double fps = play_s > 0 ? double(ms.size()) / play_s : 0.0;
    std::printf(
        "timedemo: loading frame %.4f ms; %zu frames after it in %.3f s: %.0f frames per second; "
        "ms per frame: min %.4f, median %.4f, p99 %.4f, max %.4f\n",
        loading_ms, ms.size(), play_s, fps, ms.empty() ? 0.0 : ms.front(), at(0.5), at(0.99),
        ms.empty() ? 0.0 : ms.back());
}

}  // namespace korvane
