# Tests of this area: korvane_test(<name> ${CMAKE_CURRENT_LIST_DIR}/<file>.cpp ...)
korvane_test(menu_tests
  ${CMAKE_CURRENT_LIST_DIR}/navigation_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/settings_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pages_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/title_list_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/language_test.cpp
)
