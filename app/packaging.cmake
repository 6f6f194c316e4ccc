# cpack in the build folder makes the Debian package; its dependencies are
# taken from the binaries by dpkg-shlibdeps. lintian accepts it without an
# error or a warning (tests/package/check_lintian.sh).
#
# Section utils, programs in /usr/bin, manual pages in section 1: Tovaline
# converts game records, it is no game to play, so Debian policy's place for
# games (section games, /usr/games, manual section 6) is not its place, and
# kifu2sgf is found on every PATH, root's and scripts' included. The desktop
# entry still lists it in the menu's Games, next to the Go programs.
#
# The version has no Debian revision: Tovaline is its own upstream, a native
# package, so its changelog is /usr/share/doc/tovaline/changelog.gz
# (resources/changelog) and its copyright resources/copyright.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovaline)
set(CPACK_PACKAGE_VENDOR "Tovaline developers")
set(CPACK_PACKAGE_CONTACT "Tovaline developers <tovaline@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Go game records from numbered board diagrams (kifu) to SGF")
set(CPACK_PACKAGE_DESCRIPTION
  "Tovaline turns a Go game typed as a numbered board diagram (a kifu file)\ninto an SGF game record. Drop kifu files on its window, confirm the\nproposed name, and the SGF file is written beside them. The package also\nholds the kifu2sgf command line, which converts many files at once and\nchecks a diagram by the rules of Go before it is converted.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tovaline developers <tovaline@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tovaline.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the pictures are drawn in: DejaVu Sans and Serif, and the
# condensed Sans of the book style's numbers (dpkg-shlibdeps adds the
# libraries after them).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
# A font with Chinese, Japanese and Korean characters, for such names in the
# window and in PNG and PDF pictures; without one Pango draws them as boxes.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-cjk | fonts-wqy-zenhei")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Control files with the modes that Debian wants (md5sums 0644).
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
