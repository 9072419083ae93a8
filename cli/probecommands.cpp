#include "cli/commands.h"

#include <cstdio>
#include <utility>

#include "cli/session.h"
#include "cli/texts.h"
#include "registers/calibration.h"
#include "registers/numbertext.h"
#include "registers/registernames.h"
#include "registers/settingcheck.h"

namespace cli {

namespace {

// The window's start-up texts of the two resistance boxes.
constexpr const char *kDefaultLowResistance = "107.79";
constexpr const char *kDefaultHighResistance = "119.4";

std::optional<std::uint16_t> readProbe(Session &s, Outcome &o)
{
    o = s.exchange(registers::probeVoltageRequest(s.address()), Asked::VoltageRead);
    if (!o.believed())
        return std::nullopt;
    return o.word(0);
}

int commandProbe(Session &s)
{
    Outcome o;
    const auto voltage = readProbe(s, o);
    if (!voltage)
        return Session::failed(s.address(), o);
    std::printf("%u\n", unsigned(*voltage));
    return kDone;
}

int commandCalibrate(const Options &o, Session *s)
{
    std::string ul = o.lowVoltage.value_or(""), uh = o.highVoltage.value_or("");
    if (s) {
        Outcome outcome;
        const auto voltage = readProbe(*s, outcome);
        if (!voltage)
            return Session::failed(s->address(), outcome);
        (o.lowVoltage ? uh : ul) = std::to_string(*voltage);
    }
    const std::string rl = o.lowResistance.value_or(kDefaultLowResistance);
    const std::string rh = o.highResistance.value_or(kDefaultHighResistance);
    const auto result = registers::computeCalibration(ul, uh, rl, rh);
    if (const auto *refusal = std::get_if<registers::CalibrationRefusal>(&result))
        return fail(kBadInput, messageFor(*refusal));
    const auto &texts = std::get<registers::CalibrationTexts>(result);
    std::printf("# UL %s  UH %s  RL %s  RH %s\n", ul.c_str(), uh.c_str(), rl.c_str(), rh.c_str());
    const std::pair<int, const std::string *> boxes[] = {
        {registers::kSlopeRow, &texts.slope}, {registers::kInterceptRow, &texts.intercept}};
    for (const auto &[r, text] : boxes)
        std::printf("%d %s = %s\n", r, std::string(registers::registerName(r)).c_str(), text->c_str());
    // The window puts these into the boxes of those rows, whose settings take other ranges.
    for (const auto &[r, text] : boxes) {
        const auto checked = registers::checkSettingWrite(r - registers::kFirstSetting, *text,
                                                          std::to_string(o.address));
        if (const auto *refusal = std::get_if<registers::SettingRefusal>(&checked))
            std::printf("# %s\n",
                        say("cli", "set %1 %2 would be refused: %3")
                            .arg(r)
                            .arg(*text)
                            .arg(messageFor(*refusal))
                            .str()
                            .c_str());
    }
    return kDone;
}

} // namespace

int runProbe(const Options &o)
{
    return onBoard(o, [](Session &s) { return commandProbe(s); });
}

int runCalibrate(const Options &o)
{
    for (const auto *given : {&o.lowVoltage, &o.highVoltage, &o.lowResistance, &o.highResistance}) {
        if (*given && !numbertext::isNumeric(**given))
            return fail(kBadInput, messageFor(registers::CalibrationRefusal::NotNumeric));
    }
    if (!o.lowVoltage && !o.highVoltage)
        return fail(kBadInput, say("cli", "give --ul or --uh: the probe is read at one reference "
                                          "temperature a run, the other voltage is given"));
    // With both voltages given, nothing is read.
    if (o.lowVoltage && o.highVoltage)
        return commandCalibrate(o, nullptr);
    return onBoard(o, [&o](Session &s) { return commandCalibrate(o, &s); });
}

} // namespace cli
