// Inside the kit: what a frame's calls have in common with the frame the screen still
// holds. Most of a frame is the cabinet drawn again exactly as before, so only the
// screen areas of calls that differ need drawing again.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/draw/draw_queue.h"

namespace kit::render {

// A call with what it takes to compare it: a hash of everything that decides its
// pixels, and the screen area it may touch (where it was placed).
struct KeptCall {
    uint64_t hash = 0;
    Rect area{0, 0, 0, 0};
    bool drawable = true;  // its picture or font exists (else it draws nothing)
};

KeptCall keep_info(const Call& c);
bool same_call(const Call& a, const Call& b);
// A call kept from an earlier frame that paints now exactly what it painted then.
inline bool paints_as_kept(const Call& kept, const KeptCall& kept_info, const Call& now, const KeptCall& now_info) {
    return kept_info.hash == now_info.hash && now_info.drawable && same_call(kept, now);
}

// The screen areas where the calls `now` paint differently from the calls `before`
// (both lists start with a clear). Calls matched in order between the two lists paint
// the same pixels over the same pixels, so only the areas of the calls left unmatched
// on either side can differ. False when they are too many to be worth drawing apart.
bool changed_areas(const std::vector<Call>& before, const std::vector<KeptCall>& before_info,
                   const std::vector<Call>& now, const std::vector<KeptCall>& now_info, std::vector<Rect>& out);

}  // namespace kit::render
