# The OS face: the one file that speaks to the operating system, and the links walked
# through it. The fuzz targets that read files link these too.
if(WIN32)
  set(KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_windows.cpp)
else()
  set(KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_posix.cpp)
endif()
list(APPEND KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_links.cpp)
# A library of its own as well, for the tools that need the OS face but not the rest
# of the kit (korvane-sim); korvane_core links it.
add_library(korvane_os STATIC ${KORVANE_OS_SOURCES})
target_include_directories(korvane_os PUBLIC ${CMAKE_SOURCE_DIR})
