#include "serial/driverlatency.h"

#include <windows.h>

#include <QString>

namespace serial {

namespace {

// "COM3" of "\\.\COM3" or "com3".
QString portName(const std::string &port)
{
    QString name = QString::fromStdString(port);
    if (name.startsWith(QLatin1String("\\\\.\\")))
        name = name.mid(4);
    return name.toUpper();
}

std::optional<QString> stringValue(HKEY key, const wchar_t *name)
{
    wchar_t text[256] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(text), &size)
            != ERROR_SUCCESS
        || type != REG_SZ)
        return std::nullopt;
    return QString::fromWCharArray(text).trimmed();
}

std::optional<int> numberValue(HKEY key, const wchar_t *name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE *>(&value), &size)
            != ERROR_SUCCESS
        || type != REG_DWORD)
        return std::nullopt;
    return int(value);
}

// The names of a key's subkeys.
std::vector<std::wstring> subkeys(HKEY key)
{
    std::vector<std::wstring> names;
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD length = sizeof name / sizeof name[0];
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr)
            != ERROR_SUCCESS)
            break;
        names.emplace_back(name, length);
    }
    return names;
}

} // namespace

// HKLM\SYSTEM\CurrentControlSet\Enum\FTDIBUS\<device>\<instance>\Device Parameters.
std::optional<int> driverLatencyMs(const std::string &port)
{
    const QString wanted = portName(port);
    HKEY bus = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Enum\\FTDIBUS", 0,
                      KEY_READ, &bus)
        != ERROR_SUCCESS)
        return std::nullopt;
    std::optional<int> found;
    for (const std::wstring &device : subkeys(bus)) {
        HKEY instances = nullptr;
        if (RegOpenKeyExW(bus, device.c_str(), 0, KEY_READ, &instances) != ERROR_SUCCESS)
            continue;
        for (const std::wstring &instance : subkeys(instances)) {
            const std::wstring parameters = instance + L"\\Device Parameters";
            HKEY settings = nullptr;
            if (RegOpenKeyExW(instances, parameters.c_str(), 0, KEY_READ, &settings)
                != ERROR_SUCCESS)
                continue;
            const std::optional<QString> name = stringValue(settings, L"PortName");
            if (name && name->toUpper() == wanted)
                found = numberValue(settings, L"LatencyTimer");
            RegCloseKey(settings);
            if (found)
                break;
        }
        RegCloseKey(instances);
        if (found)
            break;
    }
    RegCloseKey(bus);
    return found;
}

std::optional<int> DriverLatencyAdvisor::opened(const std::string &port)
{
    const std::optional<int> ms = driverLatencyMs(port);
    if (!ms || *ms <= 1 || !m_told.insert(portName(port).toStdString()).second)
        return std::nullopt;
    return ms;
}

DriverLatencyAdvisor &driverLatencyAdvisor()
{
    static DriverLatencyAdvisor advisor;
    return advisor;
}

} // namespace serial
