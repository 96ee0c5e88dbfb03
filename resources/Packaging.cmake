# `cpack -G DEB` in the build folder: the Debian package of the program, the command-line
# companion and their desktop files. Library dependencies come from dpkg-shlibdeps; fonts are
# loaded at run time, so the window's font is named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sitomer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Sitomer developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "IPv4 subnet calculator with a Czech interface")
set(CPACK_PACKAGE_DESCRIPTION
    "Sitomer is a small, exact IPv4 subnet calculator with a Czech interface.\n\
Given an address and a mask (dotted, or a prefix length) it shows the network,\n\
the broadcast, the first and the last host and the number of hosts, each\n\
address also as grouped binary. sitomer-cli does the same on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Sitomer developers <sitomer@sitomer.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)

include(CPack)
