# The JUCE modules that the package's desktop programs use, compiled once into
# one static library (luma_juce) that every program and test links.
# Debian's JUCE ships without its bundled image and compression libraries, so
# the codecs use the system libjpeg, libpng and zlib.
include_guard(GLOBAL)

find_package(JUCE CONFIG REQUIRED)
pkg_check_modules(LUMA_JUCE_CODECS REQUIRED IMPORTED_TARGET libjpeg libpng zlib)

add_library(luma_juce STATIC)
target_link_libraries(luma_juce
  PRIVATE juce::juce_gui_basics
  PUBLIC juce::juce_recommended_config_flags PkgConfig::LUMA_JUCE_CODECS)
target_compile_definitions(luma_juce
  PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_INCLUDE_JPEGLIB_CODE=0
    JUCE_INCLUDE_PNGLIB_CODE=0
    JUCE_INCLUDE_ZLIB_CODE=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_STANDALONE_APPLICATION=1
  INTERFACE
    $<TARGET_PROPERTY:luma_juce,COMPILE_DEFINITIONS>)
target_include_directories(luma_juce
  INTERFACE $<TARGET_PROPERTY:luma_juce,INCLUDE_DIRECTORIES>)
# JUCE's own sources do not build warning-free; the programs that use it do.
target_compile_options(luma_juce PRIVATE -w)
set_target_properties(luma_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)
