# MODE=install: `cmake --install` into WORK/first, moved to WORK/moved; MODE=deb: the Debian package,
# installed by dpkg into WORK/deb-root. Either way the installed binary plays headless from / and passes its
# content check, and without its installed content it stops with an error rather than reach the
# source tree.
#   cmake -DMODE=install|deb -DMARISOT_BUILD=<build> -DWORK=<dir> -DPNG_PROBE=<png_probe> -DCPACK=<cpack>
#         -P install_check.cmake
set(id org.example.Marisot)

function(run what)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY / RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(status ${status} PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
  if(NOT what STREQUAL "may-fail" AND NOT status EQUAL 0)
    message(FATAL_ERROR "${what}: exit status ${status}\n${out}\n${err}")
  endif()
endfunction()

if(MODE STREQUAL "install")
  file(REMOVE_RECURSE ${WORK}/first ${WORK}/moved)
  run("cmake --install" ${CMAKE_COMMAND} --install ${MARISOT_BUILD} --prefix ${WORK}/first)
  # Somewhere else than where it was installed: the binary knows its place only from itself.
  file(RENAME ${WORK}/first ${WORK}/moved)
  set(root ${WORK}/moved)
  set(share ${root}/share)
elseif(MODE STREQUAL "deb")
  file(REMOVE_RECURSE ${WORK}/deb ${WORK}/deb-root)
  run("cpack" ${CPACK} -G DEB --config ${MARISOT_BUILD}/CPackConfig.cmake -B ${WORK}/deb)
  file(GLOB deb ${WORK}/deb/marisot_*.deb)
  list(LENGTH deb count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "cpack made ${count} packages: ${deb}")
  endif()
  run("dpkg-deb -f" dpkg-deb -f ${deb} Depends)
  foreach(lib libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libyaml-0-2 libfontconfig1
          fonts-dejavu-core)
    if(NOT out MATCHES "${lib}")
      message(FATAL_ERROR "the package does not depend on ${lib}: ${out}")
    endif()
  endforeach()
  # Every dependency names a real package: this machine, which plays the game, has each one.
  string(REGEX REPLACE " *\\([^)]*\\)" "" names "${out}")
  string(REGEX REPLACE "[ \n]" "" names "${names}")
  string(REPLACE "," ";" names "${names}")
  foreach(name ${names})
    run("the dependency ${name}" dpkg-query -W -f=\${Status} ${name})
    if(NOT out MATCHES "install ok installed")
      message(FATAL_ERROR "the dependency ${name} is not installed here: ${out}")
    endif()
  endforeach()
  # dpkg itself installs the package, into a root of its own (whose database knows no other package).
  set(dpkg_root ${WORK}/deb-root)
  file(MAKE_DIRECTORY ${dpkg_root}/var/lib/dpkg/info ${dpkg_root}/var/lib/dpkg/updates)
  file(TOUCH ${dpkg_root}/var/lib/dpkg/status ${dpkg_root}/var/lib/dpkg/available)
  run("dpkg -i" dpkg --root=${dpkg_root} --force-depends --force-not-root --log=/dev/null -i ${deb})
  run("dpkg -L" dpkg --root=${dpkg_root} -L marisot)
  if(NOT out MATCHES "/usr/bin/marisot\n" OR NOT out MATCHES "/usr/share/marisot/scenes/Title.yaml")
    message(FATAL_ERROR "dpkg lists no game in the package:\n${out}")
  endif()
  set(root ${WORK}/deb-root/usr)
  set(share ${root}/share)
else()
  message(FATAL_ERROR "MODE must be install or deb")
endif()

set(game ${root}/bin/marisot)
foreach(f ${game} ${share}/marisot/scenes/Title.yaml ${share}/applications/${id}.desktop
        ${share}/metainfo/${id}.metainfo.xml ${share}/icons/hicolor/scalable/apps/${id}.svg
        ${share}/icons/hicolor/16x16/apps/${id}.png ${share}/icons/hicolor/256x256/apps/${id}.png)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${root}/bin/source-content)
  message(FATAL_ERROR "the build's link to the source tree was installed")
endif()
# The large icon is the heart: its middle is the star's pale gold, its lower part the heart's red.
run("the icon's picture" ${PNG_PROBE} ${share}/icons/hicolor/256x256/apps/${id}.png at 128 125 255 240 170
    at 128 190 220 40 70)

set(play ${WORK}/play-${MODE})
file(REMOVE_RECURSE ${play})
# A first start: the title and its music, French picked on the chooser, a picture of what shows.
file(WRITE ${play}/play.script "frames 2\ntap French\nwait 1\nscreenshot ${play}/title.png\n")
run("the headless run" ${CMAKE_COMMAND} -E env SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
    ${game} --headless --prefs ${play}/prefs --input ${play}/play.script --trace ${play}/trace.jsonl)
if(err)
  message(FATAL_ERROR "the headless run complained:\n${err}")
endif()
file(READ ${play}/trace.jsonl trace)
foreach(want "\"ev\":\"scene\",\"name\":\"Title\"" "\"clip\":\"music-title\""
        "\"key\":\"Language\",\"type\":\"int\",\"value\":1")
  if(NOT trace MATCHES "${want}")
    message(FATAL_ERROR "the trace lacks ${want}:\n${trace}")
  endif()
endforeach()
run("the title's picture" ${PNG_PROBE} ${play}/title.png)
run("the content check" ${game} --check-content)
if(NOT out MATCHES "content: no problems")
  message(FATAL_ERROR "the content check said:\n${out}")
endif()

# Without its installed content the game says so; it never falls back on the source tree.
file(RENAME ${share}/marisot ${share}/marisot-away)
run(may-fail ${game} --check-content)
file(RENAME ${share}/marisot-away ${share}/marisot)
if(NOT status EQUAL 1 OR NOT err MATCHES "marisot: cannot find the game's content in ${share}/marisot")
  message(FATAL_ERROR "without its content: exit status ${status}\n${out}\n${err}")
endif()
