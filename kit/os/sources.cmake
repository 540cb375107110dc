# The OS face: the side kit/kit.cmake chose, the only files that speak to the
# operating system, and the links walked through it. The fuzz targets that read
# files link these too.
list(TRANSFORM KORVANE_KIT_OS PREPEND ${CMAKE_CURRENT_LIST_DIR}/ OUTPUT_VARIABLE KORVANE_OS_SOURCES)
list(APPEND KORVANE_OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/os_links.cpp)
# A library of its own as well, for the tools that need the OS face but not the rest
# of the kit (korvane-sim); korvane_core links it.
add_library(korvane_os STATIC ${KORVANE_OS_SOURCES})
target_include_directories(korvane_os PUBLIC ${CMAKE_SOURCE_DIR})
