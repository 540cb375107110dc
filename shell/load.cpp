// Placeholder loading scene until resource loading lands: the tables and the save file.
#include "shell/load.h"

#include "present/lamps.h"
#include "shell/save.h"

namespace korvane {

void load_game(Game& g) {
    init_lamps(g);
    read_save(g);
    g.loaded = true;
}

}  // namespace korvane
