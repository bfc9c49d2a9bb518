# The Windows release: milfeda-windows-x64.zip in the build folder, holding milfeda/ with the
# exe, the pictures, the fallback face and the licence texts. Built with the program.
find_program(MILFEDA_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(windowsPackaging ${PROJECT_SOURCE_DIR}/packaging/windows)

# The fallback face: Noto Sans Mono CJK JP (SIL Open Font License, no reserved font name)
# cut down to the characters of the text column, and renamed: a modified font must not pass
# for the original.
set(MILFEDA_FACE_COLLECTION /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
  CACHE FILEPATH "The collection the fallback face is cut from (Debian's fonts-noto-cjk)")
set(MILFEDA_FACE_LICENCE /usr/share/doc/fonts-noto-cjk/copyright
  CACHE FILEPATH "The licence text of that collection")
set(fallbackFace ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/MilfedaColumn-Regular.otf)
add_custom_command(OUTPUT ${fallbackFace}
  COMMAND ${MILFEDA_PYTHON} ${windowsPackaging}/subsetFont.py ${MILFEDA_FACE_COLLECTION}
    "Noto Sans Mono CJK JP" ${PROJECT_SOURCE_DIR}/game/hud.h ${fallbackFace}
  DEPENDS ${windowsPackaging}/subsetFont.py ${PROJECT_SOURCE_DIR}/game/hud.h
    ${MILFEDA_FACE_COLLECTION}
  COMMENT "Cutting the text column's glyphs from Noto Sans Mono CJK JP"
  VERBATIM)
add_custom_target(milfeda_face ALL DEPENDS ${fallbackFace})

# What goes in, as NAME=FILE pairs under milfeda/. The exe goes in stripped: its debugging
# information would triple its size.
set(strippedProgram ${PROJECT_BINARY_DIR}/packaging/milfeda.exe)
set(zipContents milfeda.exe=${strippedProgram} MilfedaColumn-Regular.otf=${fallbackFace})
set(zipInputs ${fallbackFace})
foreach(picture ポムリナ改 おにぎり 背景470 背景フル メニュー画面 終了画面)
  list(APPEND zipContents Image/${picture}.png=${PROJECT_SOURCE_DIR}/Image/${picture}.png)
  list(APPEND zipInputs ${PROJECT_SOURCE_DIR}/Image/${picture}.png)
endforeach()
# Each library's text is its Debian source package's copyright file (scripts/windows.sh
# puts them beside the libraries it built).
foreach(library SDL2 SDL2_ttf FreeType libpng zlib)
  set(licence ${MILFEDA_WINDOWS_DEPS}/licences/${library}.txt)
  if(NOT EXISTS ${licence})
    message(FATAL_ERROR "No licence text for ${library}: ${licence}")
  endif()
  list(APPEND zipContents licences/${library}.txt=${licence})
  list(APPEND zipInputs ${licence})
endforeach()
list(APPEND zipContents licences/MilfedaColumn-font.txt=${MILFEDA_FACE_LICENCE}
  licences/Milfeda.txt=${PROJECT_SOURCE_DIR}/LICENSE)
list(APPEND zipInputs ${MILFEDA_FACE_LICENCE} ${PROJECT_SOURCE_DIR}/LICENSE)

set(windowsZip ${PROJECT_BINARY_DIR}/milfeda-windows-x64.zip)
add_custom_command(OUTPUT ${windowsZip}
  COMMAND ${CMAKE_STRIP} -o ${strippedProgram} $<TARGET_FILE:milfeda>
  COMMAND ${MILFEDA_PYTHON} ${windowsPackaging}/makeZip.py ${windowsZip} milfeda ${zipContents}
  DEPENDS milfeda ${windowsPackaging}/makeZip.py ${zipInputs}
  BYPRODUCTS ${strippedProgram}
  COMMENT "Packing milfeda-windows-x64.zip"
  VERBATIM)
add_custom_target(milfeda_zip ALL DEPENDS ${windowsZip})
