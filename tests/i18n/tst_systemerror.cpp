#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <cerrno>

#include "i18n/language.h"
#include "i18n/systemerror.h"

// The system's reason for an error number in the language of the catalogue installed: the common
// ones from the catalogue (Chinese in the Chinese one), any other in the system's English.
class TestSystemError : public QObject
{
    Q_OBJECT

private slots:
    void reasons_data();
    void reasons();
};

void TestSystemError::reasons_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    QTest::newRow("ENOENT") << ENOENT << "No such file or directory" << "没有该文件或目录";
    QTest::newRow("EACCES") << EACCES << "Permission denied" << "权限不足";
    QTest::newRow("EBUSY") << EBUSY << "Device or resource busy" << "设备或资源忙";
    QTest::newRow("EIO") << EIO << "Input/output error" << "输入/输出错误";
    QTest::newRow("ENOSPC") << ENOSPC << "No space left on device" << "设备上没有空间";
    QTest::newRow("ENOTTY") << ENOTTY << "Inappropriate ioctl for device"
                            << "对设备不适当的 ioctl 操作";
    QTest::newRow("ENXIO") << ENXIO << "No such device or address" << "没有该设备或地址";
    QTest::newRow("ENODEV") << ENODEV << "No such device" << "没有该设备";
    // The others: the system's English in either language.
    QTest::newRow("EISDIR") << EISDIR << "Is a directory" << "Is a directory";
    QTest::newRow("EPERM") << EPERM << "Operation not permitted" << "Operation not permitted";
    QTest::newRow("EROFS") << EROFS << "Read-only file system" << "Read-only file system";
    QTest::newRow("a number the system does not know")
        << 9999 << "Unknown error 9999" << "Unknown error 9999";
}

void TestSystemError::reasons()
{
    QFETCH(int, error);
    QFETCH(QString, english);
    QFETCH(QString, chinese);
    // Without a catalogue: the source texts, English.
    QCOMPARE(i18n::systemErrorText(error), english);
    // The catalogue's source for a common one, the system's own English for another.
    const char *source = i18n::systemErrorSource(error);
    QCOMPARE(source ? QString::fromUtf8(source)
                    : QString::fromStdString(i18n::englishSystemError(error)),
             english);
    for (const auto &[code, expected] :
         {std::pair{QStringLiteral("zh_CN"), chinese}, std::pair{QStringLiteral("en"), english}}) {
        QTranslator catalogue;
        QVERIFY(catalogue.load(QStringLiteral("vr2750k_") + code, i18n::catalogueFolder()));
        QCoreApplication::installTranslator(&catalogue);
        QCOMPARE(i18n::systemErrorText(error), expected);
        QCoreApplication::removeTranslator(&catalogue);
    }
}

QTEST_GUILESS_MAIN(TestSystemError)
#include "tst_systemerror.moc"
