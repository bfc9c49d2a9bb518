# The Windows target, cross-built with MinGW-w64 (cmake/windows-toolchain.cmake, which
# scripts/windows.sh passes with the static libraries it built): its own files, and the
# SDL2, SDL2_ttf and libpng it links, found through their CMake packages.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
set(ZLIB_USE_STATIC_LIBS ON)  # libz.a, not the import library of zlib1.dll beside it
find_package(PNG REQUIRED)
find_package(ZLIB REQUIRED)
set(milfedaTargetDrawLibraries SDL2::SDL2-static SDL2_ttf::SDL2_ttf-static PNG::PNG ZLIB::ZLIB)

enable_language(RC)
# Every program links the C++ runtime and winpthreads statically as well: the release is one
# exe that needs only Windows' own DLLs, and the tests run under Wine without MinGW's DLLs.
add_link_options(-static)
# The C library's checked string calls (_FORTIFY_SOURCE, as on Linux) live in GCC's libssp here.
link_libraries(ssp)
# Every program in one folder, with the game's own face beside them (cmake/columnFace.cmake):
# the face is looked up beside the exe.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# Windows 7 and later. app/main.cpp keeps its plain main(), which MinGW's start-up code calls
# in a GUI program too: SDL's replacement of main (SDL2main, sdl2.pc's -Dmain=SDL_main) only
# turns the command line into UTF-8 arguments, which the game never reads.
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 SDL_MAIN_HANDLED)
# windows.h would otherwise define min and max as macros, breaking std::min.
add_compile_definitions(NOMINMAX)

# Shift-JIS conversion through Windows' code page 932; no iconv here.
set(milfedaTargetSjisSources ${CMAKE_CURRENT_LIST_DIR}/sjis.cpp)
set(milfedaTargetSources
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktopScale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/waitTiming.cpp
  ${CMAKE_CURRENT_LIST_DIR}/endRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eventWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fileRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/programFolder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wideText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/japaneseFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/legacyTitle.cpp
  ${PROJECT_SOURCE_DIR}/platform/desktopFullScreen.cpp
  ${PROJECT_SOURCE_DIR}/platform/globalPointer.cpp
  ${PROJECT_SOURCE_DIR}/platform/windowPixelsKept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendererProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/displayAdapter.cpp)
# winmm for the 1 ms timer tick; shell32, ole32 and uuid for the fonts folder.
set(milfedaTargetLibraries winmm shell32 ole32 uuid)

# The zip instead of the Linux install rules.
set(milfedaTargetPackaging ${PROJECT_SOURCE_DIR}/packaging/windows/package.cmake)

# The game's exe: a GUI program (no console window), with its icon, version resource and
# application manifest.
# The icon is packed at build time from the desktop icons' PNGs.
function(milfedaTargetProgram program)
  set(iconSizes 16 32 48 64 128 256)
  list(TRANSFORM iconSizes REPLACE "(.+)" "${PROJECT_SOURCE_DIR}/packaging/icons/milfeda-\\1.png"
    OUTPUT_VARIABLE iconPictures)
  set(milfedaIcon ${PROJECT_BINARY_DIR}/packaging/milfeda.ico)
  add_custom_command(OUTPUT ${milfedaIcon}
    COMMAND ${MILFEDA_PYTHON} ${PROJECT_SOURCE_DIR}/packaging/windows/makeIcon.py
      ${milfedaIcon} ${iconPictures}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/windows/makeIcon.py ${iconPictures}
    COMMENT "Packing the exe's icon"
    VERBATIM)
  set(milfedaManifest ${PROJECT_BINARY_DIR}/packaging/milfeda.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/milfeda.manifest.in ${milfedaManifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/milfeda.rc.in
    ${PROJECT_BINARY_DIR}/packaging/milfeda.rc @ONLY)
  set_source_files_properties(${PROJECT_BINARY_DIR}/packaging/milfeda.rc PROPERTIES
    OBJECT_DEPENDS "${milfedaIcon};${milfedaManifest}")
  target_sources(${program} PRIVATE ${PROJECT_BINARY_DIR}/packaging/milfeda.rc)
  # The PE header's image version, the game's. CMake writes 0.0 there unless the target has a
  # VERSION, which on a Linux host also renames the exe milfeda.exe-1.0; so the linker is given
  # the version after CMake's, among the libraries, and the last one given counts.
  target_link_libraries(${program} PRIVATE
    -Wl,--major-image-version,${PROJECT_VERSION_MAJOR},--minor-image-version,${PROJECT_VERSION_MINOR})
  # The link map says what the linker really took from each library, which the check of the
  # zip holds against the licences shipped (tests/windows/checkZip.py).
  target_link_options(${program} PRIVATE -mwindows -Wl,-Map=${PROJECT_BINARY_DIR}/packaging/milfeda.map)
endfunction()

# Tests are listed when CTest runs them, under Wine, not while building.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)

# What the tests may count on here (docs/porting.md): none of the Linux target's facilities;
# its own tests are in tests/windows/, run under Wine.
set(milfedaTargetTests windows)
