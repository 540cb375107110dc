# The headless backend, in every build: a run with --headless opens nothing.
list(APPEND KORVANE_SOURCES ${CMAKE_CURRENT_LIST_DIR}/headless.cpp)
