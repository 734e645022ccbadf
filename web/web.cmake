# Settings of the web build, before the game's libraries are defined.

# Static-only builds of SDL2 and SDL2_ttf export only their "-static" targets.
foreach(lib SDL2 SDL2_ttf)
  if(NOT TARGET ${lib}::${lib} AND TARGET ${lib}::${lib}-static)
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# The game throws and catches: WebAssembly's own exceptions, in every object and the link.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# This C++ library keeps the coroutine types in std::experimental (see compat/coroutine).
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# WebAssembly's 128-bit vectors; with -msse2 emscripten's SSE2 headers map the rasteriser's
# and the blender's SSE2 paths onto them, so the page runs the same vector code as the desktop.
add_compile_options(-msimd128 -msse2)
add_link_options(-msimd128)

# Warnings are errors here as on the desktop. Clang's unused-private-field warning fires on
# members only some platforms' code paths read.
function(finbite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-unused-private-field)
endfunction()
