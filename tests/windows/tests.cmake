# The Windows files that are checked on Linux too (the wine checks are in
# scripts/windows-test.sh).
korvane_test(windows_readme_tests ${CMAKE_CURRENT_LIST_DIR}/readme_keys_test.cpp)
