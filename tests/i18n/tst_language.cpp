#include <QCoreApplication>
#include <QTest>

#include <optional>

#include "i18n/language.h"
#include "registers/calibration.h"
#include "registers/settingcheck.h"
#include "serial/ports.h"
#include "serial/serialcontrol.h"
#include "transactions/messages.h"
#include "transactions/traffic.h"

using i18n::Language;

Q_DECLARE_METATYPE(Language)

// The language each program chooses, from --lang, the settings file's lang= and the locale; and
// the English catalogue loaded and used: by the window (installLanguage: the application's
// translators) for its messages, refusals, tooltips and the serial control's reasons, and by the
// command line (useLanguage: a translator of its own, no application object needed).
class TestLanguage : public QObject
{
    Q_OBJECT

private slots:
    void chosen_data();
    void chosen();
    void windowSpeaksEnglish();
    void commandLineSpeaksEnglish_data();
    void commandLineSpeaksEnglish();
};

void TestLanguage::chosen_data()
{
    QTest::addColumn<QString>("option");   // --lang; empty when not given
    QTest::addColumn<QString>("setting");  // lang= of the settings file; empty when none
    QTest::addColumn<QString>("lcAll");
    QTest::addColumn<QString>("lcMessages");
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("language");  // LANGUAGE
    QTest::addColumn<Language>("window");
    QTest::addColumn<Language>("commandLine");

    const Language zh = Language::Chinese, en = Language::English;
    const QString none;
    // clang-format off
    // Each row: --lang, lang=, LC_ALL, LC_MESSAGES, LANG, LANGUAGE; the window's, the command
    // line's.
    QTest::newRow("nothing set") << none << none << none << none << none << none << zh << en;
    QTest::newRow("LANG=C") << none << none << none << none << "C" << none << zh << en;
    QTest::newRow("LANG=POSIX") << none << none << none << none << "POSIX" << none << zh << en;
    QTest::newRow("LANG=C.UTF-8") << none << none << none << none << "C.UTF-8" << none << zh << en;
    QTest::newRow("LANG=en_US.UTF-8") << none << none << none << none << "en_US.UTF-8" << none
                                      << en << en;
    QTest::newRow("LANG=en_GB.UTF-8") << none << none << none << none << "en_GB.UTF-8" << none
                                      << en << en;
    QTest::newRow("LANG=zh_CN.UTF-8") << none << none << none << none << "zh_CN.UTF-8" << none
                                      << zh << zh;
    QTest::newRow("LANG=zh_TW.UTF-8") << none << none << none << none << "zh_TW.UTF-8" << none
                                      << zh << zh;
    QTest::newRow("LANG=fr_FR.UTF-8: no catalogue") << none << none << none << none
                                                    << "fr_FR.UTF-8" << none << en << en;
    QTest::newRow("LANG=de_DE@euro") << none << none << none << none << "de_DE@euro" << none
                                     << en << en;
    QTest::newRow("LANG=english: no language") << none << none << none << none << "english"
                                               << none << en << en;
    QTest::newRow("LC_ALL before LANG") << none << none << "zh_CN.UTF-8" << none << "en_US.UTF-8"
                                        << none << zh << zh;
    QTest::newRow("LC_ALL before LC_MESSAGES") << none << none << "en_US.UTF-8" << "zh_CN.UTF-8"
                                               << "zh_CN.UTF-8" << none << en << en;
    QTest::newRow("LC_MESSAGES before LANG") << none << none << none << "en_US.UTF-8"
                                             << "zh_CN.UTF-8" << none << en << en;
    QTest::newRow("LC_MESSAGES=C before LANG") << none << none << none << "C" << "en_US.UTF-8"
                                               << none << zh << en;
    QTest::newRow("empty values count as unset") << none << none << "" << "" << "zh_CN.UTF-8"
                                                 << "" << zh << zh;
    QTest::newRow("LANGUAGE before LANG") << none << none << none << none << "en_US.UTF-8"
                                          << "zh_CN:en" << zh << zh;
    QTest::newRow("LANGUAGE=de:zh_CN: the first with a catalogue") << none << none << none << none
                                                                  << "en_US.UTF-8" << "de:zh_CN"
                                                                  << zh << zh;
    QTest::newRow("LANGUAGE=en_GB:en on a Chinese locale") << none << none << none << none
                                                           << "zh_CN.UTF-8" << "en_GB:en"
                                                           << en << en;
    QTest::newRow("LANGUAGE with empty entries") << none << none << none << none << "fr_FR.UTF-8"
                                                 << "::zh_TW" << zh << zh;
    QTest::newRow("LANGUAGE without a catalogue: the locale") << none << none << none << none
                                                              << "zh_CN.UTF-8" << "de:fr"
                                                              << zh << zh;
    QTest::newRow("LANGUAGE with LANG=C: ignored") << none << none << none << none << "C"
                                                   << "en_US:en" << zh << en;
    QTest::newRow("LANGUAGE=zh with LANG=C.UTF-8: ignored") << none << none << none << none
                                                           << "C.UTF-8" << "zh_CN" << zh << en;
    QTest::newRow("LANGUAGE with no locale: ignored") << none << none << none << none << none
                                                      << "en" << zh << en;
    QTest::newRow("LC_ALL=C with LANGUAGE set") << none << none << "C" << none << "zh_CN.UTF-8"
                                                << "zh_CN" << zh << en;
    QTest::newRow("LC_ALL=POSIX with LANGUAGE set") << none << none << "POSIX" << none
                                                    << "en_US.UTF-8" << "en" << zh << en;
    QTest::newRow("lang=en beats a Chinese locale") << none << "en" << none << none
                                                    << "zh_CN.UTF-8" << "zh" << en << en;
    QTest::newRow("lang=zh beats LANG=C") << none << "zh" << none << none << "C" << none
                                          << zh << zh;
    QTest::newRow("lang=en beats LANG=C") << none << "en" << none << none << "C" << none
                                          << en << en;
    QTest::newRow("lang=fr is no language: the locale") << none << "fr" << none << none
                                                        << "en_US.UTF-8" << none << en << en;
    QTest::newRow("--lang zh beats lang=en and the locale") << "zh" << "en" << "en_US.UTF-8"
                                                            << none << none << "en" << zh << zh;
    QTest::newRow("--lang en beats LC_ALL=C") << "en" << none << "C" << none << none << none
                                              << en << en;
    QTest::newRow("--lang en beats LANGUAGE=zh") << "en" << none << none << none << "zh_CN.UTF-8"
                                                 << "zh_CN" << en << en;
    // clang-format on
}

// Both programs by the one rule; they differ only where the locale names no language.
void TestLanguage::chosen()
{
    QFETCH(QString, option);
    QFETCH(QString, setting);
    QFETCH(QString, lcAll);
    QFETCH(QString, lcMessages);
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(Language, window);
    QFETCH(Language, commandLine);
    const std::optional<Language> given =
        option.isEmpty() ? std::nullopt : i18n::languageNamed(option);
    QVERIFY(option.isEmpty() || given);
    const i18n::LocaleVariables locale{lcAll, lcMessages, lang, language};
    QCOMPARE(i18n::chosenLanguage(i18n::Program::Window, given, setting, locale), window);
    QCOMPARE(i18n::chosenLanguage(i18n::Program::CommandLine, given, setting, locale),
             commandLine);
}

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
    QCOMPARE(messages::kPortBusy.text(), QStringLiteral("The port cannot be opened."));
    QCOMPARE(messages::kPortClosed.text(),
             QStringLiteral("The port is not open: press “Open port” first."));
    QCOMPARE(messages::kBadStation.text(),
             QStringLiteral("The device address you entered is not valid!"));
    QCOMPARE(messages::closedByTechnician(QStringLiteral("COM3")),
             QStringLiteral("Port COM3 was closed with “Close port”."));
    QCOMPARE(messages::fromRefusal(registers::refusalText(registers::SettingRefusal::NotNumeric)),
             QStringLiteral("The value you entered is not a number. Enter one such as 12, -3.5 "
                            "or 0.25 (decimals after a point, not a comma)."));
    QCOMPARE(transactions::rejectionReason(crc),
             QStringLiteral("CRC error: the reply was corrupted on the line"));
    QCOMPARE(transactions::rejectionReason(exception),
             QStringLiteral("The device refused the request (exception code 2)"));
    serial::Ports ports;
    serial::SerialControl control(ports);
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
