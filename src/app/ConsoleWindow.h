// A command line without switches starts the window, as typing the program's name in a console always did.
#pragma once

// Starts the window program beside this one with the same arguments and returns at once, as a window started
// from a console does; the exit code: 0 once it has started.
int StartWindowProgram();
