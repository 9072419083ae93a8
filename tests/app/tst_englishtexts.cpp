// Every text the English window shows comes from the catalogue: its controls' texts and tooltips,
// its lists' entries, its title, its message boxes, its port list's tooltips; a text that is not
// a translation in vr2750k_en.ts, nor data (numbers, hex bytes, a port name, a device path), is
// a fault, as Chinese left in the English window typically is. Qt's own dialog buttons follow the
// language.
#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include "app/appearance.h"
#include "app/frmmain.h"
#include "app/jobs.h"
#include "app/portlist.h"
#include "serial/portnames.h"
#include "tests/app/englishwindow.h"
#include "tests/support/boxcloser.h"
#include "tests/support/fakecomm.h"

using transactions::MessageKind;

Q_DECLARE_METATYPE(serial::PortInputs)
Q_DECLARE_METATYPE(i18n::Language)

namespace {

// The window with its jobs on a fake line, started up as the tool starts, its message boxes the
// real ones.
struct Tool {
    FakeComm comm;
    frmMain window;
    Jobs jobs{comm, window};

    Tool()
    {
        window.connectJobs(jobs);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not exposed");
        jobs.startUp();
    }
};

// Every text a widget of the window shows, or shows when pointed at, with where it is.
QList<QPair<QString, QString>> textsOf(const QWidget &window)
{
    QList<QPair<QString, QString>> texts{{QStringLiteral("title"), window.windowTitle()}};
    QList<const QWidget *> widgets{&window};
    for (const QWidget *w : window.findChildren<QWidget *>())
        widgets.append(w);
    for (const QWidget *w : std::as_const(widgets)) {
        const QString where = w->objectName().isEmpty()
            ? QString::fromLatin1(w->metaObject()->className())
            : w->objectName();
        const auto add = [&](const QString &kind, const QString &text) {
            for (const QString &line : text.split(u'\n'))
                texts.append({where + u' ' + kind, line});
        };
        if (w != &window)
            add(QStringLiteral("tooltip"), w->toolTip());
        if (auto *label = qobject_cast<const QLabel *>(w))
            add(QStringLiteral("text"), label->text());
        else if (auto *button = qobject_cast<const QAbstractButton *>(w))
            add(QStringLiteral("text"), button->text());
        else if (auto *frame = qobject_cast<const QGroupBox *>(w))
            add(QStringLiteral("title"), frame->title());
        else if (auto *box = qobject_cast<const QLineEdit *>(w))
            add(QStringLiteral("text"), box->text());
        else if (auto *box = qobject_cast<const QPlainTextEdit *>(w))
            add(QStringLiteral("text"), box->toPlainText());
        else if (auto *list = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < list->count(); ++i) {
                add(QStringLiteral("entry"), list->itemText(i));
                // The port list's tooltips hold what the system says of its adapters: the
                // port list's own test looks at them.
                if (!dynamic_cast<const PortList *>(list))
                    add(QStringLiteral("entry tooltip"),
                        list->itemData(i, Qt::ToolTipRole).toString());
            }
        }
    }
    return texts;
}

// The texts that are neither a translation of the catalogue nor data, with where they are.
QStringList notFromTheCatalogue(const QList<QPair<QString, QString>> &texts)
{
    QStringList faults;
    for (const auto &[where, text] : texts) {
        if (!isData(text) && !Catalogue::english().holds(text))
            faults.append(where + QStringLiteral(": ") + text);
    }
    return faults;
}

} // namespace

class TestEnglishTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void theCheckFindsWhatIsNotFromTheCatalogue();
    void everyTextOfTheWindowIsFromTheCatalogue();
    void messageBoxes_data();
    void messageBoxes();
    void controlsNamedAsLabelled();
    void jobMessagesAreFromTheCatalogue_data();
    void jobMessagesAreFromTheCatalogue();
    void portToolTips_data();
    void portToolTips();
    void dialogButtonsFollowTheLanguage_data();
    void dialogButtonsFollowTheLanguage();
};

void TestEnglishTexts::initTestCase()
{
    qApp->setFont(appearance::windowFont());
    QVERIFY(Catalogue::english().translations.size() > 50);
}

void TestEnglishTexts::cleanup()
{
    speak(i18n::Language::Chinese);
}

// The check can fail: the Chinese window is all faults but its data, Chinese slipped into the
// English window is one, and a translation with its placeholders filled is none.
void TestEnglishTexts::theCheckFindsWhatIsNotFromTheCatalogue()
{
    speak(i18n::Language::Chinese);
    {
        Tool chinese;
        const QStringList faults = notFromTheCatalogue(textsOf(chinese.window));
        QVERIFY(faults.contains(QStringLiteral("Frame5 title: 串口设置")));
        QVERIFY(faults.contains(QStringLiteral("lblDanWei(0) text: ℃")));
        QVERIFY(faults.contains(QStringLiteral("Combo3 entry: 无校验")));
        QVERIFY(faults.contains(QStringLiteral("title: VR2750K一体式看板工具软件")));
        QVERIFY(faults.contains(QStringLiteral("lamp tooltip: 数据采集通讯状态指示")));
        QVERIFY(faults.contains(QStringLiteral("lamp tooltip: 串口 COM1：设备 /dev/fake-com1")));
        for (const QString &fault : faults)
            QVERIFY2(!fault.contains(QStringLiteral("txtValue")), qPrintable(fault));
    }

    speak(i18n::Language::English);
    Tool english;
    auto *slipped = new QLabel(QStringLiteral("串口号"), &english.window);
    slipped->setObjectName(QStringLiteral("slipped"));
    english.window.control("cmdCom")->setToolTip(QStringLiteral("Open the port now"));
    QCOMPARE(notFromTheCatalogue(textsOf(english.window)),
             QStringList({QStringLiteral("cmdCom tooltip: Open the port now"),
                          QStringLiteral("slipped text: 串口号")}));

    QVERIFY(Catalogue::english().holds(QStringLiteral("Port COM7: device /dev/ttyUSB0")));
    QVERIFY(!Catalogue::english().holds(QStringLiteral("Port COM7: device 设备")));
    QVERIFY(!Catalogue::english().holds(QStringLiteral("Port COM7：device /dev/ttyUSB0")));
    for (const char *data : {"0", "-10.00", "01 03 00 00 00 18 45 C0", "COM25", "/dev/ttyS0"})
        QVERIFY2(isData(QString::fromLatin1(data)), data);
    for (const char *words : {"Set", "Add", "Port", "串口", "COM 1"})
        QVERIFY2(!isData(QString::fromUtf8(words)), words);
}

// The window as the tool starts it, a value box edited, every text in English.
void TestEnglishTexts::everyTextOfTheWindowIsFromTheCatalogue()
{
    speak(i18n::Language::English);
    Tool tool;
    QLineEdit *box = qobject_cast<QLineEdit *>(tool.window.control("txtValue", 7));
    QVERIFY(box);
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("5"));
    QVERIFY(tool.window.valueEdited(7));
    QVERIFY(!box->toolTip().isEmpty());

    const auto texts = textsOf(tool.window);
    QVERIFY(texts.size() > 150);
    const QStringList faults = notFromTheCatalogue(texts);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(tool.window.windowTitle(), QStringLiteral("VR2750K Display Board Tool"));
    QCOMPARE(tool.window.control("imgConnected")->toolTip(),
             QStringLiteral("Data acquisition link status\nPort COM1: device /dev/fake-com1"));
}

void TestEnglishTexts::messageBoxes_data()
{
    QTest::addColumn<i18n::Language>("language");
    QTest::addColumn<MessageKind>("kind");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("button");

    const QString english = QStringLiteral("VR2750K Display Board Tool");
    const QString chinese = QStringLiteral("VR2750K一体式看板工具软件");
    using L = i18n::Language;
    QTest::newRow("English notice") << L::English << MessageKind::Notice << english << "OK";
    QTest::newRow("English error") << L::English << MessageKind::ErrorNotice << "Error" << "OK";
    QTest::newRow("Chinese notice") << L::Chinese << MessageKind::Notice << chinese << "确定";
    QTest::newRow("Chinese error") << L::Chinese << MessageKind::ErrorNotice << "出错提示"
                                   << "确定";
}

// The window's own message box: its title, and Qt's button, in the language chosen.
void TestEnglishTexts::messageBoxes()
{
    QFETCH(i18n::Language, language);
    QFETCH(MessageKind, kind);
    QFETCH(QString, title);
    QFETCH(QString, button);

    speak(language);
    frmMain window;
    window.show();
    BoxCloser closer;
    const QString text = QStringLiteral("Port COM2: device /dev/ttyUSB1");
    window.showMessage(text, kind);  // returns once closed

    QCOMPARE(closer.boxes.size(), 1);
    const SeenBox &seen = closer.boxes.first();
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, text);
    QCOMPARE(seen.buttons, QStringList{button});
    if (language == i18n::Language::English) {
        QVERIFY(Catalogue::english().holds(seen.title));
        QVERIFY(Catalogue::english().holds(seen.text));
    }
}

// A control that an English text names in quotes (“Close port”) is named as the window labels
// it: its English caption, or the short form it shows.
void TestEnglishTexts::controlsNamedAsLabelled()
{
    const auto &translations = Catalogue::english().translations;
    QSet<QString> labels;
    for (auto it = translations.begin(); it != translations.end(); ++it) {
        if (it.key().first == u"Layout" || it.key().first == u"Short")
            labels.insert(it.value());
    }
    static const QRegularExpression quoted(QStringLiteral("“([^”]+)”"));
    int named = 0;
    QStringList faults;
    for (auto it = translations.begin(); it != translations.end(); ++it) {
        for (const QRegularExpressionMatch &m : quoted.globalMatch(it.value())) {
            ++named;
            if (!labels.contains(m.captured(1)))
                faults.append(it.key().second + QStringLiteral(": ") + m.captured(0));
        }
    }
    QVERIFY(named >= 2);  // “Close port” closed the port; press “Open port”
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestEnglishTexts::jobMessagesAreFromTheCatalogue_data()
{
    QTest::addColumn<bool>("portExists");
    QTest::addColumn<QString>("box");       // a text box to fill first; empty: none
    QTest::addColumn<QString>("boxText");
    QTest::addColumn<QString>("button");

    QTest::newRow("open: no such port") << false << QString() << QString() << "cmdCom";
    QTest::newRow("poll: no port") << false << QString() << QString() << "comDoOnce";
    QTest::newRow("poll: bad function") << true << "txtFunID" << "x" << "comDoOnce";
    QTest::newRow("address: bad new address") << true << "txtSetID(1)" << "x" << "cmdChangeID";
}

// The messages the jobs show in the window: their texts and titles from the catalogue. The
// jobs' texts are the catalogue's once it translates them (the port's message, in any context).
void TestEnglishTexts::jobMessagesAreFromTheCatalogue()
{
    QFETCH(bool, portExists);
    QFETCH(QString, box);
    QFETCH(QString, boxText);
    QFETCH(QString, button);

    const auto &translations = Catalogue::english().translations;
    const QString portBusy = QStringLiteral("串口已打开或被占用！");
    const bool jobTexts = std::any_of(translations.keyBegin(), translations.keyEnd(),
                                      [&](const auto &key) { return key.second == portBusy; });
    if (!jobTexts)
        QSKIP("the catalogue does not translate the jobs' messages yet");

    speak(i18n::Language::English);
    Tool tool;
    tool.comm.portExists = portExists;
    if (!portExists)
        tool.jobs.port.closePort();
    if (!box.isEmpty()) {
        const QString name = box.section(u'(', 0, 0);
        const int index = box.contains(u'(') ? box.section(u'(', 1).chopped(1).toInt()
                                             : layout::kNotArray;
        auto *edit = qobject_cast<QLineEdit *>(tool.window.control(qPrintable(name), index));
        QVERIFY(edit);
        edit->setText(boxText);
    }
    BoxCloser closer;
    auto *pressed = qobject_cast<QAbstractButton *>(tool.window.control(qPrintable(button)));
    QVERIFY(pressed);
    pressed->click();

    QVERIFY(!closer.boxes.isEmpty());
    for (const SeenBox &seen : std::as_const(closer.boxes)) {
        QVERIFY2(Catalogue::english().holds(seen.title), qPrintable(seen.title));
        QVERIFY2(Catalogue::english().holds(seen.text), qPrintable(seen.text));
        QCOMPARE(seen.buttons, QStringList{QStringLiteral("OK")});
    }
}

void TestEnglishTexts::portToolTips_data()
{
    QTest::addColumn<serial::PortInputs>("inputs");
    QTest::addColumn<int>("port");
    QTest::addColumn<QStringList>("lines");

    const QString settings = QStringLiteral("/home/user/.config/vr2750k/ports.conf");
    const QList<serial::PresentPort> present{
        {"/dev/ttyUSB0", "usb-Acme_RS485_A1-if00-port0", "USB-RS485 Cable", "Acme", "A1"}};
    const auto inputs = [&](const QMap<int, QString> &environment,
                            const QMap<int, QString> &commandLine,
                            const QMap<int, QString> &settingsFile) {
        return serial::PortInputs{environment, commandLine,      settingsFile, settings,
                                  present,     QStringLiteral("/home/user")};
    };
    QTest::newRow("a present adapter")
        << inputs({}, {}, {}) << 1
        << QStringList{"/dev/ttyUSB0", "USB-RS485 Cable", "Manufacturer: Acme",
                       "Serial number: A1", "Serial port no. 1 present on this computer"};
    QTest::newRow("the environment")
        << inputs({{2, "/dev/ttyS5"}}, {}, {}) << 2
        << QStringList{"/dev/ttyS5", "Set by the environment variable VR2750K_COM2"};
    QTest::newRow("the command line")
        << inputs({}, {{7, "/tmp/a b"}}, {}) << 7
        << QStringList{"/tmp/a b", "Set by the command-line option --port COM7=…"};
    QTest::newRow("the settings file")
        << inputs({}, {}, {{4, "/dev/ttyS9"}}) << 4
        << QStringList{"/dev/ttyS9", "Set in the settings file " + settings};
    QTest::newRow("the default")
        << inputs({}, {}, {}) << 3
        << QStringList{"/dev/ttyS2", "Default device; write COM3=DEVICE in the settings file "
                                         + settings + " to choose another"};
}

// The port list's tooltips in English, line by line, each from the catalogue or data.
void TestEnglishTexts::portToolTips()
{
    QFETCH(serial::PortInputs, inputs);
    QFETCH(int, port);
    QFETCH(QStringList, lines);

    speak(i18n::Language::English);
    const serial::PortTable table = serial::portTable(inputs);
    QCOMPARE(portToolTip(table.entries.at(port - 1), table.settingsFilePath).split(u'\n'), lines);
}

void TestEnglishTexts::dialogButtonsFollowTheLanguage_data()
{
    QTest::addColumn<i18n::Language>("language");
    QTest::addColumn<QStringList>("buttons");  // OK, Cancel

    QTest::newRow("English") << i18n::Language::English << QStringList{"OK", "Cancel"};
    QTest::newRow("Chinese") << i18n::Language::Chinese << QStringList{"确定", "取消"};
}

// Qt's standard buttons speak the window's language: Qt's Chinese is loaded for Chinese only.
void TestEnglishTexts::dialogButtonsFollowTheLanguage()
{
    QFETCH(i18n::Language, language);
    QFETCH(QStringList, buttons);

    speak(language);
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QCOMPARE((QStringList{box.button(QDialogButtonBox::Ok)->text(),
                          box.button(QDialogButtonBox::Cancel)->text()}),
             buttons);
}

QTEST_MAIN(TestEnglishTexts)
#include "tst_englishtexts.moc"
