# The resource archive: reader, file layer, packer, and a game run from data.pet.
korvane_test(archive_tests
  ${CMAKE_CURRENT_LIST_DIR}/key_unpack_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/archive_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/malformed_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_layer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pet_tool_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/play_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hostile_test.cpp
)
target_link_libraries(archive_tests PRIVATE korvane_pet_lib)
target_compile_definitions(archive_tests PRIVATE KORVANE_PET_BINARY="$<TARGET_FILE:korvane-pet>")
add_dependencies(archive_tests korvane-pet)
