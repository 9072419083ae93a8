#pragma once

#include <string>

// Standard output as the commands write it. It is buffered whole and handed on where a command
// flushes it (each line of monitor and apply, the end of every command), so that a write that
// fails is seen there, with its reason. A reader that went away (a closed pipe) ends the command
// without a word, as Unix tools end; any other failure (a full disk, /dev/full) is exit status 4
// with one line saying so.
namespace cli {

// Buffers standard output and ignores SIGPIPE, so that a closed pipe is a failed write (EPIPE)
// seen where the command writes, and the port is closed as after any other failure; and SIGXFSZ,
// so that a file beyond the size limit is a failed write too.
void prepareOutput();

// Hands standard output on; false once it has failed.
bool flushOutput();

// Whether standard output has failed because its reader went away.
bool outputClosed();

// The exit status once the command has run: `status`, unless standard output failed. After a
// closed pipe the process ends here by SIGPIPE, as a Unix tool's does; after another failure it
// says so on standard error and returns `failedStatus`.
int finishOutput(int status, int failedStatus);

} // namespace cli
