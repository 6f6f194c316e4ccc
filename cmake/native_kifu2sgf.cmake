# The native kifu2sgf that a cross build's tests compare its own with,
# built from the same sources in a folder of this build, so that the tests
# need no other build in the tree and never compare with a stale one. The
# command line and its painter only; Release, so that ccache serves every
# cross build's copy from one cache entry.
include(ExternalProject)
set(TOVALINE_NATIVE_BUILD_DIR ${PROJECT_BINARY_DIR}/native)
ExternalProject_Add(native_kifu2sgf
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${TOVALINE_NATIVE_BUILD_DIR}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
             -DTOVALINE_BUILD_WINDOW=OFF -DTOVALINE_BUILD_TESTS=OFF -DTOVALINE_BUILD_BENCHMARKS=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${TOVALINE_NATIVE_BUILD_DIR} --target kifu2sgf
  INSTALL_COMMAND ""
  # Its own build decides what is out of date.
  BUILD_ALWAYS ON)
set(TOVALINE_NATIVE_KIFU2SGF ${TOVALINE_NATIVE_BUILD_DIR}/cli/kifu2sgf)
