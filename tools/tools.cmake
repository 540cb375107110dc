# Command-line tools; each lists its own files.
include(${CMAKE_CURRENT_LIST_DIR}/assetgen/assetgen.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/sim/sim.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/pet/pet.cmake)
