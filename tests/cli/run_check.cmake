# A headless run of the fixture's title scene from an input script: it must end normally, write the
# trace, the store and a screenshot that shows the scene.
#   cmake -DMARISOT=... -DCONTENT=... -DSCRIPT=... -DWORK=... -DPNG_PROBE=... -P run_check.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${MARISOT}" --headless --content "${CONTENT}" --input "${SCRIPT}" --trace trace.jsonl --prefs prefs
  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}:\n${out}")
endif()

file(READ "${WORK}/trace.jsonl" trace)
# pref (no frame), frames 2, tap (two frames), wait 0.1 (six frames), then the dumps in frame 10.
foreach(line
    [[{"frame":0,"t":0,"ev":"pref","key":"Choice 9","type":"int","value":1}]]
    [[{"frame":0,"t":0,"ev":"pref","key":"Volume","type":"float","value":0.7}]]
    [[{"frame":1,"t":0.016666668,"ev":"scene","name":"Title"}]]
    [[{"frame":10,"t":0.16666667,"ev":"dump","name":"Red Block","exists":true,"active":true,"position":[-4,0,0],]]
    [[{"frame":10,"t":0.16666667,"ev":"dump","name":"Nobody","exists":false}]]
    [[{"frame":10,"t":0.16666667,"ev":"prefs","values":{"Choice 9":1,"Volume":0.7}}]])
  string(FIND "${trace}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the trace lacks\n  ${line}\nit holds:\n${trace}")
  endif()
endforeach()

if(NOT EXISTS "${WORK}/prefs")
  message(FATAL_ERROR "the store was not written")
endif()
file(READ "${WORK}/prefs" prefs)
if(NOT prefs MATCHES "Choice 9")
  message(FATAL_ERROR "the store lacks \"Choice 9\":\n${prefs}")
endif()

# 72 px a unit, the camera at the origin: the red block centred at x 352, the green disc at x 928, the
# white caption across the top centre, the dark blue clear colour in a corner.
execute_process(
  COMMAND "${PNG_PROBE}" "${WORK}/run.png"
    at 352 360 255 0 0
    at 928 360 32 192 64
    in 560 72 720 144 255 255 255
    at 20 700 13 13 77
  RESULT_VARIABLE status ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the screenshot does not show the scene:\n${out}")
endif()
