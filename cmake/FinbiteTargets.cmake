# Warnings as errors on our own code only; dependencies come in as SYSTEM includes.
# The fuzz preset (clang) turns the errors off: its warnings are not the gate.
option(FINBITE_WARNINGS_AS_ERRORS "Warnings on our own code fail the build" ON)
function(finbite_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
    -Wsuggest-override -Wnon-virtual-dtor)
  if(FINBITE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# In src/ a conversion that may change a value or its sign is a warning too (so an error):
# every narrowing is written out as a cast.
function(finbite_conversion_warnings target)
  target_compile_options(${target} PRIVATE -Wconversion -Wsign-conversion)
endfunction()

# One library per folder of sources: every .cpp below DIR (recursively) goes in, except those
# below the folders given after EXCLUDE (they make libraries of their own).
# New files are picked up at the next build without editing this file.
function(finbite_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCLUDE")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(excluded ${arg_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${excluded}/")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  finbite_warnings(${name})
  finbite_conversion_warnings(${name})
endfunction()
