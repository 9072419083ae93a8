// Windows has neither SIGPIPE nor SIGXFSZ: a failed write is only its error.
#include "cli/outputsignals.h"

namespace cli {

void ignoreOutputSignals()
{
}

void endAsClosedPipe()
{
}

} // namespace cli
