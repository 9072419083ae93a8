#pragma once

#include <QString>

// The folder of the running program, as the system tells it, so that a program without an
// application object (the command line) finds its catalogues too. One source a platform
// (programfolder_linux.cpp: /proc/self/exe; programfolder_windows.cpp: the module's file name),
// chosen by the build.
namespace i18n {

QString programFolder();

} // namespace i18n
