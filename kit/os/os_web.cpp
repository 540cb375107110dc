// Making writes last in a web page: the files live in memory and last only once
// the page copies them to IndexedDB.
#include <emscripten.h>

#include "kit/os.h"

namespace kit::os {

// Emscripten's headers name fallocate without having it; its files are in memory anyway.
void reserve(Handle, uint64_t) {}

// Emscripten's fsync copies the whole IndexedDB mount and sleeps the program until
// that is done, which a call from the page's own event handler (the save as the
// page goes away) cannot do. The page copies the files once a save is in place
// (flush_folder).
bool flush(Handle) { return true; }

// A save or settings file put in place is the moment to ask the page for the copy.
void flush_folder(const std::string&) {
    EM_ASM({
        if (Module.korvanePersist) Module.korvanePersist();
    });
}

}  // namespace kit::os
