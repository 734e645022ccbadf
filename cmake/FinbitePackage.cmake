# The Debian package: `cpack -G DEB` in a build folder (the release one) makes
# finbite_<version>_<arch>.deb from what `cmake --install` puts in place, under /usr. Its
# dependencies are worked out by dpkg-shlibdeps from the libraries the program and its SDL
# module link; the fonts, which the game opens by path, are named here.
set(CPACK_PACKAGE_NAME finbite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Finbite developers")
set(CPACK_PACKAGE_CONTACT "The Finbite developers <finbite@finbite.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "underwater arcade game: steer a small fish, eat and grow")
# Lines of at most 80 characters, as Debian's tools read a description.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A single-player 2D underwater arcade game. Steer a small fish through a\n"
  "bounded sea, eat fish of the level's kind, grow with every bite and, from\n"
  "the fourth level on, eat the boss. Every picture, the music and the sounds\n"
  "are made by the game itself.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://finbite.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
include(CPack)
