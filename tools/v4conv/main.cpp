// The entry of v4conv on POSIX systems: the arguments are the bytes the
// shell passed, UTF-8 in the locales v4conv is run in.
#include "Commands.h"

int main(int argc, char** argv) { return v4conv::RunProgram(argc, argv); }
