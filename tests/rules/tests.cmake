korvane_test(rules_tests
  ${CMAKE_CURRENT_LIST_DIR}/block_random_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fast_path_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lottery_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/stops_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/spin_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bet_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/round_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/titles_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flow_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/headless_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim_merge_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sim_exact_test.cpp
)
target_link_libraries(rules_tests PRIVATE korvane_sim_par)
target_compile_definitions(rules_tests PRIVATE KORVANE_SIM_BINARY="$<TARGET_FILE:korvane-sim>")
add_dependencies(rules_tests korvane-sim)
if(KORVANE_SANITIZE)
  target_compile_definitions(rules_tests PRIVATE KORVANE_SANITIZE_BUILD=1)
endif()
