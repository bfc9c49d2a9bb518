# Install layout (program, pictures, launcher, desktop entry, icons, documents) and the Debian
# package.
include(GNUInstallDirs)

# Everything but the launcher goes to the same place under either kind of prefix. The launcher
# goes to bin/ for `cmake --install --prefix` (bin/ is what a user has on the PATH) and to games/
# in the Debian package (where Debian's policy puts games): one install, two components.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
set(milfedaGamesBinDir games)
set(milfedaMaintainer "${milfedaMaker} <maintainers@users.noreply.c-seed-cc43f763.example>")

# The program is started only through the launcher, which first enters the pictures' folder,
# so it stays off the PATH.
set(milfedaProgramDir ${CMAKE_INSTALL_LIBEXECDIR}/milfeda)
set(milfedaDataDir ${CMAKE_INSTALL_DATADIR}/games/milfeda)

install(TARGETS milfeda RUNTIME DESTINATION ${milfedaProgramDir})
# A stripped install (CPack) also drops the compiler's version note, as Debian's own strip does.
install(CODE "set(milfedaObjcopy \"${CMAKE_OBJCOPY}\")
set(milfedaProgram \"${milfedaProgramDir}/milfeda\")")
install(CODE [[
if(CMAKE_INSTALL_DO_STRIP)
  execute_process(COMMAND "${milfedaObjcopy}" --remove-section=.comment
    "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${milfedaProgram}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "objcopy --remove-section=.comment on ${milfedaProgram}: ${result}")
  endif()
endif()
]])

# Named one by one, as the game loads them, so that a missing picture fails the install
# instead of shipping without it.
include(${PROJECT_SOURCE_DIR}/cmake/pictureFiles.cmake)
set(milfedaPictures ${milfedaPictureFiles})
list(TRANSFORM milfedaPictures PREPEND ${PROJECT_SOURCE_DIR}/)
install(FILES ${milfedaPictures} DESTINATION ${milfedaDataDir}/Image)
# The game's own face (cmake/columnFace.cmake) in the game's working folder, where the face
# lookup finds it when the system has no Japanese face. Debian's checker wants fonts in font
# packages; this one is a cut of a few dozen glyphs under the game's own name, of no use to
# anything else, so its remarks on it are answered in the package.
install(FILES ${milfedaShippedFace} DESTINATION ${milfedaDataDir})
configure_file(${PROJECT_SOURCE_DIR}/packaging/lintian-overrides.in
  ${PROJECT_BINARY_DIR}/packaging/lintian-overrides @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME milfeda)

# Relative paths from the launcher's folder keep the installed tree relocatable (cmake --install
# --prefix, CPack). One launcher is made for each folder it can be installed to.
function(milfeda_launcher binDir component)
  file(RELATIVE_PATH launcherToData
    ${CMAKE_INSTALL_PREFIX}/${binDir} ${CMAKE_INSTALL_PREFIX}/${milfedaDataDir})
  file(RELATIVE_PATH launcherToProgram
    ${CMAKE_INSTALL_PREFIX}/${binDir} ${CMAKE_INSTALL_PREFIX}/${milfedaProgramDir}/milfeda)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/milfeda.sh.in
    ${PROJECT_BINARY_DIR}/packaging/${component}/milfeda @ONLY)
  install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/${component}/milfeda
    DESTINATION ${binDir} COMPONENT ${component} ${ARGN})
endfunction()
milfeda_launcher(${CMAKE_INSTALL_BINDIR} launcher)
milfeda_launcher(${milfedaGamesBinDir} gamesLauncher EXCLUDE_FROM_ALL)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/milfeda.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The id is reverse-DNS as software centres want it; the project has no domain of its own yet,
# so it sits under the reserved .example name until it has one.
set(milfedaAppId example.milfeda.milfeda)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${milfedaAppId}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Made once from the character picture by packaging/make-icons.sh.
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/milfeda-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME milfeda.png)
endforeach()

# The manual page and the changelog are installed compressed, as Debian wants them; -n leaves
# out the name and time, so the same sources give the same bytes.
find_program(MILFEDA_GZIP gzip)
if(NOT MILFEDA_GZIP)
  message(FATAL_ERROR "gzip is needed to compress the manual page and the changelog")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/milfeda.6.in ${PROJECT_BINARY_DIR}/packaging/milfeda.6 @ONLY)
set(milfedaDocs ${PROJECT_BINARY_DIR}/packaging/docs)
add_custom_command(
  OUTPUT ${milfedaDocs}/milfeda.6.gz ${milfedaDocs}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${milfedaDocs}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/packaging/milfeda.6 ${milfedaDocs}/milfeda.6
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/packaging/changelog ${milfedaDocs}/changelog
  COMMAND ${MILFEDA_GZIP} -9nf ${milfedaDocs}/milfeda.6 ${milfedaDocs}/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/milfeda.6 ${PROJECT_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(milfeda_docs ALL DEPENDS ${milfedaDocs}/milfeda.6.gz ${milfedaDocs}/changelog.gz)
install(FILES ${milfedaDocs}/milfeda.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${milfedaDocs}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The machine-readable copyright file takes the licence texts from LICENSE, so the two cannot
# differ.
function(milfeda_licence_text licence first last out)
  string(FIND "${licence}" "${first}" begin)
  string(FIND "${licence}" "${last}" end)
  if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
    message(FATAL_ERROR "LICENSE: no text from '${first}' to '${last}'")
  endif()
  string(LENGTH "${last}" lastLength)
  math(EXPR length "${end} + ${lastLength} - ${begin}")
  string(SUBSTRING "${licence}" ${begin} ${length} text)
  # Debian's format: each line indented by one space, an empty line written as " .".
  string(REGEX REPLACE "[ \t]+\n" "\n" text "${text}")
  string(REPLACE "\n" "\n " text " ${text}")
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  string(REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE milfedaLicence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
milfeda_licence_text("${milfedaLicence}" "Permission is hereby granted" "DEALINGS IN THE\nSOFTWARE." expatText)
milfeda_licence_text("${milfedaLicence}" "Attribution 4.0 International\n\n"
  "Creative Commons may be contacted at creativecommons.org." ccByText)
# The face's licence, as Debian's copyright file of the collection it is cut from has it
# (already in the format, indented).
file(READ ${MILFEDA_FACE_LICENCE} milfedaFaceLicence)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MILFEDA_FACE_LICENCE})
string(REGEX MATCH "\nLicense: [^\n]*\n( [^\n]*\n)+" oflText "${milfedaFaceLicence}")
string(REGEX REPLACE "^\nLicense: [^\n]*\n" "" oflText "${oflText}")
string(REGEX REPLACE "\n$" "" oflText "${oflText}")
if(NOT oflText MATCHES "SIL OPEN FONT LICENSE Version 1.1" OR NOT oflText MATCHES "FONT SOFTWARE.$")
  message(FATAL_ERROR "${MILFEDA_FACE_LICENCE}: its first licence is not the whole SIL Open Font License 1.1")
endif()
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/packaging/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cpack -G DEB in the build folder makes milfeda_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME milfeda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${milfedaMaker})
set(CPACK_PACKAGE_CONTACT ${milfedaMaintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small mouse game: keep the rice ball from a hungry creature")
# Debian shows each line indented by one space and wants them within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Put the rice ball down with the mouse and keep it away from a hungry little\n\
creature that walks straight for it. The longer a chase lasts, the hungrier\n\
and faster it gets. A one-window game with Japanese text; start it from the\n\
desktop menu or with 'milfeda'.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# One package from both components: the launcher in games/ and everything else.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL game gamesLauncher)
# dpkg-shlibdeps (dpkg-dev) adds the packages of the libraries the program really links;
# the font is loaded at run time through fontconfig, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
include(CPack)
