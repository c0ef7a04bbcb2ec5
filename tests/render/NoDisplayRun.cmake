# With no display and no driver asked for, the game says so, points to the display-free modes
# and exits 1 instead of playing in an invisible window.
execute_process(COMMAND "${GAME}" --save :memory: --frames 3 RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "expected exit 1 with no display, got ${rc}: ${err}")
endif()
if(NOT err MATCHES "no display could be opened" OR NOT err MATCHES "--headless" OR NOT err MATCHES "--screenshot")
  message(FATAL_ERROR "the message does not explain what to do: ${err}")
endif()
