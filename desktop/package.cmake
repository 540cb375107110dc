# make package: a Debian package of the install above, built by CPack. Its
# dependencies are read from the binaries (dpkg-shlibdeps), plus the Japanese font
# that every text of the game is drawn in. Icon and menu caches are refreshed by
# the desktop's own dpkg triggers, so the package needs no maintainer scripts,
# and removing it leaves only the player's own files (in their home folder).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The KORVANE developers")
set(CPACK_PACKAGE_CONTACT "The KORVANE developers <korvane@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-reel video slot machine")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "KORVANE is a single-player video slot machine for the desktop: three reels,\n"
  "a hidden machine setting, chance time, 34 titles to earn, statistics,\n"
  "auto play and a save file. It is played with the keyboard. The coins are\n"
  "the game's own: no money is paid in or won.\n"
  "\n"
  "The package also holds korvane-sim, which computes the machine's PAR sheet,\n"
  "and korvane-pet, which packs and checks the game's resource archives.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Debian keeps the binaries of its section "games" in /usr/games; this package
# installs them where make install does, in /usr/bin, so it files under misc.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://github.com/korvane/korvane")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic")
include(CPack)
