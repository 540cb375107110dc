// The page's pads (kit internal): listening for them can be let go while the page
// rests, as long as no pad was seen.
#pragma once

namespace kit {

void web_pads_listen(bool on);

}  // namespace kit
