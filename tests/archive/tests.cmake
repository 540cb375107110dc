# Tests of this area: korvane_test(<name> ${CMAKE_CURRENT_LIST_DIR}/<file>.cpp ...)
