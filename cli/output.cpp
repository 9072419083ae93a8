#include "cli/output.h"

#include <cerrno>
#include <cstdio>

#include "cli/outputsignals.h"
#include "cli/texts.h"

namespace cli {

namespace {

int g_failure = 0;  // the errno of the first failed write, 0 while none failed
char g_buffer[1 << 16];

} // namespace

void prepareOutput()
{
    std::setvbuf(stdout, g_buffer, _IOFBF, sizeof g_buffer);
    // A file grown beyond the size limit is a failed write (EFBIG), as a full disk is, so that the
    // command says so and leaves no partial file.
    ignoreOutputSignals();
}

bool flushOutput()
{
    if (g_failure)
        return false;
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return true;
    g_failure = errno ? errno : EIO;
    return false;
}

bool outputFailed()
{
    return g_failure != 0;
}

bool outputClosed()
{
    return g_failure == EPIPE;
}

int finishOutput(int status, int failedStatus)
{
    if (flushOutput())
        return status;
    if (outputClosed()) {
        endAsClosedPipe();
        return failedStatus;  // where the system has no SIGPIPE
    }
    const std::string message =
        say("cli", "cannot write the output: %1").arg(systemError(g_failure)).str();
    std::fprintf(stderr, "vr2750k: %s\n", message.c_str());
    return failedStatus;
}

} // namespace cli
