# The fake platform (fakePlatform.*) and the pure platform units it links exactly as the real
# platform does (it decides each flip's push with the frame records, and each frame's steps,
# rest, taps and clock with the frame loop): one library for the game's tests and the
# benchmarks alike.
add_library(milfeda_fake_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/fakePlatform.cpp
  ${PROJECT_SOURCE_DIR}/platform/frameRecord.cpp
  ${PROJECT_SOURCE_DIR}/platform/frameLoop.cpp
  ${PROJECT_SOURCE_DIR}/platform/stepClock.cpp)
target_include_directories(milfeda_fake_platform PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(milfeda_fake_platform PUBLIC milfeda_sjis)
