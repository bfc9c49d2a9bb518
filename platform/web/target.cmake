# The web page, built with Emscripten (scripts/web.sh sets it all up): the libraries come
# through pkg-config, and the site (page, program, preloaded pictures and the game's own face,
# cmake/columnFace.cmake) is written to <build>/site/.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "MILFEDA_TARGET=web builds with Emscripten: use scripts/web.sh")
endif()
option(MILFEDA_WEB_TESTS "Also build the browser tests' site, with the tests' own pictures" OFF)
option(MILFEDA_WEB_BENCH "Also build the benchmarks' sites: the game with each renderer, the floor" OFF)

# The libraries built for the page (scripts/lib/webDependencies.sh), through the pkg-config
# files that scripts/web.sh points PKG_CONFIG_LIBDIR at. They name the archives by absolute
# paths, which CMake would otherwise look for under Emscripten's own root alone.
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
# libpng's zlib, which its pkg-config file leaves to a shared library's own dependencies.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
set(milfedaTargetDrawLibraries PkgConfig::SDL2 PkgConfig::SDL2_TTF PkgConfig::PNG PkgConfig::ZLIB)

set(milfedaTargetSjisSources ${CMAKE_CURRENT_LIST_DIR}/sjis.cpp)
set(milfedaTargetSources
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/endRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/eventWait.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fileRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/japaneseFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/legacyTitle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendererProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windowPixels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windowScale.cpp)
set(milfedaTargetLibraries)
set(milfedaTargetMain ${CMAKE_CURRENT_LIST_DIR}/main.cpp)

# Smallest code, optimised across the game and the libraries at link time.
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)

set(milfedaWebDir ${CMAKE_CURRENT_LIST_DIR})

# Makes program into a site in folder: the page, the icons, and the program with imageDir's
# Image/ folder and the face preloaded into its file system (nothing preloaded when imageDir
# is "").
function(milfedaWebSite program folder imageDir)
  set(site ${CMAKE_BINARY_DIR}/${folder})
  set_target_properties(${program} PROPERTIES
    OUTPUT_NAME milfeda SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${site})
  target_link_options(${program} PRIVATE
    -sENVIRONMENT=web
    # The pictures are decoded at start-up into a few megabytes; growth keeps a larger
    # picture from ending the game.
    -sALLOW_MEMORY_GROWTH=1
    -sTEXTDECODER=2)
  if(imageDir)
    target_link_options(${program} PRIVATE
      "SHELL:--preload-file ${imageDir}/Image@/Image"
      "SHELL:--preload-file ${milfedaShippedFace}@/font/column.otf")
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${milfedaShippedFace})
    add_dependencies(${program} milfeda_face)
  endif()
  # The page is copied when the program links: a new page must relink it.
  set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${milfedaWebDir}/index.html)
  # The game's icon as the page's, at the sizes a tab or a home screen asks for.
  set(copies)
  foreach(size 16 32 64 256)
    list(APPEND copies COMMAND ${CMAKE_COMMAND} -E copy
      ${PROJECT_SOURCE_DIR}/packaging/icons/milfeda-${size}.png ${site}/icon-${size}.png)
  endforeach()
  add_custom_command(TARGET ${program} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${milfedaWebDir}/index.html ${site}/index.html
    ${copies}
    VERBATIM)
endfunction()

# The game's program is the site.
function(milfedaTargetProgram program)
  milfedaWebSite(${program} site ${PROJECT_SOURCE_DIR})
endfunction()

# In place of the desktop's install rules: the site's variants for the tests and benchmarks.
set(milfedaTargetPackaging ${CMAKE_CURRENT_LIST_DIR}/sites.cmake)
