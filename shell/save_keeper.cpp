#include "shell/save_keeper.h"

#include <utility>

#include "shell/player_message.h"

namespace korvane {

SaveKeeper::SaveKeeper(std::string path, bool own_file)
    : path_(std::move(path)), own_file_(own_file), writer_(std::make_unique<SaveWriter>(path_)) {}

void SaveKeeper::after_frame(const Game& g) {
    tell_failure();
    if (points_.reached(g)) save(g);
}

void SaveKeeper::save(const Game& g) {
    if (own_file_ && g.save_blocked != 0) return;  // said once, at the exit
    std::vector<uint8_t> bytes = settled_save_image(g, *scratch_);
    if (bytes == last_ && !retry_) return;  // nothing changed since the last save point
    last_ = bytes;
    retry_ = false;
    writer_->post(std::move(bytes));
}

// A save that failed during play is said once a run; the next save point tries
// again even when nothing changed, and so does the exit.
void SaveKeeper::tell_failure() {
    SaveResult failure;
    if (!writer_->take_failure(failure)) return;
    retry_ = true;
    if (!failure_told_)
        tell_player(failure.japanese + "ゲームは続き、次の保存の機会にもう一度試します。",
                    failure.english + " yet; the game plays on and tries again at its next save point");
    failure_told_ = true;
}

bool SaveKeeper::save_now(const Game& g) {
    if (own_file_ && save_refused(g, path_.c_str())) return true;  // the player's choice, not a failure
    SaveResult earlier;
    if (writer_->take_failure(earlier)) retry_ = true;  // said already, or said now if this one fails too
    save(g);
    bool ok = writer_->finish();
    SaveResult failure;
    if (writer_->take_failure(failure)) tell_player(failure.japanese, failure.english);
    writer_ = std::make_unique<SaveWriter>(path_);  // a page that comes back plays on
    return ok;
}

}  // namespace korvane
