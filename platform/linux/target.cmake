# The Linux target: a desktop of X11 (or Wayland) with fontconfig. Its own file here is the GPU
# probe; it shares the plain POSIX files (clock, signals, files, iconv) from platform/posix/ and
# the desktop's (the wait on the X or Wayland connection, the legacy title, fontconfig) from
# platform/freedesktop/, which a BSD target would list too. docs/porting.md says what every
# target's file sets.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The legacy window title and the wait for events go through Xlib itself; under Wayland the
# wait is on libwayland-client's connection.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(WAYLAND REQUIRED IMPORTED_TARGET wayland-client)

# The portable archive's program (scripts/linux-archive.sh, built on an old Debian) links only
# the C library: SDL2, SDL2_ttf, FreeType, libpng, zlib and the C++ runtime are linked in from
# static copies found through their CMake packages, and Xlib, libwayland-client and fontconfig
# are loaded at run time (loadedLibraries.cpp), as SDL loads X11, Wayland and sound.
option(MILFEDA_PORTABLE "Link everything but the C library into the program" OFF)

# Shift-JIS conversion; iconv is part of the C library here.
set(milfedaTargetSjisSources ${PROJECT_SOURCE_DIR}/platform/posix/sjis.cpp)
set(milfedaTargetSources
  ${PROJECT_SOURCE_DIR}/platform/posix/clock.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/endRequests.cpp
  ${PROJECT_SOURCE_DIR}/platform/posix/fileRead.cpp
  ${PROJECT_SOURCE_DIR}/platform/freedesktop/desktopScale.cpp
  ${PROJECT_SOURCE_DIR}/platform/freedesktop/eventWait.cpp
  ${PROJECT_SOURCE_DIR}/platform/freedesktop/japaneseFace.cpp
  ${PROJECT_SOURCE_DIR}/platform/freedesktop/legacyTitle.cpp
  ${PROJECT_SOURCE_DIR}/platform/desktopFullScreen.cpp
  ${PROJECT_SOURCE_DIR}/platform/globalPointer.cpp
  ${PROJECT_SOURCE_DIR}/platform/windowPixelsKept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendererProbe.cpp)
if(MILFEDA_PORTABLE)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  set(ZLIB_USE_STATIC_LIBS ON)
  find_package(PNG REQUIRED)
  find_package(ZLIB REQUIRED)
  set(milfedaTargetDrawLibraries SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static PNG::PNG ZLIB::ZLIB)
  list(APPEND milfedaTargetSources ${CMAKE_CURRENT_LIST_DIR}/loadedLibraries.cpp)
  # Only the headers of Xlib, libwayland-client and fontconfig.
  include_directories(${X11_INCLUDE_DIRS} ${WAYLAND_INCLUDE_DIRS} ${FONTCONFIG_INCLUDE_DIRS})
  set(milfedaTargetLibraries ${CMAKE_DL_LIBS})
  add_link_options(-static-libstdc++ -static-libgcc)
  set(milfedaTargetPackaging ${PROJECT_SOURCE_DIR}/packaging/linux/archive.cmake)
  # The link map names every library linked in, whose licences the archive's check asks for
  # (tests/linux-archive/checkLicences.py).
  function(milfedaTargetProgram program)
    target_link_options(${program} PRIVATE -Wl,-Map=${PROJECT_BINARY_DIR}/packaging/milfeda.map)
  endfunction()
else()
  set(milfedaTargetLibraries PkgConfig::FONTCONFIG PkgConfig::X11 PkgConfig::WAYLAND)
endif()

# Relocations resolved at start and then made read-only, as Debian links its programs (ELF).
add_link_options(-Wl,-z,relro -Wl,-z,now)

# What the tests may count on here (docs/porting.md): glibc's malloc, which a program may
# replace and measure; /proc and named pipes; an X11 desktop for the end-to-end tests, the
# benchmarks and their harness (support/); a Wayland desktop (a headless sway) for the Wayland
# tests and benchmark; faces found by family through fontconfig; and the install tree and
# Debian package.
set(milfedaTargetGlibc ON)
set(milfedaTargetProcFs ON)
set(milfedaTargetX11 ON)
set(milfedaTargetWayland ON)
set(milfedaTargetFontconfig ON)
set(milfedaTargetDebianPackage ON)
