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

# The desktop build (GCC, warnings as errors) is the gate for warnings; this compiler warns
# about other things, which stay warnings here.
function(finbite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-private-field)
endfunction()
