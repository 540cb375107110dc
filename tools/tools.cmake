# Command-line tools; each lists its own files.
# The Windows build ships the data the Linux build generates (windows/windows.cmake).
if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/assetgen/assetgen.cmake)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/sim/sim.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/pet/pet.cmake)
