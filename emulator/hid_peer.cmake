# The controller's HID side: the picture exchange model (luma_emulator_hid_peer,
# pure logic) and its hidraw node on the test bed (luma_emulator_hid).
include_guard(GLOBAL)

# GLOBAL: the folders of several tests include this file.
pkg_check_modules(LUMA_HID_PEER_JPEG REQUIRED IMPORTED_TARGET GLOBAL libjpeg)

add_library(luma_emulator_hid_peer STATIC ${CMAKE_CURRENT_LIST_DIR}/hid_peer.cpp)
target_include_directories(luma_emulator_hid_peer PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(luma_emulator_hid_peer
  PUBLIC Threads::Threads PRIVATE PkgConfig::LUMA_HID_PEER_JPEG)

if(UMOCKDEV_FOUND)
  add_library(luma_emulator_hid STATIC ${CMAKE_CURRENT_LIST_DIR}/hid_peer_testbed.cpp)
  target_link_libraries(luma_emulator_hid PUBLIC luma_emulator luma_emulator_hid_peer)
endif()
