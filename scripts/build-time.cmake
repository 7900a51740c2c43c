# Writes the moment of this build, "dd.mm.yyyy, hh:mm:ss" in local time,
# into the source file OUTPUT, which hands it to the program before main
# runs (RegisterBuildTime, data/Globals.h):
#   cmake -DOUTPUT=<file> -P scripts/build-time.cmake
# The build runs it before every link of the program (app/CMakeLists.txt).
if(NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DOUTPUT=<file> -P build-time.cmake")
endif()
string(TIMESTAMP stamp "%d.%m.%Y, %H:%M:%S")
file(WRITE "${OUTPUT}"
"// Written by scripts/build-time.cmake at every build of the program.
bool RegisterBuildTime(const char *Stamp);

namespace {
[[maybe_unused]] const bool registered = RegisterBuildTime(\"${stamp}\");
}
")
