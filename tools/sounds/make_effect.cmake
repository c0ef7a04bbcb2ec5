# Makes one sound effect: each layer rendered by sox in floating point, the layers mixed,
# the "then" effects applied to the mix, and the result normalised to peak at -3 dBFS as
# 16-bit mono WAV. A layer that clips inside sox fails the build: clipping is a recipe
# mistake (a filter or gain with no headroom), not a sound.
#   cmake -DSOX= -DNAME= -DWORK= -DOUT= -DLAYERS="fx|fx|..." [-DTHEN="fx"] -P make_effect.cmake

function(run_sox what)
  execute_process(COMMAND "${SOX}" ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sound ${NAME}: ${what} failed:\n${err}")
  endif()
  if(err MATCHES "clipped")
    message(FATAL_ERROR "sound ${NAME}: ${what} clips; give it headroom (a lower gain before its filters):\n${err}")
  endif()
endfunction()

string(REPLACE "|" ";" layers "${LAYERS}")
set(files)
set(index 0)
foreach(layer IN LISTS layers)
  separate_arguments(effects UNIX_COMMAND "${layer}")
  set(file "${WORK}/${NAME}.layer${index}.wav")
  run_sox("layer ${index} (${layer})" -R -n -r 44100 -c 1 -b 32 -e floating-point "${file}" ${effects})
  list(APPEND files "${file}")
  math(EXPR index "${index} + 1")
endforeach()

list(LENGTH files count)
set(mix)
if(count GREATER 1)
  set(mix -m)
endif()
separate_arguments(then UNIX_COMMAND "${THEN}")
run_sox("the mix" -R ${mix} ${files} -b 16 "${OUT}" ${then} gain -n -3)
file(REMOVE ${files})
