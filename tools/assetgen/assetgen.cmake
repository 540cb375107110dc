# The asset generator draws the pictures and synthesises the sounds into
# ${CMAKE_BINARY_DIR}/data at build time. (Filled in by the artwork work.)
add_custom_target(korvane_data ALL)
