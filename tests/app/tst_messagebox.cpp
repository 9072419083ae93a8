// Paths, settings and options stay whole in the window's message boxes: the words to keep whole
// are found, Qt's line breaking finds no break inside them (and only after a folder's '/' where a
// path may break), and the real box on a 640x480 screen shows each whole on one line, breaking a
// path at a '/' only when it is wider than the box can grow.
#include <QtTest>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include "app/appearance.h"
#include "app/frmmain.h"
#include "app/messagetext.h"

using messagetext::PathBreaks;
using transactions::MessageKind;

Q_DECLARE_METATYPE(PathBreaks)

namespace {

const QString kById =
    QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KXYZ1-if00-port0");
const QString kSettings = QStringLiteral("/home/technician/.config/vr2750k/ports.conf");
// The tail of a missing device's reason, in English and in Chinese.
const QString kNameIt = QStringLiteral(
    "Name its device by a line COM3=/dev/ttyUSB0 in the settings file %1, the environment "
    "variable VR2750K_COM3 or the option --port COM3=DEVICE.").arg(kSettings);
const QString kNameItChinese = QStringLiteral(
    "可在设置文件 %1 中写 COM3=/dev/ttyUSB0 指定设备，或用环境变量 VR2750K_COM3、命令行选项 "
    "--port COM3=设备。").arg(kSettings);

QStringList wordsOf(const QString &text)
{
    QStringList words;
    for (const messagetext::Span &span : messagetext::wholeWords(text))
        words.append(text.mid(span.start, span.length));
    return words;
}

// The places Qt may break a line of `text`, as positions in the text without marks.
QList<qsizetype> lineBreaks(const QString &marked)
{
    QList<qsizetype> breaks;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, marked);
    for (qsizetype p = finder.toNextBoundary(); p > 0 && p < marked.size();
         p = finder.toNextBoundary())
        breaks.append(messagetext::readable(marked.left(p)).size());
    return breaks;
}

// Whether `at` lies strictly inside one of the spans.
const messagetext::Span *inside(const QList<messagetext::Span> &spans, qsizetype at)
{
    for (const messagetext::Span &span : spans) {
        if (at > span.start && at < span.start + span.length)
            return &span;
    }
    return nullptr;
}

// A label's text laid out as the label lays it out: wrapped at words to its width. The lines as
// ranges of the text without marks.
struct Line {
    qsizetype start;
    qsizetype end;
    qreal width;
};
QList<Line> linesOf(const QLabel &label)
{
    const QString marked = label.text();
    QTextLayout layout(marked, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<Line> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        const qsizetype start = messagetext::readable(marked.left(line.textStart())).size();
        const qsizetype end =
            messagetext::readable(marked.left(line.textStart() + line.textLength())).size();
        lines.append({start, end, line.naturalTextWidth()});
    }
    layout.endLayout();
    return lines;
}

// What the open box showed: the width of the box and of its label holding `informative` (or the
// text, without one), and that label's lines.
struct Shown {
    int boxWidth = 0;
    int labelWidth = 0;
    QString text;  // the label's, without marks
    QString marked;
    QList<Line> lines;
};

} // namespace

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeWords_data();
    void wholeWords();
    void noBreakInsideWholeWords_data();
    void noBreakInsideWholeWords();
    void boxShowsWholeWords_data();
    void boxShowsWholeWords();

private:
    Shown show(const QString &text, const QString &informative);
};

void TestMessageBox::initTestCase()
{
    qApp->setFont(appearance::windowFont());
    QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(640, 480));
}

void TestMessageBox::wholeWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");

    QTest::newRow("a device") << "Port COM3 cannot be opened: device /dev/ttyS2 does not exist."
                              << QStringList{"/dev/ttyS2"};
    QTest::newRow("a setting, a file, an option with its value")
        << kNameIt
        << QStringList{"COM3=/dev/ttyUSB0", kSettings, "--port COM3=DEVICE"};
    QTest::newRow("the same in Chinese")
        << kNameItChinese
        << QStringList{kSettings, "COM3=/dev/ttyUSB0", "--port COM3=设备"};
    QTest::newRow("an option whose value is a port")
        << "Add the line echo=COM3 to the settings file ~/.config/vr2750k/ports.conf, or start "
           "with --echo COM3."
        << QStringList{"echo=COM3", "~/.config/vr2750k/ports.conf", "--echo COM3"};
    QTest::newRow("an option without a value") << "Give --echo, or put the line in."
                                               << QStringList{"--echo"};
    QTest::newRow("a device in full-width brackets")
        << "串口 COM1（/dev/ttyUSB0） 的设备已断开（Input/output error）。"
        << QStringList{"/dev/ttyUSB0", "Input/output"};
    QTest::newRow("the port list's note") << "Set by the command-line option --port COM7=…"
                                          << QStringList{"--port COM7=…"};
    QTest::newRow("words, numbers and hyphens are not")
        << "A low-temperature value of -10.00 to 10.00 on COM1: no such device"
        << QStringList{};
}

void TestMessageBox::wholeWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(wordsOf(text), words);
}

void TestMessageBox::noBreakInsideWholeWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PathBreaks>("breaks");
    QTest::addColumn<QList<qsizetype>>("pathBreaks");  // after which '/' of the text a break is

    const QString device = QStringLiteral("Port COM3: device %1 does not exist.").arg(kById);
    const qsizetype path = device.indexOf(u'/');
    QTest::newRow("English, whole") << kNameIt << PathBreaks::None << QList<qsizetype>{};
    QTest::newRow("Chinese, whole") << kNameItChinese << PathBreaks::None << QList<qsizetype>{};
    QTest::newRow("a device, whole") << device << PathBreaks::None << QList<qsizetype>{};
    // "/dev/serial/by-id/usb-…": after "dev/", "serial/" and "by-id/", not after the first '/'.
    QTest::newRow("a device, at its folders")
        << device << PathBreaks::AtSlashes
        << QList<qsizetype>{path + 5, path + 12, path + 18};
    // "COM3=/dev/ttyUSB0" only after "dev/"; "~/.config/…" not after "~/".
    const QString setting = QStringLiteral("a line COM3=/dev/ttyUSB0 in ~/.config/a");
    QTest::newRow("a setting and a home path, at their folders")
        << setting << PathBreaks::AtSlashes
        << QList<qsizetype>{setting.indexOf(QLatin1String("ttyUSB0")),
                            setting.indexOf(QLatin1String("a"), setting.indexOf(u'~'))};
}

// Qt's own line breaking of the marked text: no break inside a whole word but those asked for,
// every break outside them as in the plain text, and the text reads as it was.
void TestMessageBox::noBreakInsideWholeWords()
{
    QFETCH(QString, text);
    QFETCH(PathBreaks, breaks);
    QFETCH(QList<qsizetype>, pathBreaks);

    const QString marked = messagetext::keptWhole(text, breaks);
    QCOMPARE(messagetext::readable(marked), text);
    const auto words = messagetext::wholeWords(text);
    QVERIFY(!words.isEmpty());
    QList<qsizetype> outside, inWords;
    for (const qsizetype at : lineBreaks(marked))
        (inside(words, at) ? inWords : outside).append(at);
    QList<qsizetype> plainOutside;
    for (const qsizetype at : lineBreaks(text)) {
        if (!inside(words, at))
            plainOutside.append(at);
    }
    QCOMPARE(inWords, pathBreaks);
    QCOMPARE(outside, plainOutside);
    // Qt breaks the plain text inside these words, which is what the marks are for.
    QVERIFY(lineBreaks(text).size() > outside.size());
}

void TestMessageBox::boxShowsWholeWords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("informative");
    QTest::addColumn<bool>("pathBroken");  // a path wider than the box can grow

    const QString missing =
        QStringLiteral("Port COM3 cannot be opened: device %1 does not exist. ").arg(kById);
    QTest::newRow("English, its second line") << "The port cannot be opened."
                                              << missing + kNameIt << false;
    QTest::newRow("Chinese, its second line")
        << "串口已打开或被占用！"
        << QStringLiteral("串口 COM3 无法打开：设备 %1 不存在。").arg(kById) + kNameItChinese
        << false;
    QTest::newRow("in the text itself") << missing + kNameIt << QString() << false;
    const QString deep = QStringLiteral("/media/technician/USB-STICK/site-visits/2026/"
                                        "greenhouse-north-block-7/adapters/serial/by-id/"
                                        "usb-FTDI_FT232R_USB_UART_A10KXYZ1-if00-port0");
    QTest::newRow("a path wider than the screen")
        << "The port cannot be opened."
        << QStringLiteral("Port COM3 cannot be opened: device %1 does not exist.").arg(deep)
        << true;
}

// The box as frmMain shows it: each whole word on one line where it fits the widest box the
// screen allows, the box no wider than the screen, no line wider than its label.
void TestMessageBox::boxShowsWholeWords()
{
    QFETCH(QString, text);
    QFETCH(QString, informative);
    QFETCH(bool, pathBroken);

    const Shown shown = show(text, informative);
    const QString &label = informative.isEmpty() ? text : informative;
    QCOMPARE(shown.text, label);
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    QVERIFY2(shown.boxWidth <= screen, qPrintable(QString::number(shown.boxWidth)));
    QVERIFY(shown.lines.size() > 1);
    for (const Line &line : shown.lines)
        QVERIFY2(line.width <= shown.labelWidth, qPrintable(label.mid(line.start)));

    const QFontMetrics metrics(appearance::windowFont());
    int tooWide = 0;
    for (const messagetext::Span &word : messagetext::wholeWords(label)) {
        const QString whole = label.mid(word.start, word.length);
        const bool fits = metrics.horizontalAdvance(whole) <= shown.labelWidth;
        tooWide += fits ? 0 : 1;
        for (const Line &line : shown.lines) {
            const qsizetype end = line.end;
            if (end <= word.start || end >= word.start + word.length)
                continue;
            // A line ends inside the word: only a path too wide for the box, after a '/'.
            QVERIFY2(!fits && label.at(end - 1) == u'/',
                     qPrintable(whole + " at " + label.mid(end)));
        }
    }
    // The box grew for every word it could hold; only the one wider than the screen breaks.
    QCOMPARE(tooWide, pathBroken ? 1 : 0);
    QCOMPARE(shown.marked.contains(QChar(0x200B)), pathBroken);
}

Shown TestMessageBox::show(const QString &text, const QString &informative)
{
    frmMain window;
    Shown shown;
    QTimer timer;
    connect(&timer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        const QString name = informative.isEmpty() ? QStringLiteral("qt_msgbox_label")
                                                   : QStringLiteral("qt_msgbox_informativelabel");
        const auto *label = box->findChild<QLabel *>(name);
        if (label) {
            shown.boxWidth = box->frameGeometry().width();
            shown.labelWidth = label->contentsRect().width();
            shown.marked = label->text();
            shown.text = messagetext::readable(label->text());
            shown.lines = linesOf(*label);
        }
        box->done(QMessageBox::Ok);
    });
    timer.start(0);
    window.showMessage(text, MessageKind::ErrorNotice, informative);
    return shown;
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
