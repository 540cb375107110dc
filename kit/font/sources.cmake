# Kit fonts: FreeType faces and the text drawing.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/font_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_draw.cpp
)

# Font files: fontconfig on Linux; the Windows build carries its font beside the .exe.
if(WIN32)
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_file_beside.cpp)
else()
  list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/font_file_fontconfig.cpp)
endif()
