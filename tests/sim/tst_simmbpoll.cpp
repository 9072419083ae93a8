#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "modbus/frame.h"
#include "modbus/hextext.h"
#include "registers/registermap.h"
#include "tests/support/frames.h"
#include "tests/support/simprocess.h"

namespace {

// Distinct words for registers 0 to 23, some above 32767.
int wordOf(int r) { return (r * 2731 + 17) % 65536; }

struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// mbpoll's count of registers for a read of every one.
const QString kEveryRegister = QString::number(registers::kRegisterCount);

QString requestHex(const modbus::Frame &frame)
{
    return QString::fromStdString(modbus::requestText(frame)).trimmed();
}

} // namespace

// The simulator against an independent Modbus master, Debian's mbpoll, over its pseudo-terminal.
class tst_SimMbpoll : public QObject
{
    Q_OBJECT

private:
    QString mbpoll_;
    QTemporaryDir dir_;
    QString words_;

    // One mbpoll run of the simulator's line, writing `values` when there are any; it gives up
    // after its own timeout of 1 s.
    Run mbpoll(const SimProcess &sim, const QStringList &args, int baud = 9600,
               const QStringList &values = {})
    {
        QProcess p;
        p.start(mbpoll_, QStringList{"-m", "rtu", "-b", QString::number(baud), "-P", "none", "-0",
                                     "-1", "-o", "1"}
                             + args + QStringList{sim.path()} + values);
        Run run;
        if (!p.waitForFinished(10000)) {
            p.kill();
            p.waitForFinished();
            return run;
        }
        run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(p.readAllStandardError());
        return run;
    }

    // The "[register]: value" lines of mbpoll's output.
    static QMap<int, int> values(const QString &out)
    {
        QMap<int, int> v;
        static const QRegularExpression line(QStringLiteral(R"(^\[(\d+)\]:\s+(\d+))"),
                                             QRegularExpression::MultilineOption);
        for (const QRegularExpressionMatch &m : line.globalMatch(out))
            v.insert(m.captured(1).toInt(), m.captured(2).toInt());
        return v;
    }

private slots:
    void initTestCase()
    {
        mbpoll_ = QStandardPaths::findExecutable("mbpoll");
        if (mbpoll_.isEmpty())
            QFAIL("mbpoll is not installed (scripts/setup installs it)");
        QVERIFY(dir_.isValid());
        words_ = dir_.filePath("words");
        QFile file(words_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (int r = 0; r < registers::kRegisterCount; ++r)
            file.write(QByteArray::number(r) + ' ' + QByteArray::number(wordOf(r)) + '\n');
    }

    void readsAllRegisters_data()
    {
        QTest::addColumn<QStringList>("pacing");
        QTest::addColumn<int>("baud");
        QTest::newRow("unpaced") << QStringList{} << 9600;
        QTest::newRow("9600 baud") << QStringList{"--baud", "9600"} << 9600;
        QTest::newRow("38400 baud") << QStringList{"--baud", "38400"} << 38400;
    }

    void readsAllRegisters()
    {
        QFETCH(QStringList, pacing);
        QFETCH(int, baud);
        SimProcess sim;
        QVERIFY(sim.start(QStringList{"--fixed", "--registers", words_} + pacing));
        const Run run = mbpoll(sim, {"-a", "1", "-r", "0", "-c", kEveryRegister}, baud);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QMap<int, int> got = values(run.out);
        QCOMPARE(got.size(), registers::kRegisterCount);
        for (int r = 0; r < registers::kRegisterCount; ++r)
            QCOMPARE(got.value(r, -1), wordOf(r));

        // mbpoll's request is the tool's own poll request, byte for byte.
        const std::optional<QJsonObject> request = sim.next("request");
        QVERIFY(request);
        QCOMPARE(request->value("hex").toString(), kPollText);
        QCOMPARE(request->value("outcome").toString(), QString("read"));
    }

    void writesASetting_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<int>("value");
        QTest::newRow("01 06 0A 00 FF 83 8A 43 setting 0, -1.25 entered") << 0 << 0xFF83;
        QTest::newRow("01 06 0A 03 00 0C 7A 17 setting 3, 12") << 3 << 12;
        QTest::newRow("01 06 0A 11 12 34 D7 60 setting 17, 0x1234") << 17 << 0x1234;
    }

    void writesASetting()
    {
        QFETCH(int, setting);
        QFETCH(int, value);
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--registers", words_}));
        const Run write = mbpoll(sim, {"-a", "1", "-r", QString::number(0x0A00 + setting)}, 9600,
                                 {QString::number(value)});
        QVERIFY2(write.exitCode == 0, qPrintable(write.err));
        QVERIFY(write.out.contains("Written 1 references"));
        const std::optional<QJsonObject> request = sim.next("request");
        QVERIFY(request);
        const QString frame = requestHex(
            modbus::settingWriteRequest(1, std::uint8_t(setting), std::uint16_t(value)));
        QCOMPARE(frame, QString(QTest::currentDataTag()).left(23));
        QCOMPARE(request->value("hex").toString(), frame);
        QCOMPARE(request->value("outcome").toString(), QString("setting-write"));

        // The setting reads back at register k + 6; its neighbours keep their words.
        const int reg = setting + 6;
        const Run read = mbpoll(sim, {"-a", "1", "-r", QString::number(reg - 1), "-c", "3"});
        QVERIFY2(read.exitCode == 0, qPrintable(read.err));
        const QMap<int, int> got = values(read.out);
        QCOMPARE(got.value(reg - 1, -1), wordOf(reg - 1));
        QCOMPARE(got.value(reg, -1), value);
        const bool beyond = reg + 1 >= registers::kRegisterCount;
        QCOMPARE(got.value(reg + 1, -1), beyond ? 0 : wordOf(reg + 1));
    }

    void severalBoardsEachAnswerTheirOwn_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<bool>("answered");
        QTest::newRow("3") << 3 << true;
        QTest::newRow("17") << 17 << true;
        QTest::newRow("200") << 200 << true;
        QTest::newRow("4: no board") << 4 << false;
    }

    void severalBoardsEachAnswerTheirOwn()
    {
        QFETCH(int, address);
        QFETCH(bool, answered);
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--registers", words_, "--address", "3,17,200", "--baud",
                           "19200"}));
        const Run run =
            mbpoll(sim, {"-a", QString::number(address), "-r", "0", "-c", kEveryRegister}, 19200);
        const std::optional<QJsonObject> request = sim.next("request");
        QVERIFY(request);
        QCOMPARE(request->value("hex").toString(),
                 requestHex(modbus::pollRequest(std::uint8_t(address), 3, 0,
                                                registers::kRegisterCount)));
        if (!answered) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.contains("timed out"), qPrintable(run.err));
            QCOMPARE(request->value("outcome").toString(), QString("not-addressed"));
            return;
        }
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QMap<int, int> got = values(run.out);
        QCOMPARE(got.size(), registers::kRegisterCount);
        for (int r = 0; r < registers::kRegisterCount; ++r)
            QCOMPARE(got.value(r, -1), wordOf(r));
    }

    void wrongBaudGetsSilence()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed", "--baud", "19200"}));
        const Run run = mbpoll(sim, {"-a", "1", "-r", "0", "-c", "1"}, 9600);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("timed out"), qPrintable(run.err));
        const std::optional<QJsonObject> request = sim.next("request");
        QVERIFY(request);
        QCOMPARE(request->value("outcome").toString(), QString("wrong-baud"));
        QCOMPARE(request->value("master_baud").toInt(), 9600);
        QVERIFY(!sim.next("reply", 0));
    }

    void unsupportedFunctionGetsAnException()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed"}));
        const Run run = mbpoll(sim, {"-a", "1", "-t", "3", "-r", "0", "-c", "1"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Illegal function"), qPrintable(run.err));
        const std::optional<QJsonObject> reply = sim.next("reply");
        QVERIFY(reply);
        QCOMPARE(reply->value("hex").toString(), QString("01 84 01 82 C0"));
    }

    void anotherAddressGetsNoAnswer()
    {
        SimProcess sim;
        QVERIFY(sim.start({"--fixed"}));
        const Run run = mbpoll(sim, {"-a", "2", "-r", "0", "-c", "1"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("timed out"), qPrintable(run.err));
        const std::optional<QJsonObject> request = sim.next("request");
        QVERIFY(request);
        QCOMPARE(request->value("outcome").toString(), QString("not-addressed"));
        QVERIFY(!sim.next("reply", 0));
    }
};

QTEST_GUILESS_MAIN(tst_SimMbpoll)
#include "tst_simmbpoll.moc"
