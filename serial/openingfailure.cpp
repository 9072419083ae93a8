#include "serial/openingfailure.h"

#include <algorithm>

#include "i18n/textmark.h"

namespace serial {

std::string lockFileName(const std::string &path)
{
    std::string name = path.rfind("/dev/", 0) == 0 ? path.substr(5) : path;
    std::replace(name.begin(), name.end(), '/', '_');
    return "LCK.." + name;
}

const char *rightsAdviceSource(RightsAdvice::Kind kind)
{
    switch (kind) {
    case RightsAdvice::JoinGroup:
        return VR_TEXT("DeviceOpening",
                       "设备属于 %1 组，本程序不在该组中。请把当前用户加入 %1 组"
                       "（sudo adduser \"$USER\" %1），然后重新登录。");
    case RightsAdvice::LogInAgain:
        return VR_TEXT("DeviceOpening",
                       "当前用户已列在 %1 组中，但本次登录早于加入该组，请注销后重新登录。");
    case RightsAdvice::SeeOwner:
        break;
    }
    return VR_TEXT("DeviceOpening", "设备的属主为 %2，属组为 %1，权限为 %3。");
}

std::string rightsAdviceText(const RightsAdvice &advice, const std::string &text)
{
    const std::string *const values[] = {&advice.group, &advice.owner, &advice.mode};
    std::string filled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int n = text[i] == '%' && i + 1 < text.size() ? text[i + 1] - '1' : -1;
        if (n >= 0 && n < 3) {
            filled += *values[n];
            ++i;
        } else {
            filled += text[i];
        }
    }
    return filled;
}

} // namespace serial
