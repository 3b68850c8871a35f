# Run by cpack after it made the Debian package: takes the "./opt/" folder
# entry out of the package's data archive. /opt belongs to the system
# (base-files makes it) and to no package; dpkg would count it as this
# package's and remove it with the package when nothing else lies there.
# The package lists its root /opt/luma-k90 and what lies below, nothing
# above it.
function(luma_run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${parts}" RESULT_VARIABLE failed
                  ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "${ARGN}: ${error}")
  endif()
endfunction()

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(parts "${deb}.parts")
  file(REMOVE_RECURSE "${parts}")
  file(MAKE_DIRECTORY "${parts}")
  luma_run(ar x "${deb}")
  file(GLOB control RELATIVE "${parts}" "${parts}/control.tar*")
  file(GLOB data RELATIVE "${parts}" "${parts}/data.tar*")
  if(data STREQUAL "data.tar.gz")
    set(unpack gzip -d)
    set(pack gzip -9n)
  elseif(data STREQUAL "data.tar.xz")
    set(unpack xz -d)
    set(pack xz)
  elseif(data STREQUAL "data.tar.zst")
    set(unpack zstd -d -q --rm)
    set(pack zstd -q -19 --rm)
  elseif(data STREQUAL "data.tar")
    set(unpack true)
    set(pack true)
  else()
    message(FATAL_ERROR "${deb}: no data archive that can be rewritten (${data})")
  endif()
  # Written anew from the unpacked tree, member by member in the same order
  # and with the same modes and times (tar's --delete is not to be trusted
  # with every archive layout).
  luma_run(${unpack} "${data}")
  execute_process(COMMAND tar -tf data.tar WORKING_DIRECTORY "${parts}"
                  OUTPUT_VARIABLE members)
  string(REGEX REPLACE "(^|\n)\\./opt/\n" "\\1" members "${members}")
  file(WRITE "${parts}/members" "${members}")
  file(MAKE_DIRECTORY "${parts}/tree")
  luma_run(tar -xpf data.tar -C tree)
  file(REMOVE "${parts}/data.tar")
  luma_run(tar -cf data.tar -C tree --no-recursion --owner=0 --group=0 --numeric-owner
           --verbatim-files-from -T "${parts}/members")
  luma_run(${pack} data.tar)
  file(REMOVE "${deb}")
  luma_run(ar rc "${deb}" debian-binary ${control} ${data})
  file(REMOVE_RECURSE "${parts}")
endforeach()
