# The game's own face, for systems with no Japanese face of theirs: Noto Sans Mono CJK JP (SIL
# Open Font License, no reserved font name) cut down by packaging/subsetFont.py to the
# characters of every text in game/ and app/, and renamed, as a modified font must not pass
# for the original. It is built beside the programs, where the face lookup finds it, and goes
# into each target's release; milfedaShippedFace is its path, MILFEDA_FACE_LICENCE its licence.
# MILFEDA_FACE_CUT names a face cut already by this script elsewhere, copied instead: the
# portable archive's build runs on an older Debian without the collection, and ships the same
# bytes as the other builds.
set(MILFEDA_FACE_CUT "" CACHE FILEPATH "The game's face, cut already (empty: cut it here)")
if(NOT MILFEDA_FACE_CUT)
  set(MILFEDA_FACE_COLLECTION /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
    CACHE FILEPATH "The collection the game's face is cut from (Debian's fonts-noto-cjk)")
  set(MILFEDA_FACE_LICENCE /usr/share/doc/fonts-noto-cjk/copyright
    CACHE FILEPATH "The licence text of that collection")
  foreach(needed MILFEDA_FACE_COLLECTION MILFEDA_FACE_LICENCE)
    if(NOT EXISTS ${${needed}})
      message(FATAL_ERROR "${needed}: no ${${needed}} (Debian's fonts-noto-cjk; scripts/setup.sh installs it)")
    endif()
  endforeach()
endif()

# The file's one name, for the build and for the programs that look for it.
set(milfedaShippedFaceFile MilfedaColumn-Regular.otf)
add_compile_definitions(MILFEDA_SHIPPED_FACE_FILE="${milfedaShippedFaceFile}")
if(CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(milfedaShippedFace ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${milfedaShippedFaceFile})
else()
  set(milfedaShippedFace ${PROJECT_BINARY_DIR}/${milfedaShippedFaceFile})
endif()

# Every source the game's texts can come from: a new file or text is cut in at the next build.
file(GLOB_RECURSE milfedaTextSources CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/game/*.h ${PROJECT_SOURCE_DIR}/game/*.cpp
  ${PROJECT_SOURCE_DIR}/app/*.h ${PROJECT_SOURCE_DIR}/app/*.cpp)
if(MILFEDA_FACE_CUT)
  add_custom_command(OUTPUT ${milfedaShippedFace}
    COMMAND ${CMAKE_COMMAND} -E copy ${MILFEDA_FACE_CUT} ${milfedaShippedFace}
    DEPENDS ${MILFEDA_FACE_CUT}
    COMMENT "Copying the game's face"
    VERBATIM)
else()
  add_custom_command(OUTPUT ${milfedaShippedFace}
    COMMAND ${MILFEDA_PYTHON} ${PROJECT_SOURCE_DIR}/packaging/subsetFont.py
      ${MILFEDA_FACE_COLLECTION} "Noto Sans Mono CJK JP" ${milfedaShippedFace} ${milfedaTextSources}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/subsetFont.py ${milfedaTextSources}
      ${MILFEDA_FACE_COLLECTION}
    COMMENT "Cutting the game's texts' glyphs from Noto Sans Mono CJK JP"
    VERBATIM)
endif()
add_custom_target(milfeda_face ALL DEPENDS ${milfedaShippedFace})
