# The generated data folder, checked through the kit's own loaders.
korvane_test(assets_tests ${CMAKE_CURRENT_LIST_DIR}/catalogue_test.cpp)
target_compile_definitions(assets_tests PRIVATE KORVANE_ASSETGEN="$<TARGET_FILE:korvane-assetgen>")
add_dependencies(assets_tests korvane-assetgen)
