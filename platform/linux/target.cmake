# The Linux target, on an X11 desktop: its own files here, the plain POSIX ones it shares from
# platform/posix/, and what they need beyond SDL2, SDL2_ttf and libpng. docs/porting.md says
# what every target's file sets.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The legacy window title and the wait for events go through Xlib itself.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# Shift-JIS conversion; iconv is part of the C library here.
set(milfedaTargetSjisSources ${CMAKE_CURRENT_LIST_DIR}/sjis.cpp)
set(milfedaTargetSources
  ${PROJECT_SOURCE_DIR}/platform/posix/clock.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/endRequests.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/fileRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eventWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/japaneseFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/legacyTitle.cpp
  ${PROJECT_SOURCE_DIR}/platform/globalPointer.cpp
  ${PROJECT_SOURCE_DIR}/platform/windowPixelsKept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendererProbe.cpp)
set(milfedaTargetLibraries PkgConfig::FONTCONFIG PkgConfig::X11)

# Relocations resolved at start and then made read-only, as Debian links its programs (ELF).
add_link_options(-Wl,-z,relro -Wl,-z,now)

# What the tests may count on here (docs/porting.md): glibc's malloc, which a program may
# replace and measure; /proc and named pipes; an X11 desktop for the end-to-end tests, the
# benchmarks and their harness (support/); faces found by family through fontconfig; and the
# install tree and Debian package.
set(milfedaTargetGlibc ON)
set(milfedaTargetProcFs ON)
set(milfedaTargetX11 ON)
set(milfedaTargetFontconfig ON)
set(milfedaTargetDebianPackage ON)

# The game's own face, beside the program, for systems without a Japanese face (japaneseFace.cpp
# falls back to it); built with the program, so a build of the program alone can draw text.
include(${PROJECT_SOURCE_DIR}/cmake/columnFace.cmake)
function(milfedaTargetProgram program)
  add_dependencies(${program} milfeda_face)
endfunction()
