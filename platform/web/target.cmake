# The web page, built with Emscripten (scripts/web.sh sets it all up): the libraries come from
# MILFEDA_WEB_PREFIX through pkg-config, the column's face is MILFEDA_WEB_FONT, and the site
# (page, program, preloaded pictures and face) is written to <build>/site/.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "MILFEDA_TARGET=web builds with Emscripten: use scripts/web.sh")
endif()
set(MILFEDA_WEB_FONT "" CACHE FILEPATH "The text column's face, cut by scripts/lib/columnFont.py")
option(MILFEDA_WEB_TESTS "Also build the browser tests' site, with the tests' own pictures" OFF)
option(MILFEDA_WEB_BENCH "Also build the benchmarks' sites: the game with each renderer, the floor" OFF)

# libpng's zlib, which its pkg-config file leaves to the static link to name.
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)

set(milfedaTargetSjisSources ${CMAKE_CURRENT_LIST_DIR}/sjis.cpp)
set(milfedaTargetSources
  ${CMAKE_CURRENT_LIST_DIR}/clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/endRequests.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fileRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/japaneseFace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rendererProbe.cpp)
set(milfedaTargetLibraries PkgConfig::ZLIB)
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
      "SHELL:--preload-file ${MILFEDA_WEB_FONT}@/font/column.otf")
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${MILFEDA_WEB_FONT})
  endif()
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

# The game's targets exist only once the top level has made them.
function(milfedaWebTargets)
  if(NOT MILFEDA_WEB_FONT)
    message(FATAL_ERROR "MILFEDA_WEB_FONT must name the column's face")
  endif()
  milfedaWebSite(milfeda site ${PROJECT_SOURCE_DIR})
  if(MILFEDA_WEB_TESTS)
    milfedaWebTestTargets()
  endif()
  if(MILFEDA_WEB_BENCH)
    milfedaWebBenchTargets()
  endif()
endfunction()

# The benchmarks' sites under bench/: the game with each of SDL's two renderers (the answer
# of bench/web/renderer*.cpp linked in place of the page's), and the floor page with each.
function(milfedaWebBenchTargets)
  foreach(renderer Software Webgl)
    string(TOLOWER ${renderer} name)
    add_executable(bench_game_${name} ${milfedaTargetMain}
      ${PROJECT_SOURCE_DIR}/bench/web/renderer${renderer}.cpp $<TARGET_OBJECTS:milfeda_game>)
    target_include_directories(bench_game_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(bench_game_${name} PRIVATE milfeda_platform)
    milfedaWebSite(bench_game_${name} bench/game-${name} ${PROJECT_SOURCE_DIR})

    add_executable(bench_floor_${name} ${PROJECT_SOURCE_DIR}/bench/web/floor.cpp)
    target_link_libraries(bench_floor_${name} PRIVATE PkgConfig::SDL2)
    milfedaWebSite(bench_floor_${name} bench/floor-${name} "")
  endforeach()
  target_compile_definitions(bench_floor_software PRIVATE
    FLOOR_WINDOW_FLAGS=0 FLOOR_RENDERER_FLAGS=SDL_RENDERER_SOFTWARE)
  target_compile_definitions(bench_floor_webgl PRIVATE
    FLOOR_WINDOW_FLAGS=SDL_WINDOW_OPENGL
    "FLOOR_RENDERER_FLAGS=SDL_RENDERER_ACCELERATED|SDL_RENDERER_PRESENTVSYNC")
endfunction()

# The browser tests' site: the same program with the tests' flat-colour pictures; and the
# Shift-JIS conversion alone, run under node.
function(milfedaWebTestTargets)
  set(pictures ${CMAKE_BINARY_DIR}/test-pictures)
  set(painter ${PROJECT_SOURCE_DIR}/tests/web/testPictures.js)
  find_program(NODE node REQUIRED)
  add_custom_command(OUTPUT ${pictures}/painted
    COMMAND ${NODE} ${painter} ${pictures}
    COMMAND ${CMAKE_COMMAND} -E touch ${pictures}/painted
    DEPENDS ${painter}
    COMMENT "Painting the tests' pictures"
    VERBATIM)
  add_custom_target(milfeda_test_pictures DEPENDS ${pictures}/painted)
  add_executable(milfeda_test_site ${milfedaTargetMain} $<TARGET_OBJECTS:milfeda_game>)
  target_link_libraries(milfeda_test_site PRIVATE milfeda_platform)
  add_dependencies(milfeda_test_site milfeda_test_pictures)
  set_property(TARGET milfeda_test_site APPEND PROPERTY LINK_DEPENDS ${pictures}/painted)
  milfedaWebSite(milfeda_test_site test-site ${pictures})

  add_executable(milfeda_sjis_probe ${PROJECT_SOURCE_DIR}/tests/web/sjisProbe.cpp)
  target_link_libraries(milfeda_sjis_probe PRIVATE milfeda_sjis)
  target_link_options(milfeda_sjis_probe PRIVATE -sENVIRONMENT=node)
  set_target_properties(milfeda_sjis_probe PROPERTIES
    OUTPUT_NAME sjisProbe SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL milfedaWebTargets)
