# Shows a scene headless and in the window, at the same frame of the same script; the window's picture
# must be the headless screenshot's, pixel for pixel.
foreach(mode headless window)
  file(REMOVE ${WORK}/${mode}-picture.prefs ${WORK}/${mode}.png)
  file(WRITE ${WORK}/${mode}-picture.script
       "pref volumeCheck 1\npref firstTime 1\npref FirstAttempt 1\nload ${SCENE}\nwait 2.5\nscreenshot ${mode}.png\n")
  if(mode STREQUAL "headless")
    set(cmd ${GAME} --headless)
  else()
    set(cmd ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${GAME})
  endif()
  execute_process(COMMAND ${cmd} --prefs ${WORK}/${mode}-picture.prefs --input ${WORK}/${mode}-picture.script
                          --trace ${WORK}/${mode}-picture.jsonl
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${mode} run ended with ${rc}")
  endif()
endforeach()
execute_process(COMMAND ${PROBE} ${WORK}/headless.png same ${WORK}/window.png RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "the window's picture of '${SCENE}' is not the headless screenshot's")
endif()
