# korvane-pet: the archive packer. Its packing and writing code is a small library
# of its own, so the tests and the benchmarks build archives with the same code.
add_library(korvane_pet_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/pack_block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/writer.cpp
)
target_link_libraries(korvane_pet_lib PUBLIC korvane_core)

add_executable(korvane-pet ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(korvane-pet PRIVATE korvane_pet_lib)
