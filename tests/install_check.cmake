cmake_minimum_required(VERSION 3.25)
# cmake --install into a fresh prefix puts the program, its SDL backend, its menu entry, its
# icons (PNGs drawn at build time, 48 to 512 pixels), its AppStream entry and the licence in
# place, and the installed program runs and finds its backend (an offscreen screenshot needs
# it).
# cmake -DBUILD=<build dir> -DPREFIX=<empty folder> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
foreach(f bin/finbite share/applications/finbite.desktop share/doc/finbite/LICENSE
    share/metainfo/com.finbite.game.metainfo.xml share/man/man6/finbite.6.gz
    share/doc/finbite/changelog.gz)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# One icon per size of the icon theme, each a PNG of its size: the signature, then the IHDR
# chunk with the width and the height.
foreach(size 48 64 128 256 512)
  set(icon "${PREFIX}/share/icons/hicolor/${size}x${size}/apps/finbite.png")
  if(NOT EXISTS "${icon}")
    message(FATAL_ERROR "not installed: the ${size} x ${size} icon")
  endif()
  file(READ "${icon}" head LIMIT 24 HEX)
  math(EXPR hex "${size}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${hex}" 2 -1 hex)
  string(LENGTH "${hex}" digits)
  math(EXPR pad "8 - ${digits}")
  string(REPEAT "0" ${pad} zeros)
  set(side "${zeros}${hex}")
  if(NOT head MATCHES "^89504e470d0a1a0a0000000d49484452${side}${side}$")
    message(FATAL_ERROR "the icon is not a ${size} x ${size} PNG: ${head}")
  endif()
endforeach()
# The software-centre entry and the menu entry as their own validators read them, where
# they are installed (scripts/install-deps.sh installs both).
find_program(appstreamcli appstreamcli)
if(appstreamcli)
  execute_process(COMMAND "${appstreamcli}" validate --no-net --pedantic
    "${PREFIX}/share/metainfo/com.finbite.game.metainfo.xml"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli rejects the metainfo file:\n${out}")
  endif()
endif()
find_program(desktop_file_validate desktop-file-validate)
if(desktop_file_validate)
  execute_process(COMMAND "${desktop_file_validate}" "${PREFIX}/share/applications/finbite.desktop"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR out MATCHES "error")
    message(FATAL_ERROR "desktop-file-validate rejects the menu entry:\n${out}")
  endif()
endif()
file(STRINGS "${PREFIX}/share/applications/finbite.desktop" entry)
if(NOT "Exec=finbite" IN_LIST entry OR NOT "Icon=finbite" IN_LIST entry)
  message(FATAL_ERROR "the menu entry does not start finbite with its icon")
endif()
execute_process(COMMAND "${PREFIX}/bin/finbite" --version OUTPUT_VARIABLE version RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT version MATCHES "^finbite [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "the installed program does not run: ${rc} ${version}")
endif()
set(shot "${PREFIX}/shot.png")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
  "${PREFIX}/bin/finbite" --data-dir "${PREFIX}/data" --frames 2 --screenshot "${shot}"
  RESULT_VARIABLE rc ERROR_VARIABLE error OUTPUT_QUIET)
if(NOT rc EQUAL 0 OR NOT EXISTS "${shot}")
  message(FATAL_ERROR "the installed program takes no screenshot: ${rc} ${error}")
endif()
message(STATUS "installed: ${version}")
