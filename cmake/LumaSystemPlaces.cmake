# The places outside the package root where the system looks for a package:
# desktop entries and their icons, the session's autostart entries, commands
# on the PATH, manual pages, shell completions and udev rules.
#
# They are installed as the component "system", which a plain
# `cmake --install` leaves out (a local or test install never writes to
# /usr or /etc). The Debian package holds it; a system install from source
# adds it with `cmake --install <build> --component system`. Every file of
# the component is listed in the package receipt folder
# (com.veltronic.LUMA-K90.pkg.system-files), so that the uninstaller's
# removal script removes exactly these.
include_guard(GLOBAL)

set(LUMA_SYSTEM_COMPONENT system)
set(LUMA_SYSTEM_APPLICATIONS_DIR /usr/share/applications)
set(LUMA_SYSTEM_ICONS_DIR /usr/share/icons/hicolor/scalable/apps)
set(LUMA_SYSTEM_AUTOSTART_DIR /etc/xdg/autostart)
set(LUMA_SYSTEM_BIN_DIR /usr/bin)
set(LUMA_SYSTEM_MAN_DIR /usr/share/man)
set(LUMA_SYSTEM_COMPLETIONS_DIR /usr/share/bash-completion/completions)

# The commands of the package root's bin/ that are linked into /usr/bin.
# Each name is a target of the build that is installed into bin/.
set(LUMA_PATH_COMMANDS luma-k90 luma-k90-info luma-k90-emulator)

# Manual pages (<command>.<section>) and bash completions (named after their
# command) are found in these folders.
set(LUMA_MAN_PAGES_DIR "${PROJECT_SOURCE_DIR}/packaging/man")
set(LUMA_COMPLETIONS_DIR "${PROJECT_SOURCE_DIR}/packaging/bash-completion")

# Records an absolute path the component installs, for the removal list.
function(_luma_system_file path)
  set_property(GLOBAL APPEND PROPERTY LUMA_SYSTEM_FILES "${path}")
endfunction()

# install(FILES) into a system place, listed for removal.
function(luma_install_system_file file folder)
  cmake_parse_arguments(S "" "RENAME" "" ${ARGN})
  get_filename_component(name "${file}" NAME)
  if(S_RENAME)
    set(name "${S_RENAME}")
  endif()
  install(FILES "${file}" DESTINATION "${folder}" RENAME "${name}"
          COMPONENT ${LUMA_SYSTEM_COMPONENT} EXCLUDE_FROM_ALL)
  _luma_system_file("${folder}/${name}")
endfunction()

# luma_install_desktop_entry(<template .desktop.in> EXECUTABLE <path under the root>
#                            [ICON <svg>] [AUTOSTART])
# The template names the program as @LUMA_DESKTOP_EXECUTABLE@, written at
# install time with the root the package is installed to. An application
# entry goes to the root's share/applications and to the system's
# applications folder, its icon (named like the entry) to the hicolor theme
# of both; an AUTOSTART entry goes to the system's autostart folder only.
function(luma_install_desktop_entry template)
  cmake_parse_arguments(D "AUTOSTART" "EXECUTABLE;ICON" "" ${ARGN})
  get_filename_component(name "${template}" NAME)
  string(REGEX REPLACE "\\.in$" "" name "${name}")
  set(entry "${CMAKE_CURRENT_BINARY_DIR}/${name}")
  set(write_entry "
    set(LUMA_DESKTOP_EXECUTABLE \"\${CMAKE_INSTALL_PREFIX}/${D_EXECUTABLE}\")
    configure_file(\"${template}\" \"${entry}\" @ONLY)")
  install(CODE "${write_entry}" COMPONENT ${LUMA_SYSTEM_COMPONENT} EXCLUDE_FROM_ALL)
  if(D_AUTOSTART)
    luma_install_system_file("${entry}" "${LUMA_SYSTEM_AUTOSTART_DIR}")
    return()
  endif()
  install(CODE "${write_entry}")
  install(FILES "${entry}" DESTINATION share/applications)
  luma_install_system_file("${entry}" "${LUMA_SYSTEM_APPLICATIONS_DIR}")
  if(D_ICON)
    string(REGEX REPLACE "\\.desktop$" ".svg" icon "${name}")
    install(FILES "${D_ICON}" DESTINATION share/icons/hicolor/scalable/apps RENAME "${icon}")
    luma_install_system_file("${D_ICON}" "${LUMA_SYSTEM_ICONS_DIR}" RENAME "${icon}")
  endif()
endfunction()

# The links into /usr/bin, the manual pages (compressed, as Debian keeps
# them) and the completions; then the list of every system file, which goes
# to the receipt folder. Called once, after every program is added.
function(luma_install_system_places)
  foreach(command ${LUMA_PATH_COMMANDS})
    if(NOT TARGET ${command})
      continue()
    endif()
    set(link "${CMAKE_BINARY_DIR}/system-places/bin/${command}")
    file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/system-places/bin")
    file(CREATE_LINK "${CMAKE_INSTALL_PREFIX}/bin/${command}" "${link}" SYMBOLIC)
    luma_install_system_file("${link}" "${LUMA_SYSTEM_BIN_DIR}")
  endforeach()

  file(GLOB pages "${LUMA_MAN_PAGES_DIR}/*.[1-8]")
  set(compressed_pages "")
  foreach(page ${pages})
    get_filename_component(name "${page}" NAME)
    string(REGEX MATCH "[1-8]$" section "${name}")
    set(compressed "${CMAKE_BINARY_DIR}/system-places/man/${name}.gz")
    add_custom_command(OUTPUT "${compressed}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/system-places/man"
      COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh "${page}" "${compressed}"
      DEPENDS "${page}" VERBATIM)
    list(APPEND compressed_pages "${compressed}")
    luma_install_system_file("${compressed}" "${LUMA_SYSTEM_MAN_DIR}/man${section}")
  endforeach()
  add_custom_target(luma_man_pages ALL DEPENDS ${compressed_pages})

  file(GLOB completions "${LUMA_COMPLETIONS_DIR}/*")
  foreach(completion ${completions})
    luma_install_system_file("${completion}" "${LUMA_SYSTEM_COMPLETIONS_DIR}")
  endforeach()

  get_property(files GLOBAL PROPERTY LUMA_SYSTEM_FILES)
  list(SORT files)
  list(JOIN files "\n" listing)
  set(list_file "${CMAKE_BINARY_DIR}/system-places/com.veltronic.${LUMA_DEVICE_NAME}.pkg.system-files")
  file(CONFIGURE OUTPUT "${list_file}" CONTENT "${listing}\n" @ONLY)
  install(FILES "${list_file}" DESTINATION "${LUMA_RECEIPTS_DIR}"
          COMPONENT ${LUMA_SYSTEM_COMPONENT} EXCLUDE_FROM_ALL)
endfunction()
