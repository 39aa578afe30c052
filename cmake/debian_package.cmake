# `cpack -G DEB`: a Debian package of the files `cmake --install` puts in place, and what
# Debian's own checker (lintian) asks of a package besides: a maintainer with an address, a
# copyright file in Debian's format, a changelog, compressed manual pages, and overrides that
# say why the statically linked viewers are as they are (packaging/debian/).
set(NOLVEX_MAINTAINER "Nolvex developers <nolvex@users.noreply.invalid>")
set(NOLVEX_RELEASE_DATE "Fri, 25 Dec 2026 00:00:00 +0000")  # of this version, in the changelog
set(NOLVEX_CHANGELOG ${CMAKE_BINARY_DIR}/packaging/changelog)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in ${NOLVEX_CHANGELOG} @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/finish_package.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/finish_package.cmake @ONLY)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nolvex)
set(CPACK_PACKAGE_VENDOR "The Nolvex developers")
set(CPACK_PACKAGE_CONTACT "${NOLVEX_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "self-displaying documents for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "A Nolvex program carries one document inside itself and shows it in the
terminal: paging, menu picks, find, help, printing and export. nolvex-embed
makes such a program for a document of your own.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the viewer needs none; nolvex-embed the C++ library and cmark-gfm
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_BINARY_DIR}/packaging/finish_package.cmake)
include(CPack)
