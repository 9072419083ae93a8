/*
 * Splits a moment by the reentrant POSIX calls, taking the local offset from tm_gmtoff.
 */
#include "cmdline/civiltime.h"

namespace cmdline {

CivilTime civilTime(std::time_t t, bool utc)
{
    CivilTime c;
    if (utc) {
        gmtime_r(&t, &c.fields);
        return c;
    }
    localtime_r(&t, &c.fields);
    c.offsetSeconds = c.fields.tm_gmtoff;
    return c;
}

} // namespace cmdline
