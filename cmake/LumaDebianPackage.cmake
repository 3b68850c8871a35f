# The Debian package (`cpack -G DEB` in the build folder): the same install
# rules as `cmake --install`, with the package root /opt/luma-k90, plus the
# system places (LumaSystemPlaces.cmake) and the Debian-only files below.
# The udev rule that a plain install puts into LUMA_UDEV_RULES_DIR (the
# component "udev-rule") is left out: the package has it in the system's
# rule folder instead.
include_guard(GLOBAL)

set(LUMA_DEBIAN_COMPONENT debian)
set(LUMA_DEBIAN_PACKAGE_ROOT /opt/luma-k90)
set(_debian "${PROJECT_SOURCE_DIR}/packaging/debian")
set(_debian_out "${CMAKE_BINARY_DIR}/debian")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME luma-k90)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "LUMA-K90 software for Linux <luma-k90@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "software of the LUMA-K90 USB DJ controller")
set(CPACK_PACKAGE_DESCRIPTION [[
Reads and changes the controller's internal settings, puts the saved
settings back whenever the controller is plugged in, keeps the settings file
in step with effect changes made on the controller, and sends a picture to
the controller's display. An emulated controller lets the programs run
without hardware.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# JUCE loads the X11 libraries at run time, so the linker cannot name them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libx11-6, libxext6, libxrandr2, libxinerama1, libxcursor1, libxrender1")
# pkexec asks for the administrator's password when the uninstaller removes
# the package for a user who is not root.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkexec")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA "${_debian}/postinst;${_debian}/postrm")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
# Absolute destinations (the system places) land in the package's tree.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_INSTALL_CMAKE_PROJECTS
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};Unspecified;/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};${LUMA_SYSTEM_COMPONENT};/"
  "${CMAKE_BINARY_DIR};${PROJECT_NAME};${LUMA_DEBIAN_COMPONENT};/")
# The system's /opt is not the package's (see the script).
set(CPACK_POST_BUILD_SCRIPTS "${_debian}/leave-opt-to-the-system.cmake")
set(CPACK_PROJECT_CONFIG_FILE "${_debian_out}/package-root-check.cmake")
file(CONFIGURE OUTPUT "${CPACK_PROJECT_CONFIG_FILE}" CONTENT [[
# The programs look for their package root where the build was made for.
if(NOT "@CMAKE_INSTALL_PREFIX@" STREQUAL "@LUMA_DEBIAN_PACKAGE_ROOT@")
  message(FATAL_ERROR "The Debian package needs a build configured with "
    "-DCMAKE_INSTALL_PREFIX=@LUMA_DEBIAN_PACKAGE_ROOT@ (this one: @CMAKE_INSTALL_PREFIX@)")
endif()
]] @ONLY)

# Debian-only files: the udev rule in the system's rule folder, the
# copyright and changelog, lintian's overrides (explained in the README).
set(_doc /usr/share/doc/${CPACK_PACKAGE_NAME})
configure_file("${_debian}/changelog.in" "${_debian_out}/changelog" @ONLY)
add_custom_command(OUTPUT "${_debian_out}/changelog.gz"
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh "${_debian_out}/changelog"
          "${_debian_out}/changelog.gz"
  DEPENDS "${_debian}/changelog.in" VERBATIM)
add_custom_target(luma_debian_changelog ALL DEPENDS "${_debian_out}/changelog.gz")
install(FILES "${PROJECT_BINARY_DIR}/packaging/70-luma-k90.rules"
        DESTINATION /usr/lib/udev/rules.d
        COMPONENT ${LUMA_DEBIAN_COMPONENT} EXCLUDE_FROM_ALL)
install(FILES "${_debian}/copyright" "${_debian_out}/changelog.gz" DESTINATION "${_doc}"
        COMPONENT ${LUMA_DEBIAN_COMPONENT} EXCLUDE_FROM_ALL)
install(FILES "${_debian}/lintian-overrides" DESTINATION /usr/share/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME} COMPONENT ${LUMA_DEBIAN_COMPONENT} EXCLUDE_FROM_ALL)

include(CPack)
