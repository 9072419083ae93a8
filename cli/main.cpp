/*
 * Turns the arguments into one run of a command and its exit status. The language is settled
 * before the full parse, so that the parse's errors come out in it.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/texts.h"
#include "serial/settingsfile.h"

// vr2750k: the VR2750K board from the command line.
int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto language = cli::languageArgument(arguments);
    if (const auto *error = std::get_if<std::string>(&language)) {
        std::fprintf(stderr, "vr2750k: %s\n", error->c_str());
        return cli::kBadInput;
    }
    // The settings file is read once, here; what it says is handed down.
    const serial::SettingsFile settings = serial::readSettingsFile();
    cli::chooseLanguage(std::get<std::optional<i18n::Language>>(language), settings.language);
    auto parsed = cli::parseArguments(arguments);
    if (const auto *error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "vr2750k: %s\n", error->c_str());
        return cli::kBadInput;
    }
    auto &options = std::get<cli::Options>(parsed);
    // Kept beside the options rather than merged into them, so a command can still let its own
    // option win, as monitor does with the log limit.
    options.settings = {serial::portSettings(settings), settings.logLimit};
    cli::prepareOutput();
    const int status = cli::run(options);
    // Output that fails at the very end can still change the status.
    return cli::finishOutput(status, cli::kOutputFailed);
}
