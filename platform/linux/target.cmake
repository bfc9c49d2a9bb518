# The Linux target: a desktop of X11 (or Wayland) with fontconfig. Its own file here is the GPU
# probe; it shares the plain POSIX files (clock, signals, files, iconv) from platform/posix/ and
# the desktop's (the X connection's wait, the legacy title, fontconfig) from
# platform/freedesktop/, which a BSD target would list too. docs/porting.md says what every
# target's file sets.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The legacy window title and the wait for events go through Xlib itself.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# Shift-JIS conversion; iconv is part of the C library here.
set(milfedaTargetSjisSources ${PROJECT_SOURCE_DIR}/platform/posix/sjis.cpp)
set(milfedaTargetSources
  ${PROJECT_SOURCE_DIR}/platform/posix/clock.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/endRequests.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/fileRead.cpp
  ${PROJECT_SOURCE_DIR}/platform/freedesktop/eventWait.cpp
  ${PROJECT_SOURCE_DIR}/platform/freedesktop/japaneseFace.cpp
  ${PROJECT_SOURCE_DIR}/platform/freedesktop/legacyTitle.cpp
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
