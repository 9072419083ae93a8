#include "cmdline/civiltime.h"

namespace cmdline {

// The C runtime's local time is the system's time zone; its offset is the local fields read back
// as if they were UTC, less the moment itself (strftime's %z gives the zone's name here).
CivilTime civilTime(std::time_t t, bool utc)
{
    CivilTime c;
    if (utc) {
        gmtime_s(&c.fields, &t);
        return c;
    }
    localtime_s(&c.fields, &t);
    std::tm asUtc = c.fields;
    c.offsetSeconds = long(_mkgmtime(&asUtc) - t);
    return c;
}

} // namespace cmdline
