# "cpack -G DEB" in the build folder makes the Debian package of everything "cmake --install"
# puts in place. dpkg-shlibdeps works out the libraries it depends on.
set(CPACK_PACKAGE_NAME quilla)
set(CPACK_PACKAGE_VENDOR "Tessaly")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tessaly <support@quilla.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "diary suite with password-protected diaries")
set(CPACK_PACKAGE_DESCRIPTION
    "Quilla keeps password-protected diaries: dated rich-text entries with moods and\n"
    "parameters, health ratings, a body pain map and voice notes, plus reminders, a day\n"
    "planner, contacts, medications, a nutrition book and graphs. The command-line\n"
    "companion quillactl reads diaries for scripts and backups.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY quilla)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quilla.example.org/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows ask for DejaVu by name; without any font every letter is an empty box.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, hunspell-en-us, qt6-qpa-plugins")
# The desktop's caches of launchers, file types and icons are refreshed by dpkg's triggers.

set(CPACK_GENERATOR DEB)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/build.*/" "/\\\\.git/" "/\\\\.cache/")
include(CPack)
