# The Windows release: milfeda-windows-x64.zip in the build folder, holding milfeda/ with the
# exe, its readme, the pictures, the game's own face (cmake/columnFace.cmake) and the licence
# texts. Built with the program.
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
# The licences of what the zip holds (packaging/licences.py): the game's, its face's, and each
# library's own text from the source tree it was built from (MILFEDA_LICENCE_TREES, NAME=TREE
# pairs from scripts/windows.sh), with the notices of the code from elsewhere that the
# libraries build in and this exe links: SDL2's HIDAPI (game controllers) and yuv2rgb, and
# FreeType's BDF and PCF drivers. The link map tells what the exe links, and the zip's check
# holds the two together. CRLF line ends, for Notepad.
set(licenceComponents Milfeda=${PROJECT_SOURCE_DIR} face=${milfedaShippedFace}
  ${MILFEDA_LICENCE_TREES} SDL2/HIDAPI SDL2/yuv2rgb FreeType/BDF FreeType/PCF)
foreach(needed SDL2 SDL2_ttf FreeType libpng zlib MinGW-w64-runtime winpthreads)
  if(NOT "${MILFEDA_LICENCE_TREES}" MATCHES "(^|;)${needed}=")
    message(FATAL_ERROR "MILFEDA_LICENCE_TREES names no source tree for ${needed}'s licence")
  endif()
endforeach()
set(licenceDir ${PROJECT_BINARY_DIR}/packaging/licences)
# The list written down, and rewritten only when it changes (another library version's tree, a
# component more), so that the licences are written again exactly then.
string(REPLACE ";" "\n" licenceList "${licenceComponents}\n")
set(licenceListFile ${licenceDir}.list)
set(writtenList "")
if(EXISTS ${licenceListFile})
  file(READ ${licenceListFile} writtenList)
endif()
if(NOT writtenList STREQUAL licenceList)
  file(WRITE ${licenceListFile} "${licenceList}")
endif()
add_custom_command(OUTPUT ${licenceDir}.stamp
  COMMAND ${CMAKE_COMMAND} -E remove_directory ${licenceDir}
  COMMAND ${MILFEDA_PYTHON} ${PROJECT_SOURCE_DIR}/packaging/licences.py folder ${licenceDir} --crlf
    ${licenceComponents}
  COMMAND ${CMAKE_COMMAND} -E touch ${licenceDir}.stamp
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/licences.py ${PROJECT_SOURCE_DIR}/LICENSE ${milfedaShippedFace}
    ${licenceListFile}
  COMMENT "Writing the licences"
  VERBATIM)
list(APPEND zipContents licences=${licenceDir})
list(APPEND zipInputs ${licenceDir}.stamp)

set(windowsZip ${PROJECT_BINARY_DIR}/milfeda-windows-x64.zip)
add_custom_command(OUTPUT ${windowsZip}
  COMMAND ${CMAKE_STRIP} -o ${strippedProgram} $<TARGET_FILE:milfeda>
  COMMAND ${MILFEDA_PYTHON} ${windowsPackaging}/makeZip.py ${windowsZip} milfeda ${zipContents}
  DEPENDS milfeda ${windowsPackaging}/makeZip.py ${zipInputs}
  BYPRODUCTS ${strippedProgram}
  COMMENT "Packing milfeda-windows-x64.zip"
  VERBATIM)
add_custom_target(milfeda_zip ALL DEPENDS ${windowsZip})
