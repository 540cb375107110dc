# Kit fonts: FreeType faces, the text drawing, and the font file lookup that
# kit/kit.cmake chose (fontconfig on Linux; a file beside the program elsewhere).
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/font_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/font_draw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/${KORVANE_KIT_FONT_FILE}
)
