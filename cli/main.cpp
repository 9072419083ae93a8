#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/output.h"
#include "i18n/language.h"

// vr2750k: the VR2750K board from the command line.
int main(int argc, char *argv[])
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const auto parsed = cli::parseArguments(arguments);
    if (const auto *error = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "vr2750k: %s\n", error->c_str());
        return cli::kBadInput;
    }
    cli::prepareOutput();
    // The command line speaks English: the catalogue gives it the texts it shares with the window.
    (void)i18n::useLanguage(i18n::Language::English);
    const int status = cli::run(std::get<cli::Options>(parsed));
    return cli::finishOutput(status, cli::kOutputFailed);
}
