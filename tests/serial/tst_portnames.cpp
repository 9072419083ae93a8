#include "serial/portnames.h"

#include <QTest>

// The devices that the entries COM1 to COM25 stand for.
class TestPortNames : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void device_data();
    void device();
    void toolTip();
    void names();
};

void TestPortNames::cleanup()
{
    for (int n = 1; n <= serial::kPortCount; ++n)
        qunsetenv(qPrintable(QString("VR2750K_COM%1").arg(n)));
}

void TestPortNames::device_data()
{
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("device");

    QTest::newRow("COM1 unset") << QString() << QByteArray() << 1 << "/dev/ttyS0";
    QTest::newRow("COM25 unset") << QString() << QByteArray() << 25 << "/dev/ttyS24";
    QTest::newRow("COM1 set") << "VR2750K_COM1" << QByteArray("/dev/ttyUSB0") << 1
                              << "/dev/ttyUSB0";
    QTest::newRow("COM3 by id") << "VR2750K_COM3"
                                << QByteArray("/dev/serial/by-id/usb-Adapter_RS485-if00-port0")
                                << 3 << "/dev/serial/by-id/usb-Adapter_RS485-if00-port0";
    QTest::newRow("set empty") << "VR2750K_COM2" << QByteArray("") << 2 << "/dev/ttyS1";
    QTest::newRow("another port's variable") << "VR2750K_COM1" << QByteArray("/dev/ttyUSB0")
                                             << 10 << "/dev/ttyS9";
    QTest::newRow("COM10 not COM1") << "VR2750K_COM10" << QByteArray("/dev/ttyACM0") << 1
                                    << "/dev/ttyS0";
    QTest::newRow("COM10 set") << "VR2750K_COM10" << QByteArray("/dev/ttyACM0") << 10
                               << "/dev/ttyACM0";
    QTest::newRow("no port 0") << QString() << QByteArray() << 0 << QString();
}

void TestPortNames::device()
{
    QFETCH(QString, variable);
    QFETCH(QByteArray, value);
    QFETCH(int, port);
    QFETCH(QString, device);

    if (!variable.isEmpty())
        qputenv(qPrintable(variable), value);
    QCOMPARE(serial::portDevice(port), device);
}

void TestPortNames::toolTip()
{
    QString tip = serial::portToolTip(1);
    QVERIFY(tip.startsWith("/dev/ttyS0"));
    QVERIFY(tip.contains("VR2750K_COM1"));

    qputenv("VR2750K_COM1", "/dev/ttyUSB3");
    tip = serial::portToolTip(1);
    QVERIFY(tip.startsWith("/dev/ttyUSB3"));
    QVERIFY(tip.contains("VR2750K_COM1"));
    QVERIFY(serial::portToolTip(2).startsWith("/dev/ttyS1"));
}

void TestPortNames::names()
{
    QCOMPARE(serial::kPortCount, 25);
    QCOMPARE(serial::portName(1), QString("COM1"));
    QCOMPARE(serial::portName(25), QString("COM25"));
}

QTEST_GUILESS_MAIN(TestPortNames)
#include "tst_portnames.moc"
