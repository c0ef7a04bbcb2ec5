# Runs the Java side of the JNI test; it fails on its own checks (exit 1), and here when
# stderr does not show the receiver's two quiet recoveries: a host method that threw, named,
# and an answer for a receiver that was gone, dropped.
if(PRELOAD)
  set(ENV{LD_PRELOAD} "${PRELOAD}")
  set(ENV{ASAN_OPTIONS} "detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
endif()
execute_process(
  COMMAND "${JAVA}" -Xcheck:jni -Djava.library.path=${LIBRARY_DIR} -cp "${CLASSES}" stillfire.hosttest.HostExchangeTest
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the host exchange failed (${rc}):\n${err}")
endif()
if(NOT err MATCHES "host: isIntersReady threw java.lang.IllegalStateException: interstitial service not started")
  message(FATAL_ERROR "stderr does not name the host method that threw:\n${err}")
endif()
if(NOT err MATCHES "host: a video's end for receiver [0-9]+, which is gone; dropped")
  message(FATAL_ERROR "stderr does not tell of the dropped late answer:\n${err}")
endif()
if("${out}${err}" MATCHES "WARNING in native method|FATAL ERROR in native method")
  message(FATAL_ERROR "the virtual machine's JNI checks complained:\n${err}")
endif()
