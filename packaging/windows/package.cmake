# The Windows release: milfeda-windows-x64.zip in the build folder, holding milfeda/ with the
# exe, its readme, the pictures, the game's own face (cmake/columnFace.cmake) and the licence
# texts. Built with the program.
find_program(MILFEDA_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(windowsPackaging ${PROJECT_SOURCE_DIR}/packaging/windows)

# What goes in, as NAME=FILE pairs under milfeda/. The exe goes in stripped: its debugging
# information would triple its size.
set(strippedProgram ${PROJECT_BINARY_DIR}/packaging/milfeda.exe)
set(zipContents milfeda.exe=${strippedProgram} ${milfedaShippedFaceFile}=${milfedaShippedFace})
set(zipInputs ${milfedaShippedFace})

# The player's readme beside the exe, with this version's number, as Notepad reads it.
set(windowsReadme ${PROJECT_BINARY_DIR}/packaging/readme.txt)
add_custom_command(OUTPUT ${windowsReadme}
  COMMAND ${MILFEDA_PYTHON} ${windowsPackaging}/windowsText.py
    ${windowsPackaging}/readme.txt.in ${windowsReadme} ${PROJECT_VERSION}
  DEPENDS ${windowsPackaging}/windowsText.py ${windowsPackaging}/readme.txt.in
  COMMENT "Writing the Windows readme"
  VERBATIM)
list(APPEND zipContents readme.txt=${windowsReadme})
list(APPEND zipInputs ${windowsReadme})
include(${PROJECT_SOURCE_DIR}/cmake/pictureFiles.cmake)
foreach(picture IN LISTS milfedaPictureFiles)
  list(APPEND zipContents ${picture}=${PROJECT_SOURCE_DIR}/${picture})
  list(APPEND zipInputs ${PROJECT_SOURCE_DIR}/${picture})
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
