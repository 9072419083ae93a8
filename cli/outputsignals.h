#pragma once

// What the system does to a program whose output fails, as the command line wants it: one source
// a platform (outputsignals_posix.cpp, outputsignals_windows.cpp), chosen by the build.
namespace cli {

// A write into a closed pipe, or beyond the file size limit, fails (EPIPE, EFBIG) and ends
// nothing by itself, so that the command sees it where it writes.
void ignoreOutputSignals();

// Ends the process as a reader gone away ends a Unix tool: by SIGPIPE. Returns where the system
// has no such signal; the caller then ends with its failure status.
void endAsClosedPipe();

} // namespace cli
