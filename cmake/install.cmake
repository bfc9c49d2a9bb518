# Install layout (program, pictures, launcher, desktop entry, icons) and the Debian package.
include(GNUInstallDirs)

# The program is started only through the launcher, which first enters the pictures' folder,
# so it stays off the PATH.
set(milfedaProgramDir ${CMAKE_INSTALL_LIBEXECDIR}/milfeda)
set(milfedaDataDir ${CMAKE_INSTALL_DATADIR}/milfeda)

install(TARGETS milfeda RUNTIME DESTINATION ${milfedaProgramDir})

# Named one by one so that a missing picture fails the install instead of shipping without it.
set(milfedaPictures
  ポムリナ改.png
  おにぎり.png
  背景470.png
  背景フル.png
  メニュー画面.png
  終了画面.png)
list(TRANSFORM milfedaPictures PREPEND ${PROJECT_SOURCE_DIR}/Image/)
install(FILES ${milfedaPictures} DESTINATION ${milfedaDataDir}/Image)

# Relative paths from bin/ keep the installed tree relocatable (cmake --install --prefix, CPack).
file(RELATIVE_PATH launcherToData
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${milfedaDataDir})
file(RELATIVE_PATH launcherToProgram
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_PREFIX}/${milfedaProgramDir}/milfeda)
configure_file(${PROJECT_SOURCE_DIR}/packaging/milfeda.sh.in
  ${PROJECT_BINARY_DIR}/packaging/milfeda @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/milfeda DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/packaging/milfeda.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Made once from the character picture by packaging/make-icons.sh.
foreach(size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/milfeda-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME milfeda.png)
endforeach()

# cpack -G DEB in the build folder makes milfeda_<version>_<arch>.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME milfeda)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Milfeda maintainers")
set(CPACK_PACKAGE_CONTACT "Milfeda maintainers <maintainers@users.noreply.c-seed-cc43f763.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small mouse game: keep the rice ball from a hungry creature")
set(CPACK_PACKAGE_DESCRIPTION
  "Put the rice ball down with the mouse and keep it away from a hungry little creature\n\
that walks straight for it. The longer a chase lasts, the hungrier and faster it gets.\n\
A one-window game with Japanese text; start it from the desktop menu or with 'milfeda'.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps (dpkg-dev) adds the packages of the libraries the program really links;
# the font is loaded at run time through fontconfig, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
include(CPack)
