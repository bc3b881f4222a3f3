# The Debian package, made from the install rules in packaging/CMakeLists.txt:
#   cmake --build build && (cd build && cpack -G DEB)
# Its dependencies on shared libraries (Qt 6, libjpeg, the C++ runtime) are read from the
# programs by dpkg-shlibdeps; the Qt platform plugins and a Chinese font are named here.
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lumora developers")
set(LUMORA_MAINTAINER "The Lumora developers <lumora@example.org>")
set(CPACK_PACKAGE_CONTACT "${LUMORA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gomoku (five in a row) against the computer")
# CPack puts the summary on the first line and this text, line by line, after it.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
       "Lumora is a desktop Gomoku (五子棋) game for one person against the computer"
       "on a 15 x 15 board. Exactly five in a row wins; six or more in a row lose"
       "for the side that made them. The computer looks 1, 5 or 9 plies ahead, and"
       "a fourth level, 大师 (master), is a strong engine with threat searches that"
       "thinks on its own thread and gives hints (提示) for the person's next stone."
       "Games can be taken back, saved (.wzq) and opened again, and the board comes"
       "in three looks. The texts of the game are Chinese."
       "."
       "The package also holds lumora-analyze, which studies saved games from the"
       "command line, and pbrain-lumora, the computer player as a Gomocup brain for"
       "tournament managers (freestyle and exact five, boards of 15 to 20, swap2).")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LUMORA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-wqy-zenhei | fonts-noto-cjk | fonts-droid-fallback")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-ukai, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
