# The image tool's HID connection (hidapi on hidraw, a udev monitor for
# arrivals and removals). No JUCE here: the application hands it its message
# thread through HidUtilJuce.h.
add_library(luma_imagetool_hid STATIC
  ${CMAKE_CURRENT_LIST_DIR}/HidUtil.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidReportChannel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidDeviceWatcher.cpp
)
target_include_directories(luma_imagetool_hid PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(luma_imagetool_hid
  PUBLIC luma_platform Threads::Threads
  PRIVATE PkgConfig::HIDAPI PkgConfig::UDEV)
