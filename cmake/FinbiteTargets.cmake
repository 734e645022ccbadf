# Warnings as errors on our own code only; dependencies come in as SYSTEM includes.
function(finbite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Werror)
endfunction()

# One library per folder of sources: every .cpp below DIR (recursively) goes in.
# New files are picked up at the next build without editing this file.
function(finbite_library name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  finbite_warnings(${name})
endfunction()
