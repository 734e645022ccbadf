cmake_minimum_required(VERSION 3.25)
# The manual page, written from the program's own --help so the two never disagree:
# cmake -DFINBITE=<program> -DVERSION=<x.y.z> -DDATE=<yyyy-mm-dd> -DOUT=<finbite.6> -P MakeManPage.cmake
execute_process(COMMAND "${FINBITE}" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${FINBITE} --help failed (${rc})")
endif()
# roff reads a backslash as an escape and a line that starts with a dot or a quote as a
# request: the help text is printed as it stands.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
string(REGEX REPLACE "^Finbite: [^\n]*\n" "" help "${help}")
file(WRITE "${OUT}"
  ".TH FINBITE 6 \"${DATE}\" \"Finbite ${VERSION}\" \"Games\"\n"
  ".SH NAME\n"
  "finbite \\- underwater arcade game: steer a small fish, eat and grow\n"
  ".SH SYNOPSIS\n"
  ".B finbite\n"
  ".RI [ FLAGS ]\n"
  ".SH DESCRIPTION\n"
  "Steer a small fish through a bounded sea, eat fish of the level's kind and grow with\n"
  "every bite; from the fourth level on, finish by eating the boss. What follows is the\n"
  "program's own\n"
  ".B \\-\\-help.\n"
  ".PP\n"
  ".nf\n"
  "${help}"
  ".fi\n")
