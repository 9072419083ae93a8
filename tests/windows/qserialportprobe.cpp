// QSerialPort's own reading: opens the port, writes one poll and waits up to 2 s for the reply,
// by readyRead in the event loop (default) or by waitForReadyRead (--wait). Prints what came
// back; exit status 0 for a whole reply.
//   qserialportprobe PORT BAUD [--wait]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QTimer>

#include <cstdio>

namespace {

const QByteArray kPoll = QByteArray::fromHex("010300000018" "45C0");
constexpr int kReplyLength = 53;

int report(const QByteArray &reply, int readyReads, qint64 ms, const char *how)
{
    std::printf("qserialportprobe (%s): %lld bytes after %lld ms, %d readyRead signals, %s\n",
                how, static_cast<long long>(reply.size()), static_cast<long long>(ms),
                readyReads, reply.size() == kReplyLength ? "whole" : "NOT whole");
    std::printf("reply: %s\n", reply.toHex(' ').toUpper().constData());
    return reply.size() == kReplyLength ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: qserialportprobe PORT BAUD [--wait]\n");
        return 2;
    }
    const bool wait = args.contains(QStringLiteral("--wait"));

    QSerialPort port(args.at(1));
    port.setBaudRate(args.at(2).toInt());
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        std::fprintf(stderr, "qserialportprobe: open %s: %s\n", qPrintable(args.at(1)),
                     qPrintable(port.errorString()));
        return 1;
    }
    QByteArray reply;
    int readyReads = 0;
    QElapsedTimer clock;
    clock.start();
    port.write(kPoll);

    if (wait) {
        port.waitForBytesWritten(1000);
        while (reply.size() < kReplyLength && clock.elapsed() < 2000) {
            if (port.waitForReadyRead(int(2000 - clock.elapsed()))) {
                ++readyReads;
                reply += port.readAll();
            }
        }
        return report(reply, readyReads, clock.elapsed(), "waitForReadyRead");
    }

    QObject::connect(&port, &QSerialPort::readyRead, &app, [&] {
        ++readyReads;
        reply += port.readAll();
        if (reply.size() >= kReplyLength)
            app.quit();
    });
    QObject::connect(&port, &QSerialPort::errorOccurred, &app, [&](QSerialPort::SerialPortError e) {
        if (e != QSerialPort::NoError)
            std::fprintf(stderr, "qserialportprobe: error %d: %s\n", int(e),
                         qPrintable(port.errorString()));
    });
    QTimer::singleShot(2000, &app, &QCoreApplication::quit);
    app.exec();
    // What the port holds without a readyRead having said so.
    reply += port.readAll();
    return report(reply, readyReads, clock.elapsed(), "readyRead");
}
