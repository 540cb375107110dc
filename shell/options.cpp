/*
 * Turns the command line into an Options value and holds the text of the usage message.
 * parse_options walks the arguments once from left to right, checks each value as it meets it, and
 * stops at the first one it cannot accept with the reason in error. Rules between options wait
 * until the loop is over, so they hold in whatever order the options were typed. File and folder
 * names are only stored here, not opened or looked up.
 */
#include "shell/options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "state/language.h"

namespace korvane {

namespace {

// Takes a decimal number from 0 to max. out is written only on success, so a caller's value
// survives a refusal.
bool parse_uint(const char* text, uint64_t max, uint64_t& out) {
    // strtoull would accept "-1" and wrap it to 18446744073709551615, so a text that begins with a
    // sign is turned away first. An empty text would pass the checks below as 0.
    if (!text || !*text || *text == '-' || *text == '+') return false;
    // strtoull reports overflow through errno but does not clear it on success; an error left by
    // an earlier call would refuse a good number.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text, &end, 10);
    // The whole text must be used up: "12x" stops at the x and fails. With a max of 4294967295,
    // 4294967296 parses but fails the last test.
    if (errno != 0 || *end != '\0' || v > max) return false;
    out = v;
    return true;
}

// A replay takes its keys, seed and starting save from the demo.
bool check_demo_options(const Options& o, std::string& error) {
    if (o.play_file.empty()) return true;
    // Only the first clash is named, in this order: a replay given both --seed and --keys is told
    // about --keys.
    const char* what = !o.record_file.empty() ? "--record"
                       : !o.keys_file.empty() ? "--keys"
                       : o.has_seed           ? "--seed"
                                              : nullptr;
    // --play and --timedemo both fill play_file, so the timedemo flag decides which of them the
    // message names.
    if (what)
        error = std::string(what) + " cannot go with " + (o.timedemo ? "--timedemo" : "--play") +
                ": a replay takes its keys, seed and save from the demo";
    return what == nullptr;
}

}  // namespace

// Kept in step with parse_options by hand: an option added there does not appear here by itself.
// The spellings -h and /? are accepted but not listed.
const char* usage_text() {
    return "usage: korvane [-C DIR] [--headless] [--seed N] [--keys FILE] [--max-frames N]\n"
           "               [--paced] [--audio-out FILE] [--scale nearest|linear] [--lang ja|en]\n"
           "               [--draw] [--record FILE | --play FILE | --timedemo FILE]\n"
           "               [--save-to FILE] [--help] [--version]\n"
           "  -C DIR          run in DIR (where data/ and the save file are)\n"
           "  --headless      no window and no sound card; keys from --keys\n"
           "  --seed N        seed the random numbers with N (0..4294967295)\n"
           "  --keys FILE     key script: lines of '<count> [KEY ...]'\n"
           "  --max-frames N  end as if the window closed after frame N\n"
           "  --paced         headless: keep the 60 frames per second pace\n"
           "  --audio-out F   headless: write the mixed sound to the WAV file F\n"
           "  --scale S       nearest (sharp) or linear (smooth) scaling of the window's picture\n"
           "  --lang ja|en    language of the menu, the titles and the key table (else the\n"
           "                  settings file's, else the desktop's: LC_ALL, LC_MESSAGES, LANG)\n"
           "  --draw          headless: draw every frame's pixels (by default only the\n"
           "                  frames with a screenshot are drawn; play is the same)\n"
           "  --record FILE   record the session as a demo in FILE\n"
           "  --play FILE     replay the demo FILE from its own starting save (paced in\n"
           "                  a window, as fast as it goes headless); the save file is\n"
           "                  neither read nor written\n"
           "  --timedemo FILE replay the demo FILE unpaced and print the frame times\n"
           "  --save-to FILE  write the end state to FILE instead of the save file\n"
           "keys (gamepad in brackets):\n"
           "  Up              bet one coin; the ninth starts the game   (D-pad, left stick)\n"
           "  Left            bet up to 9 coins and start               (D-pad, left stick)\n"
           "  Down            repeat the last bet and start             (D-pad, left stick)\n"
           "  Right, Space    start with the coins bet                  (D-pad, stick; A)\n"
           "  Z               open the menu; in the menu, back          (B)\n"
           "  F (held)        payout table                              (Y)\n"
           "  Ctrl+A          auto play on or off                       (X)\n"
           "  Ctrl+J, Ctrl+K  both volumes down, up\n"
           "  P               screenshot\n"
           "  Escape          quit after the current game               (Start)\n"
           "  Alt+Enter       fullscreen on or off\n"
           "  F1              these keys over the game                  (Back)\n"
           "  In the menu: Up and Down move, Left and Right turn the page or change a\n"
           "  setting, Space selects, Z goes back.\n";
}

// On false, out holds whatever was read before the bad argument. A repeated option takes its last
// value, except that a second demo to replay is refused. --help and --version only set flags, so a
// bad argument after them still fails.
bool parse_options(int argc, char** argv, Options& out, std::string& error) {
    out = Options{};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Returns the argument after the current one and moves i onto it, so the loop's own ++i
        // then steps past it. For "--seed 7" with i at 1 it returns argv[2] and leaves i at 2. A
        // value that looks like an option is still taken as the value.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            // An empty name or number (an unset shell variable) is no value either.
            if (argv[i + 1][0] == '\0') {
                error = std::string(name) + " needs a value, not an empty one";
                return nullptr;
            }
            return argv[++i];
        };
        uint64_t n = 0;
        if (a == "-C") {
            const char* v = value("-C");
            if (!v) return false;
            out.directory = v;
        } else if (a == "--headless") {
            out.headless = true;
        } else if (a == "--paced") {
            out.paced = true;
        } else if (a == "--help" || a == "-h" || a == "/?") {  // "/?": what Windows programs answer
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            if (!parse_uint(v, 4294967295ull, n)) {
                error = std::string("--seed takes a number from 0 to 4294967295, not '") + v + "'";
                return false;
            }
            // 0 is a valid seed, so a separate flag records that one was given.
            out.has_seed = true;
            out.seed = static_cast<uint32_t>(n);
        } else if (a == "--max-frames") {
            const char* v = value("--max-frames");
            if (!v) return false;
            // 0 is refused because max_frames uses it for "no limit". The INT64_MAX bound lets the
            // cast below keep the value.
            if (!parse_uint(v, INT64_MAX, n) || n == 0) {
                error = std::string("--max-frames takes a positive number, not '") + v + "'";
                return false;
            }
            out.max_frames = static_cast<int64_t>(n);
        } else if (a == "--keys") {
            const char* v = value("--keys");
            if (!v) return false;
            out.keys_file = v;
        } else if (a == "--audio-out") {
            const char* v = value("--audio-out");
            if (!v) return false;
            out.audio_out = v;
        } else if (a == "--draw") {
            out.draw = true;
        } else if (a == "--record" || a == "--play" || a == "--timedemo" || a == "--save-to") {
            // Passing the option as typed makes the message name the right one of the four.
            const char* v = value(a.c_str());
            if (!v) return false;
            std::string& target = a == "--record" ? out.record_file : a == "--save-to" ? out.save_to : out.play_file;
            // The two replay options share play_file, so one of each is refused as well as two of
            // the same. Testing for empty is enough, since value() never returns an empty name.
            if ((a == "--play" || a == "--timedemo") && !out.play_file.empty()) {
                error = "only one demo can be replayed at a time";
                return false;
            }
            target = v;
            if (a == "--timedemo") out.timedemo = true;
        } else if (a == "--scale") {
            const char* v = value("--scale");
            if (!v) return false;
            if (std::strcmp(v, "nearest") != 0 && std::strcmp(v, "linear") != 0) {
                error = std::string("--scale takes nearest or linear, not '") + v + "'";
                return false;
            }
            out.scale = v;
        } else if (a == "--lang") {
            const char* v = value("--lang");
            if (!v) return false;
            Language language = LANGUAGE_JA;
            // The parsed language serves only as a check; the name itself is kept, so that an
            // empty string can mean "not given".
            if (!language_from_name(v, language)) {
                error = std::string("--lang takes ja or en, not '") + v + "'";
                return false;
            }
            out.language = v;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // "--seed 5 --play x" and "--play x --seed 5" must both fail, which can only be seen once
    // every argument is in.
    return check_demo_options(out, error);
}

}  // namespace korvane
