# The POSIX target (Linux and the like): its own files, and what they need beyond SDL2,
# SDL2_ttf and libpng. Every target folder has a target.cmake setting the same three lists,
# and milfedaTargetMain where the target brings its own entry point instead of app/main.cpp.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# The legacy window title is written through Xlib itself (legacyTitle.cpp).
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)

# Shift-JIS conversion; iconv is part of the C library here.
set(milfedaTargetSjisSources ${CMAKE_CURRENT_LIST_DIR}/sjis.cpp)
set(milfedaTargetSources
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/endRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eventWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fileRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/japaneseFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/legacyTitle.cpp
  ${PROJECT_SOURCE_DIR}/platform/globalPointer.cpp
  ${PROJECT_SOURCE_DIR}/platform/windowPixelsKept.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendererProbe.cpp)
set(milfedaTargetLibraries PkgConfig::FONTCONFIG PkgConfig::X11)

# The game's own face, beside the program, for systems without a Japanese face (japaneseFace.cpp
# falls back to it); built with the program, so a build of the program alone can draw text.
include(${PROJECT_SOURCE_DIR}/cmake/columnFace.cmake)
function(milfedaTargetProgram program)
  add_dependencies(${program} milfeda_face)
endfunction()
