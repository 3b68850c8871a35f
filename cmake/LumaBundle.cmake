# Bundle layout helpers: every program of the package is installed as a
# bundle folder (X.app/Contents/{Info.plist,MacOS,Resources}) under the
# package root.

# The controller's IDs come from protocol/usb_identity.h, the one place
# that defines them.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../protocol/usb_identity.h" _luma_pid_line
     REGEX "kProductId = 0x[0-9A-Fa-f]+")
string(REGEX MATCH "0x[0-9A-Fa-f]+" _luma_pid_hex "${_luma_pid_line}")
math(EXPR LUMA_USB_PRODUCT_ID "${_luma_pid_hex}" OUTPUT_FORMAT DECIMAL)
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/../protocol/usb_identity.h" _luma_vid_line
     REGEX "kVendorId = 0x[0-9A-Fa-f]+")
string(REGEX MATCH "0x[0-9A-Fa-f]+" LUMA_USB_VENDOR_ID_HEX "${_luma_vid_line}")
string(SUBSTRING "${LUMA_USB_VENDOR_ID_HEX}" 2 -1 LUMA_USB_VENDOR_ID_HEX)
string(SUBSTRING "${_luma_pid_hex}" 2 -1 LUMA_USB_PRODUCT_ID_HEX)
string(TOLOWER "${LUMA_USB_VENDOR_ID_HEX}" LUMA_USB_VENDOR_ID_HEX)
string(TOLOWER "${LUMA_USB_PRODUCT_ID_HEX}" LUMA_USB_PRODUCT_ID_HEX)

set(LUMA_DEVICE_NAME "LUMA-K90")
set(LUMA_APPS_DIR "Applications/Veltran/${LUMA_DEVICE_NAME}")
set(LUMA_FRAMEWORK_DIR "Library/Frameworks/${LUMA_DEVICE_NAME}Setup.framework")
set(LUMA_RECEIPTS_DIR "private/var/db/receipts")

# luma_info_plist(<output file> NAME <bundle name> EXECUTABLE <exe>
#                 IDENTIFIER <bundle id>)
function(luma_info_plist out)
  cmake_parse_arguments(B "" "NAME;EXECUTABLE;IDENTIFIER" "" ${ARGN})
  set(BUNDLE_NAME "${B_NAME}")
  set(BUNDLE_EXECUTABLE "${B_EXECUTABLE}")
  set(BUNDLE_IDENTIFIER "${B_IDENTIFIER}")
  configure_file("${PROJECT_SOURCE_DIR}/packaging/Info.plist.in" "${out}" @ONLY)
endfunction()

# luma_install_app_bundle(<target> BUNDLE <path of X.app under the root>
#                         NAME <bundle name> IDENTIFIER <bundle id>)
# Installs the target's executable as Contents/MacOS/<output name> and a
# generated Contents/Info.plist.
function(luma_install_app_bundle target)
  cmake_parse_arguments(B "" "BUNDLE;NAME;IDENTIFIER" "" ${ARGN})
  get_target_property(exe ${target} OUTPUT_NAME)
  if(NOT exe)
    set(exe ${target})
  endif()
  set(plist "${CMAKE_CURRENT_BINARY_DIR}/${target}.Info.plist")
  luma_info_plist("${plist}" NAME "${B_NAME}" EXECUTABLE "${exe}"
                  IDENTIFIER "${B_IDENTIFIER}")
  install(TARGETS ${target} RUNTIME DESTINATION "${B_BUNDLE}/Contents/MacOS")
  install(FILES "${plist}" DESTINATION "${B_BUNDLE}/Contents" RENAME Info.plist)
endfunction()

# luma_install_file_list(): the list of every file the install put under the
# package root so far, one path relative to the root a line, written into
# the receipt folder as com.veltronic.<device>.pkg.files. The uninstaller's
# removal script removes exactly these files, and their folders only when
# they are empty. Called once, after every other install rule.
function(luma_install_file_list)
  install(CODE "set(_luma_list_file \"${LUMA_RECEIPTS_DIR}/com.veltronic.${LUMA_DEVICE_NAME}.pkg.files\")")
  install(CODE [[
    string(REGEX REPLACE "/+$" "" _luma_root "${CMAKE_INSTALL_PREFIX}")
    string(LENGTH "${_luma_root}/" _luma_length)
    set(_luma_files ${CMAKE_INSTALL_MANIFEST_FILES})
    list(REMOVE_DUPLICATES _luma_files)
    list(SORT _luma_files)
    set(_luma_listing "")
    foreach(_luma_file IN LISTS _luma_files)
      string(SUBSTRING "${_luma_file}" 0 ${_luma_length} _luma_head)
      if(_luma_head STREQUAL "${_luma_root}/")
        string(SUBSTRING "${_luma_file}" ${_luma_length} -1 _luma_relative)
        string(APPEND _luma_listing "${_luma_relative}\n")
      endif()
    endforeach()
    file(WRITE "$ENV{DESTDIR}${_luma_root}/${_luma_list_file}" "${_luma_listing}")
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_luma_root}/${_luma_list_file}")
  ]])
endfunction()
