cmake_minimum_required(VERSION 3.25)
# cmake --install into a fresh prefix puts the program, its SDL backend, its menu entry, its
# icon (a 256 x 256 PNG drawn at build time) and the licence in place, and the installed
# program runs and finds its backend (an offscreen screenshot needs it).
# cmake -DBUILD=<build dir> -DPREFIX=<empty folder> -P install_check.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
set(icon "${PREFIX}/share/icons/hicolor/256x256/apps/finbite.png")
foreach(f bin/finbite share/applications/finbite.desktop share/doc/finbite/LICENSE)
  if(NOT EXISTS "${PREFIX}/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(NOT EXISTS "${icon}")
  message(FATAL_ERROR "not installed: the icon")
endif()
# The PNG signature, then the IHDR chunk: its width and height, 256 each.
file(READ "${icon}" head LIMIT 24 HEX)
if(NOT head MATCHES "^89504e470d0a1a0a0000000d494844520000010000000100$")
  message(FATAL_ERROR "the icon is not a 256 x 256 PNG: ${head}")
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
