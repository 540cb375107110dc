# Everything that makes KORVANE a desktop program: the packed data, the icons, the
# manual pages, the menu entry and the software-centre metainfo, with the rules
# that install them (cmake --install, make install, the Debian package).
include(GNUInstallDirs)
find_program(GZIP_PROGRAM gzip REQUIRED)

# One name for the menu entry, the metainfo and the icons.
set(KORVANE_APP_ID io.github.korvane.Korvane)
set(DESKTOP_SRC ${CMAKE_CURRENT_LIST_DIR})
set(DESKTOP_OUT ${CMAKE_BINARY_DIR}/desktop)

# The installed game reads its data from one archive, so players use the archive
# path of the resource loader. It is built apart from data/ so that runs in the
# build folder keep reading the loose files.
add_custom_command(
  OUTPUT ${DESKTOP_OUT}/data.pet
  COMMAND ${CMAKE_COMMAND} -E make_directory ${DESKTOP_OUT}
  COMMAND $<TARGET_FILE:korvane-pet> pack ${CMAKE_BINARY_DIR}/data ${DESKTOP_OUT}/data.pet
          --key ${KORVANE_ARCHIVE_KEY}
  DEPENDS korvane-pet korvane_data ${ASSETGEN_STAMP}
  COMMENT "Packing the game's data into data.pet"
  VERBATIM)

set(ICON_FILES)
foreach(size 16 32 48 64 128 192 256 512)
  list(APPEND ICON_FILES ${DESKTOP_OUT}/icons/${size}x${size}/apps/${KORVANE_APP_ID}.png)
endforeach()
list(APPEND ICON_FILES ${DESKTOP_OUT}/icons/scalable/apps/${KORVANE_APP_ID}.svg)
add_custom_command(
  OUTPUT ${ICON_FILES}
  COMMAND $<TARGET_FILE:korvane-assetgen> --icons ${DESKTOP_OUT}/icons --icon-name ${KORVANE_APP_ID}
  DEPENDS korvane-assetgen
  COMMENT "Drawing the application icons"
  VERBATIM)

# Manual pages and the changelog are written by hand and installed compressed,
# as man and Debian expect (gzip -n: the same bytes on every build).
set(GZIPPED_FILES)
foreach(file korvane.6 korvane-sim.1 korvane-pet.1 changelog)
  set(out ${DESKTOP_OUT}/gz/${file})
  add_custom_command(
    OUTPUT ${out}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DESKTOP_OUT}/gz
    COMMAND ${CMAKE_COMMAND} -E copy ${DESKTOP_SRC}/${file} ${out}
    COMMAND ${GZIP_PROGRAM} -9nf ${out}
    DEPENDS ${DESKTOP_SRC}/${file}
    VERBATIM)
  list(APPEND GZIPPED_FILES ${out}.gz)
endforeach()

add_custom_target(korvane_desktop ALL DEPENDS ${DESKTOP_OUT}/data.pet ${ICON_FILES} ${GZIPPED_FILES})

install(TARGETS korvane korvane-sim korvane-pet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${DESKTOP_OUT}/data.pet DESTINATION ${CMAKE_INSTALL_DATADIR}/korvane)
install(FILES ${DESKTOP_OUT}/gz/korvane.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${DESKTOP_OUT}/gz/korvane-sim.1.gz ${DESKTOP_OUT}/gz/korvane-pet.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${DESKTOP_SRC}/${KORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DESKTOP_SRC}/${KORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${DESKTOP_OUT}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${DESKTOP_SRC}/copyright ${DESKTOP_OUT}/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
