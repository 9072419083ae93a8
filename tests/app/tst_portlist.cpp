/*
 * Checks the tool tip of a port list entry, line by line, for each way a COM number gets its
 * device: the environment, the command line, the settings file, an adapter present on the machine,
 * or the default. A row's inputs go through serial::portTable(), and portToolTip() then describes
 * the one entry the row names. The expected lines are Chinese, as no translator is installed here.
 */
#include "app/portlist.h"

#include <QTest>

using serial::PortInputs;
using serial::PresentPort;

// Must stand at global scope, ahead of the first use of the type as a test column.
Q_DECLARE_METATYPE(serial::PortInputs)

namespace {

using Ports = QMap<int, QString>;

// An adapter on USB with its by-id name.
PresentPort usb(const QString &device, const QString &byId, const QString &serial = {})
{
    return {device, byId, QStringLiteral("USB-RS485 Cable"), QStringLiteral("Acme"), serial};
}

PortInputs inputs(const Ports &environment, const Ports &commandLine, const Ports &settingsFile,
                  const QList<PresentPort> &present = {})
{
    return {environment, commandLine, settingsFile,
            QStringLiteral("/home/user/.config/vr2750k/ports.conf"), present,
            QStringLiteral("/home/user/site")};
}

} // namespace

// What the port list's entries say of the device each stands for.
class TestPortList : public QObject
{
    Q_OBJECT

private slots:
    void toolTip_data();
    void toolTip();
};

void TestPortList::toolTip_data()
{
    QTest::addColumn<PortInputs>("inputs");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("lines");

    // The second adapter has no description, manufacturer or serial number: its tip leaves those
    // lines out instead of showing empty ones.
    const QList<PresentPort> present{usb("/dev/ttyUSB0", "usb-Acme_RS485_A1-if00-port0", "A1"),
                                     {"/dev/ttyUSB1", "usb-Plain", "", "", ""}};
    QTest::newRow("a present adapter, all known")
        << inputs({}, {}, {}, present) << 1
        << QStringList{"/dev/ttyUSB0", "USB-RS485 Cable", "制造商：Acme", "序列号：A1",
                       "本机现有的第 1 个串口"};
    QTest::newRow("an adapter that tells nothing")
        << inputs({}, {}, {}, present) << 2 << QStringList{"/dev/ttyUSB1", "本机现有的第 2 个串口"};
    // The link's last part matches the first adapter's by-id name, which supplies the details; the
    // first line stays the path as set.
    QTest::newRow("a setting naming an adapter by its by-id link")
        << inputs({}, {}, {{4, "/dev/serial/by-id/usb-Acme_RS485_A1-if00-port0"}}, present) << 4
        << QStringList{"/dev/serial/by-id/usb-Acme_RS485_A1-if00-port0", "USB-RS485 Cable",
                       "制造商：Acme", "序列号：A1",
                       "由设置文件 /home/user/.config/vr2750k/ports.conf 指定"};
    // A relative device is taken from the last of the inputs, the folder /home/user/site.
    QTest::newRow("the environment, relative")
        << inputs({{1, "com1"}}, {}, {}) << 1
        << QStringList{"/home/user/site/com1", "由环境变量 VR2750K_COM1 指定"};
    QTest::newRow("the command line") << inputs({}, {{7, "/tmp/a b"}}, {}) << 7
                                      << QStringList{"/tmp/a b", "由命令行选项 --port COM7=… 指定"};
    // Defaults count from 0 and ports from 1, so COM3 is /dev/ttyS2.
    QTest::newRow("the default")
        << inputs({}, {}, {}) << 3
        << QStringList{"/dev/ttyS2", "默认设备；可在设置文件 /home/user/.config/vr2750k/ports.conf "
                                     "中写 COM3=设备 指定其他设备"};
}

void TestPortList::toolTip()
{
    QFETCH(PortInputs, inputs);
    QFETCH(int, port);
    QFETCH(QStringList, lines);

    const serial::PortTable table = serial::portTable(inputs);
    // The entries start at COM1, hence port - 1. Comparing whole lists also catches an extra line
    // or a changed order.
    QCOMPARE(portToolTip(table.entries.at(port - 1), table.settingsFilePath).split(u'\n'), lines);
}

QTEST_GUILESS_MAIN(TestPortList)
#include "tst_portlist.moc"
