# The OS face: the one file that speaks to the operating system, and the links walked
# through it. The fuzz targets that read files link these too.
if(WIN32)
  set(KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_windows.cpp)
else()
  set(KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_posix.cpp)
endif()
list(APPEND KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_links.cpp)
list(APPEND KORVANE_SOURCES ${KORVANE_OS_SOURCES})
