# stillfire_runnable(<var> <target>): sets <var> to a path that runs the program <target> on
# the build machine: the program itself, or in a cross build (cmake --preset arm64) a small
# script that starts it under the emulator. For the places that start a program by its path
# (a shell command, posix_spawn, a CMake script) rather than as a custom command's or a
# test's COMMAND, where CMake adds the emulator itself.
function(stillfire_runnable var target)
  if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(_script "${CMAKE_CURRENT_BINARY_DIR}/${target}-run.sh")
    set(_emulator "")
    foreach(_word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
      string(APPEND _emulator "'${_word}' ")
    endforeach()
    file(GENERATE OUTPUT "${_script}"
         CONTENT "#!/bin/sh\nexec ${_emulator}'$<TARGET_FILE:${target}>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                          WORLD_READ WORLD_EXECUTE)
    set(${var} "${_script}" PARENT_SCOPE)
  else()
    set(${var} "$<TARGET_FILE:${target}>" PARENT_SCOPE)
  endif()
endfunction()
