# Renders one music track into a seamless loop:
#   1. our score tool writes the loop twice as MIDI and tells where the second pass lies;
#   2. FluidSynth renders it dry: its own reverb and chorus run free-running modulators, so
#      two passes would differ and the cut would be heard;
#   3. sox adds a plain reverb over both passes, cuts the second pass out - it carries the
#      first pass's reverb and releases, exactly as the loop does when it comes round - and
#      normalises it to peak at -12 dBFS, under the effects.
#   cmake -DTOOL= -DSCORE= -DFLUIDSYNTH= -DSOUNDFONT= -DSOX= -DSOXI= -DWORK= -DOUT= -P render_music.cmake

get_filename_component(track "${OUT}" NAME_WE)
set(mid "${WORK}/${track}.mid")
set(dry "${WORK}/${track}.dry.wav")

execute_process(COMMAND "${TOOL}" "${SCORE}" "${mid}" --rate 44100
                RESULT_VARIABLE rc OUTPUT_VARIABLE loop ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
if(NOT loop MATCHES "LOOP_START=([0-9]+) LOOP_FRAMES=([0-9]+)")
  message(FATAL_ERROR "music ${track}: the score tool said \"${loop}\"")
endif()
set(start "${CMAKE_MATCH_1}")
set(frames "${CMAKE_MATCH_2}")

execute_process(COMMAND "${FLUIDSYNTH}" -q -ni -R 0 -C 0 -r 44100 -T wav -O float -F "${dry}" "${SOUNDFONT}" "${mid}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "music ${track}: fluidsynth failed:\n${err}")
endif()

execute_process(COMMAND "${SOX}" -R "${dry}" -b 16 "${OUT}" reverb 30 50 80 trim "${start}s" "${frames}s" gain -n -12
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "music ${track}: sox failed:\n${err}")
endif()

execute_process(COMMAND "${SOXI}" -s "${OUT}" OUTPUT_VARIABLE written OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT written STREQUAL frames)
  message(FATAL_ERROR "music ${track}: the render holds ${written} frames of the loop, not ${frames}")
endif()
file(REMOVE "${dry}")
