// The login name on a POSIX system: the password database's entry of the effective user.
#include "cli/loginname.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace cli {

std::string loginName()
{
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    return found->pw_name;
}

} // namespace cli
