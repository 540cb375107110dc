// Which font file a face name stands for. Linux asks fontconfig; the Windows build
// carries its one face, IPAGothic, beside the .exe, the very file the Linux build
// finds, so text widths and pixels are the same on both.
#pragma once

#include <string>

namespace kit::render {

// The file and the face index in it; false when no face can be found.
bool find_face_file(const char* face, std::string& file, int& index);

}  // namespace kit::render
