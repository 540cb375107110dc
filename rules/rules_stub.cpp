// Placeholder until the rules land.
#include "rules/bet.h"
#include "rules/lottery.h"
#include "rules/round.h"

namespace korvane {
int pick_machine_setting(Game& g) {
    int r = R(g, 22);
    static const int map[23] = {0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 6, 6};
    return map[r];
}
void update_round(Game&) {}
}  // namespace korvane
