# The site's variants (included by the top level once the game's program exists): with
# MILFEDA_WEB_TESTS the browser tests' site, with MILFEDA_WEB_BENCH the benchmarks' sites.

# The browser tests' site: the same program with the tests' flat-colour pictures; and, run
# under node from the build's tests/ (tests/web/webBuild.js), the Shift-JIS conversion alone
# and the table of file reading every target runs (tests/fileRead/), on the page's file system.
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
  target_link_libraries(milfeda_sjis_probe PRIVATE milfeda_sjis milfeda_picture_files)

  # GoogleTest as scripts/lib/webDependencies.sh built it for the page.
  find_package(GTest CONFIG REQUIRED)
  add_subdirectory(${PROJECT_SOURCE_DIR}/support ${CMAKE_BINARY_DIR}/support)
  add_subdirectory(${PROJECT_SOURCE_DIR}/tests/fileRead ${CMAKE_BINARY_DIR}/tests/fileRead)
  foreach(program milfeda_sjis_probe file_read_tests)
    target_link_options(${program} PRIVATE -sENVIRONMENT=node)
    set_target_properties(${program} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  endforeach()
  set_target_properties(milfeda_sjis_probe PROPERTIES OUTPUT_NAME sjisProbe)
  set_target_properties(file_read_tests PROPERTIES OUTPUT_NAME fileReadTests)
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

if(MILFEDA_WEB_TESTS)
  milfedaWebTestTargets()
endif()
if(MILFEDA_WEB_BENCH)
  milfedaWebBenchTargets()
endif()
