# Runs the game for a screenshot with no display and checks a PNG of the window's size came out.
file(REMOVE "${OUT}")
execute_process(COMMAND "${GAME}" --screenshot "${OUT}" --at-frame 30 --autoplay --save :memory:
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "stillfire --screenshot exited with ${rc}: ${err}")
endif()
if(NOT EXISTS "${OUT}")
  message(FATAL_ERROR "no picture at ${OUT}")
endif()
# PNG signature, then the IHDR chunk: width 540 (0x21c), height 960 (0x3c0).
file(READ "${OUT}" head LIMIT 24 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a0000000d494844520000021c000003c0")
  message(FATAL_ERROR "not a 540 x 960 PNG: ${head}")
endif()
