# The pictures the game loads, from the game's own list of them (app/pictureFiles.h): sets
# milfedaPictureFiles to their paths under the source tree's root ("Image/....png"), in order.
file(STRINGS ${PROJECT_SOURCE_DIR}/app/pictureFiles.h milfedaPictureLines ENCODING UTF-8 REGEX "\"Image/[^\"\\\\]+\\.png\"")
set(milfedaPictureFiles)
foreach(line IN LISTS milfedaPictureLines)
  string(REGEX MATCH "\"(Image/[^\"\\\\]+\\.png)\"" match "${line}")
  list(APPEND milfedaPictureFiles ${CMAKE_MATCH_1})
endforeach()
list(LENGTH milfedaPictureFiles milfedaPictureCount)
if(NOT milfedaPictureCount EQUAL 6)
  message(FATAL_ERROR "app/pictureFiles.h: found ${milfedaPictureCount} pictures, not the game's six")
endif()
