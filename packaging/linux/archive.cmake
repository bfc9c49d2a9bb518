# The portable Linux archive's folder (MILFEDA_PORTABLE): `cmake --install <build> --prefix
# <folder>/milfeda --strip` lays out what scripts/linux-archive.sh packs as
# milfeda-linux-x86_64.tar.gz. Everything sits beside the program, where it looks for its
# pictures and face, so the folder works wherever it is unpacked, as a game portal's desktop
# app installs it.
set(MILFEDA_ARCHIVE_LICENCES "" CACHE PATH
  "A folder of the licence texts of everything in the archive (packaging/licences.py)")
if(NOT IS_DIRECTORY "${MILFEDA_ARCHIVE_LICENCES}")
  message(FATAL_ERROR "MILFEDA_ARCHIVE_LICENCES: no folder '${MILFEDA_ARCHIVE_LICENCES}'")
endif()

install(TARGETS milfeda RUNTIME DESTINATION .)
install(FILES ${milfedaShippedFace} DESTINATION .)
include(${PROJECT_SOURCE_DIR}/cmake/pictureFiles.cmake)
set(milfedaPictures ${milfedaPictureFiles})
list(TRANSFORM milfedaPictures PREPEND ${PROJECT_SOURCE_DIR}/)
install(FILES ${milfedaPictures} DESTINATION Image)

# For a player's menu: the installed game's desktop entry, and its icon; the readme says how
# to point them at the folder.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/milfeda.desktop DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/milfeda-256.png DESTINATION . RENAME milfeda.png)
configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/readme.txt.in
  ${PROJECT_BINARY_DIR}/packaging/readme.txt @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/readme.txt DESTINATION .)

# The licences of the game, its face and each library in the program, from the folder named.
install(DIRECTORY ${MILFEDA_ARCHIVE_LICENCES}/ DESTINATION licences)
