#include "app/quitonsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "serial/diagnostics.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pair[2] = {-1, -1};  // the handler writes into [0]; the notifier watches [1]

extern "C" void onTerminationSignal(int signal)
{
    const int saved = errno;
    const char byte = char(signal);
    (void)!::write(g_pair[0], &byte, 1);
    errno = saved;
}
#endif

} // namespace

QuitOnSignals::QuitOnSignals(QObject *parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pair) != 0) {
        serial::reportDiagnostic(
            QCoreApplication::translate("QuitOnSignals",
                                        "vr2750k-tool: termination signals will end the tool "
                                        "without closing the port: %1")
                .arg(QString::fromLocal8Bit(strerror(errno))));
        return;
    }
    m_notifier = new QSocketNotifier(g_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignals::quit);

    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
#endif
}

QuitOnSignals::~QuitOnSignals()
{
#ifdef Q_OS_UNIX
    if (!m_notifier)
        return;
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    delete m_notifier;
    ::close(g_pair[0]);
    ::close(g_pair[1]);
    g_pair[0] = g_pair[1] = -1;
#endif
}

void QuitOnSignals::quit()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    (void)!::read(g_pair[1], &byte, 1);
    m_notifier->setEnabled(false);
#endif
    QCoreApplication::exit(0);
}
