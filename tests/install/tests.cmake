# The install: cmake --install into a scratch folder, the desktop validators on
# the installed files, and the installed game run from there.
korvane_test(install_tests ${CMAKE_CURRENT_LIST_DIR}/install_test.cpp)
target_compile_definitions(install_tests PRIVATE KORVANE_CMAKE="${CMAKE_COMMAND}")
add_dependencies(install_tests korvane_desktop korvane-sim korvane-pet)
