# The pictures the game loads, from their one list, app/pictureFiles.txt: sets
# milfedaPictureFiles to their paths under the source tree's root ("Image/....png"), in order,
# and makes the entries of app/pictureFiles.h's table (cmake/pictureFiles.py), which the
# milfeda_picture_files library puts on the include path of whatever links it. Made while
# configuring: an edited list configures the build again.
include_guard(GLOBAL)
set(milfedaPictureList ${PROJECT_SOURCE_DIR}/app/pictureFiles.txt)
set(milfedaPictureInclude ${PROJECT_BINARY_DIR}/generated/include)
execute_process(
  COMMAND ${MILFEDA_PYTHON} ${PROJECT_SOURCE_DIR}/cmake/pictureFiles.py ${milfedaPictureList}
    ${milfedaPictureInclude}/app/pictureFileEntries.h
  RESULT_VARIABLE pictureTableResult)
if(NOT pictureTableResult EQUAL 0)
  message(FATAL_ERROR "cmake/pictureFiles.py could not read ${milfedaPictureList}")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${milfedaPictureList} ${PROJECT_SOURCE_DIR}/cmake/pictureFiles.py)
add_library(milfeda_picture_files INTERFACE)
target_include_directories(milfeda_picture_files INTERFACE ${milfedaPictureInclude})

# The script has checked each line; here only the path is taken.
file(STRINGS ${milfedaPictureList} milfedaPictureLines ENCODING UTF-8 REGEX "^[A-Za-z_]")
set(milfedaPictureFiles)
foreach(line IN LISTS milfedaPictureLines)
  string(REGEX REPLACE "^[^ ]+ " "" picture "${line}")
  list(APPEND milfedaPictureFiles ${picture})
endforeach()
