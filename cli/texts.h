#pragma once

#include <string>
#include <string_view>

#include "registers/addresscheck.h"
#include "registers/calibration.h"
#include "registers/settingcheck.h"

// The command line's texts. The refusals of a setting write, an address change and the
// calibration are the window's own texts on a Chinese locale and English otherwise; the locale is
// the one that governs messages (LC_ALL, else LC_MESSAGES, else LANG).
namespace cli {

bool chineseMessages();

std::string_view messageFor(registers::SettingRefusal refusal);
std::string_view messageFor(registers::AddressRefusal refusal);
std::string_view messageFor(registers::CalibrationRefusal refusal);

// The meaning of a Modbus exception code: "illegal data address".
std::string exceptionMeaning(int code);

} // namespace cli
