#include "sim/registerfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>

namespace sim {

namespace {

std::optional<long> toLong(const std::string &token)
{
    errno = 0;
    char *end = nullptr;
    const std::size_t digits = token.rfind('-', 0) == 0 ? 1 : 0;
    const bool hex = token.compare(digits, 2, "0x") == 0 || token.compare(digits, 2, "0X") == 0;
    const long v = std::strtol(token.c_str(), &end, hex ? 16 : 10);
    if (token.empty() || errno != 0 || *end != '\0')
        return std::nullopt;
    return v;
}

} // namespace

bool parseRegisterText(std::string_view text, RegisterWords &words, std::string &error)
{
    RegisterWords result = words;
    std::istringstream in{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const std::size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream fields(line);
        std::string reg, value, extra;
        if (!(fields >> reg))
            continue;
        fields >> value;
        const long r = toLong(reg).value_or(-1);
        const long v = toLong(value).value_or(-65536);
        if (r < 0 || r >= long(result.size()) || v < -32768 || v > 65535 || (fields >> extra)) {
            error = "line " + std::to_string(number)
                    + ": expected REGISTER (0 to " + std::to_string(registers::kRegisterCount - 1)
                    + ") and VALUE (-32768 to 65535)";
            return false;
        }
        result[std::size_t(r)] = static_cast<std::uint16_t>(v < 0 ? v + 65536 : v);
    }
    words = result;
    return true;
}

bool readRegisterFile(const std::string &path, RegisterWords &words, std::string &error)
{
    std::FILE *file = std::fopen(path.c_str(), "r");
    if (!file) {
        error = path + ": cannot be read: " + std::strerror(errno);
        return false;
    }
    // A directory opens, and fails only when it is read.
    std::string text;
    char chunk[4096];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, n);
    const bool failed = std::ferror(file) != 0;
    const int reason = errno;
    std::fclose(file);
    if (failed) {
        error = path + ": cannot be read: " + std::strerror(reason);
        return false;
    }
    if (!parseRegisterText(text, words, error)) {
        error = path + ", " + error;
        return false;
    }
    return true;
}

} // namespace sim
