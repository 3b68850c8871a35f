# Precompiled headers: JUCE's module headers and GoogleTest are the heaviest
# part of the translation units that include them. Each is compiled once per
# kind of object (position-independent for libraries, PIE for programs) in a
# small donor target, and the targets that compile against JUCE or GoogleTest
# reuse the donor's header instead of parsing it again.
# Loading a precompiled header with debug information costs seconds itself
# (JUCE's is some 300 MB), so only the sources that include JUCE (or, for
# GoogleTest alone, GoogleTest), directly or through the package's own
# headers, use it; the others skip it.
# GCC accepts a precompiled header across different definitions, include
# folders and visibility, but not across -fPIC/-fPIE; -Winvalid-pch (set by
# CMake) with -Werror makes any mismatch a build error instead of a silent
# slowdown.
include_guard(GLOBAL)

option(LUMA_PRECOMPILED_HEADERS "Precompile the JUCE headers" ON)
# For the test programs, JUCE's and GoogleTest's headers save 0.5 to 3 s of
# CPU per test source, but with them before a test's own includes GCC 12
# inlines differently and reports a false -Warray-bounds in some tests (an
# error with -Werror).
option(LUMA_PRECOMPILED_TEST_HEADERS
  "Precompile the JUCE and GoogleTest headers for the test programs as well" OFF)

set(_luma_pch_juce "<juce_gui_basics/juce_gui_basics.h>")
set(_luma_pch_gtest "<gtest/gtest.h>" "<gmock/gmock.h>")

# Whether <target>'s compile usage requirements (not link-only ones) reach
# a target matching <pattern>. Memoised in a global property per pattern.
function(_luma_uses target pattern out)
  string(MAKE_C_IDENTIFIER "${target}|${pattern}" key)
  get_property(known GLOBAL PROPERTY _luma_uses_${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY _luma_uses_${key})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY _luma_uses_${key} FALSE)  # cycle guard
  set(result FALSE)
  get_target_property(type ${target} TYPE)
  set(links "")
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  if(interface)
    list(APPEND links ${interface})
  endif()
  foreach(item ${links})
    if(item MATCHES "${pattern}")
      set(result TRUE)
    elseif(NOT item MATCHES "^\\$<" AND TARGET "${item}")
      _luma_uses("${item}" "${pattern}" sub)
      if(sub)
        set(result TRUE)
      endif()
    endif()
    if(result)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _luma_uses_${key} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Whether <target> itself compiles against a target matching <pattern>.
function(_luma_compiles_with target pattern out)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(result FALSE)
  foreach(item ${links})
    if(item MATCHES "${pattern}")
      set(result TRUE)
    elseif(NOT item MATCHES "^\\$<" AND TARGET "${item}")
      _luma_uses("${item}" "${pattern}" result)
    endif()
    if(result)
      break()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(_luma_has_cxx_sources target out)
  get_target_property(sources ${target} SOURCES)
  set(result FALSE)
  foreach(source ${sources})
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      set(result TRUE)
      break()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Whether <file> includes a header matching <pattern> (<...> includes),
# itself or through the package's own headers ("..." includes found beside
# it or under the source root). Memoised per file and pattern.
function(_luma_source_includes file pattern out)
  string(MAKE_C_IDENTIFIER "${file}|${pattern}" key)
  get_property(known GLOBAL PROPERTY _luma_inc_${key} SET)
  if(known)
    get_property(result GLOBAL PROPERTY _luma_inc_${key})
    set(${out} ${result} PARENT_SCOPE)
    return()
  endif()
  set_property(GLOBAL PROPERTY _luma_inc_${key} FALSE)  # cycle guard
  set(result FALSE)
  get_filename_component(dir "${file}" DIRECTORY)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "include[ \t]*<([^>]+)>")
      if(CMAKE_MATCH_1 MATCHES "${pattern}")
        set(result TRUE)
      endif()
    elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      foreach(base "${dir}" "${PROJECT_SOURCE_DIR}")
        if(EXISTS "${base}/${header}" AND NOT IS_DIRECTORY "${base}/${header}")
          get_filename_component(path "${base}/${header}" ABSOLUTE)
          _luma_source_includes("${path}" "${pattern}" result)
          break()
        endif()
      endforeach()
    endif()
    if(result)
      break()
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY _luma_inc_${key} ${result})
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Marks the C++ sources of <target> that include nothing matching <pattern>
# to skip the precompiled header.
function(_luma_skip_pch_where_unused target pattern)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
      continue()
    endif()
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${folder}")
    _luma_source_includes("${path}" "${pattern}" uses)
    if(NOT uses)
      set_source_files_properties("${path}" TARGET_DIRECTORY ${target}
        PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# A donor: an object library whose one source includes nothing else, built
# with <pie> (TRUE: as part of a program) and linked like its users.
function(_luma_pch_donor name pie)
  set(source "${PROJECT_BINARY_DIR}/pch/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Precompiled header donor.\n")
  add_library(${name} OBJECT "${source}")
  target_link_libraries(${name} PRIVATE ${ARGN})
  target_precompile_headers(${name} PRIVATE ${_luma_pch_headers})
  if(pie)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${name} PRIVATE -fPIE)
  endif()
endfunction()

# Gives every target of the build that compiles against JUCE or GoogleTest
# the matching donor's precompiled header. Called once all targets exist.
function(luma_add_precompiled_headers)
  if(NOT LUMA_PRECOMPILED_HEADERS OR LUMA_FUZZ
     OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  _luma_targets_under("${PROJECT_SOURCE_DIR}" targets)
  set(donors "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(type MATCHES "INTERFACE_LIBRARY|UTILITY" OR imported OR target STREQUAL "luma_juce")
      continue()
    endif()
    _luma_has_cxx_sources(${target} cxx)
    if(NOT cxx)
      continue()
    endif()
    _luma_compiles_with(${target} "^luma_juce$" juce)
    _luma_compiles_with(${target} "^GTest::" test)
    # A test linked into a shared test program is compiled as a program.
    get_target_property(test_program ${target} LUMA_TEST_PROGRAM)
    set(pie FALSE)
    if(type STREQUAL "EXECUTABLE" OR test_program)
      set(pie TRUE)
    endif()
    # The programs without tests have a few JUCE sources each: a donor of
    # their own would cost more (about 30 s of CPU for JUCE's header) than it
    # saves. In the test programs, JUCE's header before a test's own includes
    # leads GCC 12 to a false -Warray-bounds error (shipped_text_fit_test.cpp),
    # so they get it only with LUMA_PRECOMPILED_TEST_HEADERS. Libraries with
    # GoogleTest are a few small test helpers.
    if(pie AND NOT (test AND LUMA_PRECOMPILED_TEST_HEADERS))
      set(juce FALSE)
    endif()
    set(gtest FALSE)
    if(pie AND test AND LUMA_PRECOMPILED_TEST_HEADERS)
      set(gtest TRUE)
    endif()
    set(donor "")
    set(_luma_pch_headers "")
    set(libs "")
    if(juce)
      string(APPEND donor "_juce")
      list(APPEND _luma_pch_headers ${_luma_pch_juce})
      list(APPEND libs luma_juce)
    endif()
    if(gtest)
      string(APPEND donor "_gtest")
      list(APPEND _luma_pch_headers ${_luma_pch_gtest})
      list(APPEND libs GTest::gtest GTest::gmock)
    endif()
    if(donor STREQUAL "")
      continue()
    endif()
    if(pie)
      set(donor "luma_pch${donor}_program")
    else()
      set(donor "luma_pch${donor}_library")
    endif()
    if(NOT donor IN_LIST donors)
      _luma_pch_donor(${donor} ${pie} ${libs})
      list(APPEND donors ${donor})
    endif()
    target_precompile_headers(${target} REUSE_FROM ${donor})
    if(juce)
      _luma_skip_pch_where_unused(${target} "^juce_")
    else()
      _luma_skip_pch_where_unused(${target} "^(gtest|gmock)/")
    endif()
  endforeach()
endfunction()
