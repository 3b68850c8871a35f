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
