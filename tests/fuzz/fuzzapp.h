#pragma once

#include <QCoreApplication>

// The application object that Qt's objects (timers, signals) need, made once per fuzzer process.
inline void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzzer";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}
