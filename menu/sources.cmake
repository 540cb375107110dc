# Menu scene.
list(APPEND KORVANE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/navigation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page_texts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options_page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notice_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_list.cpp
)
