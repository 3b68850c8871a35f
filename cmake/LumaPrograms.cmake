# luma_programs: every target of the package's own folders, without the
# tests. It is what the demo builds, and what `cmake --install` needs built.
# Called before the tests are added.
include_guard(GLOBAL)

function(_luma_targets_under folder out)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    _luma_targets_under("${subfolder}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(luma_add_programs_target)
  _luma_targets_under("${PROJECT_SOURCE_DIR}" targets)
  add_custom_target(luma_programs)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(luma_programs ${target})
    endif()
  endforeach()
endfunction()
