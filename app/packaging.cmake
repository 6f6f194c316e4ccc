# cpack in the build folder makes the Debian package; its dependencies are
# taken from the binaries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovaline)
set(CPACK_PACKAGE_VENDOR "Tovaline developers")
set(CPACK_PACKAGE_CONTACT "Tovaline developers <tovaline@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Go game records from numbered board diagrams (kifu) to SGF")
set(CPACK_PACKAGE_DESCRIPTION
  "Tovaline turns a Go game typed as a numbered board diagram (a kifu file)\ninto an SGF game record. Drop kifu files on its window, confirm the\nproposed name, and the SGF file is written beside them. The package also\nholds the kifu2sgf command line.")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tovaline developers <tovaline@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
