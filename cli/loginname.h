#pragma once

#include <string>

// Who runs the command line, as the system knows them: one source a platform (loginname_posix.cpp
// here), chosen by the build.
namespace cli {

// The login name of the user the program runs as; empty where the system has none.
std::string loginName();

} // namespace cli
