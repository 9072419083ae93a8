#include <QCoreApplication>
#include <QTest>

#include "i18n/language.h"
#include "registers/calibration.h"
#include "registers/settingcheck.h"
#include "serial/serialcontrol.h"
#include "transactions/messages.h"
#include "transactions/traffic.h"

using i18n::Language;

Q_DECLARE_METATYPE(Language)

// The English catalogue is loaded and used: by the window (installLanguage: the application's
// translators) for its messages, refusals, tooltips and the serial control's reasons, and by the
// command line (useLanguage: a translator of its own, no application object needed).
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void windowSpeaksEnglish();
    void commandLineSpeaksEnglish_data();
    void commandLineSpeaksEnglish();
};

void TestLanguage::windowSpeaksEnglish()
{
    namespace messages = transactions::messages;
    transactions::DecodedReply crc;
    crc.reason = modbus::Reason::BadCrc;
    transactions::DecodedReply exception;
    exception.reason = modbus::Reason::Exception;
    exception.exceptionCode = 2;
    const QString notDigits = messages::fromRefusal(
        registers::refusalText(registers::SettingRefusal::NotNumeric));
    // Chinese, the source texts, until a language is installed.
    QCOMPARE(messages::kPortBusy.text(), QStringLiteral("串口已打开或被占用！"));
    QCOMPARE(notDigits, QStringLiteral("你输入的值有误，请输入0-9的数据，不能含字母！"));

    QCOMPARE(i18n::installLanguage(*qApp, Language::English), QStringList());
    QCOMPARE(messages::kPortBusy.text(), QStringLiteral("The port is already open or in use!"));
    QCOMPARE(messages::kBadStation.text(),
             QStringLiteral("The device address you entered is not valid!"));
    QCOMPARE(messages::closedByTechnician(QStringLiteral("COM3")),
             QStringLiteral("Port COM3 was closed with “Close Port”."));
    QCOMPARE(messages::fromRefusal(registers::refusalText(registers::SettingRefusal::NotNumeric)),
             QStringLiteral("The value you entered is not valid. Enter digits 0 to 9 only, no "
                            "letters!"));
    QCOMPARE(transactions::rejectionReason(crc),
             QStringLiteral("CRC error: the reply was corrupted on the line"));
    QCOMPARE(transactions::rejectionReason(exception),
             QStringLiteral("The device refused the request (exception code 2)"));
    serial::SerialControl control;
    QVERIFY(!control.setBaud(0));
    QCOMPARE(control.errorString(), QStringLiteral("Baud rate 0 is not valid."));
}

void TestLanguage::commandLineSpeaksEnglish_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("text");
    QTest::newRow("English") << Language::English << "The divisor must not be zero";
    // The Chinese catalogue leaves the window's Chinese source texts as they are.
    QTest::newRow("Chinese") << Language::Chinese << "除数不能为零";
}

void TestLanguage::commandLineSpeaksEnglish()
{
    QFETCH(Language, language);
    QFETCH(QString, text);
    QVERIFY(i18n::useLanguage(language));
    const std::string_view refusal =
        registers::refusalText(registers::CalibrationRefusal::DivideByZero);
    QCOMPARE(QString::fromStdString(i18n::text("Refusals", refusal.data())), text);
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
