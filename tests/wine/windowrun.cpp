// The Windows window end to end, as scripts/windows --test runs it under wine against the
// simulator on COM1: the tool starts as a technician starts it, every control of the layout
// tables stands at its designed place and size, "单次" fills the 24 boxes with what the board
// holds (the texts the command line's read --json gives for the window), a "设置" of row 6 is
// confirmed and read back, and "循环" polls at 200 ms for 10 s with its session log kept.
//
//   windowrun EXPECTED.json PICTURE.png LOGDIR
//
// Prints one line per check and exits 0 when every check passed. The session log's lines are
// judged by the script.
#include <QApplication>
#include <QFile>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestmouse.h>
#include <QtTest/qtestsystem.h>

#include <cstdio>
#include <functional>

#include "app/appearance.h"
#include "app/layout.h"
#include "app/tool.h"
#include "serial/settingsfile.h"
#include "registers/registermap.h"

namespace {

int g_failed = 0;

void check(bool passed, const QString &what)
{
    std::printf("%s: %s\n", passed ? "pass" : "FAIL", qPrintable(what));
    std::fflush(stdout);
    if (!passed)
        ++g_failed;
}

// Waits on the event loop until `done` holds, at most `ms`.
bool waitFor(const std::function<bool()> &done, int ms)
{
    for (int waited = 0; waited < ms; waited += 20) {
        if (done())
            return true;
        QTest::qWait(20);
    }
    return done();
}

QString text(const frmMain &window, const char *name, int index = layout::kNotArray)
{
    const QWidget *w = window.control(name, index);
    if (const auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    return {};
}

void click(const frmMain &window, const char *name, int index = layout::kNotArray)
{
    QWidget *w = window.control(name, index);
    if (w)
        QTest::mouseClick(w, Qt::LeftButton);
}

// Every control of the layout tables, but the lines, at its place and size within 1 px, in its
// container.
void checkPlacement(const frmMain &window)
{
    int controls = 0, misplaced = 0;
    for (const layout::Container &container : layout::containers()) {
        for (const layout::Control &c : container.controls) {
            if (c.kind == layout::Kind::Line)
                continue;
            ++controls;
            const QWidget *w = window.control(c.name, c.index);
            const QRect want(layout::px(c.x), layout::px(c.y), layout::px(c.w), layout::px(c.h));
            const QRect g = w ? w->geometry() : QRect();
            const bool inPlace = w && w->parentWidget()
                                 && w->parentWidget()->objectName()
                                        == QLatin1String(container.name.data(),
                                                         int(container.name.size()))
                                 && qAbs(g.x() - want.x()) <= 1 && qAbs(g.y() - want.y()) <= 1
                                 && qAbs(g.width() - want.width()) <= 1
                                 && qAbs(g.height() - want.height()) <= 1;
            if (!inPlace) {
                ++misplaced;
                std::printf("  %s(%d) in %s at %d,%d %dx%d, designed %d,%d %dx%d\n",
                            c.name.data(), c.index, container.name.data(), g.x(), g.y(),
                            g.width(), g.height(), want.x(), want.y(), want.width(),
                            want.height());
            }
        }
    }
    check(misplaced == 0 && controls > 100,
          QStringLiteral("%1 controls at their designed places, %2 misplaced")
              .arg(controls - misplaced)
              .arg(misplaced));
}

// Whether the 24 boxes show what `expected` holds for each register by name.
int boxesDiffering(const frmMain &window, const QJsonObject &expected, bool print)
{
    int differing = 0;
    for (int r = 0; r < registers::kRegisterCount; ++r) {
        const std::string_view name = registers::registerInfo(r).name;
        const QString want = expected.value(QLatin1String(name.data(), int(name.size()))).toString();
        const QString shown = text(window, "txtValue", r);
        if (shown != want) {
            ++differing;
            if (print)
                std::printf("  row %d %s: shows \"%s\", the board holds \"%s\"\n", r, name.data(),
                            qPrintable(shown), qPrintable(want));
        }
    }
    return differing;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: windowrun EXPECTED.json PICTURE.png LOGDIR\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 2;
    }
    // The window's texts of the board's registers, as the command line words them: the numbers of
    // read --json's "window" object as they are written ("20.00"), not as a JSON reader takes them.
    const QString json = QString::fromUtf8(file.readAll());
    const int windowAt = json.indexOf(QLatin1String("\"window\":{"));
    QJsonObject expected;
    const QRegularExpression pair(QStringLiteral("\"([a-z0-9_]+)\":([^,}]+)"));
    for (auto m = pair.globalMatch(json.mid(windowAt < 0 ? json.size() : windowAt + 10));
         m.hasNext();) {
        const QRegularExpressionMatch found = m.next();
        expected.insert(found.captured(1), found.captured(2).remove(QLatin1Char('"')));
    }

    app.setFont(appearance::windowFont());
    Tool tool(serial::Ports(serial::portSettings(serial::readSettingsFile())),
              QString::fromLocal8Bit(argv[3]));
    tool.start();
    frmMain &window = tool.window();
    check(QTest::qWaitForWindowExposed(&window, 10000), QStringLiteral("the window is shown"));
    QTest::qWait(300);
    const bool open = tool.comm().isOpen();
    check(open, QStringLiteral("COM1 open at start (%1)").arg(tool.comm().errorString()));
    check(appearance::windowFont().family() == QLatin1String("WenQuanYi Zen Hei Mono"),
          QStringLiteral("the window's font is %1").arg(appearance::windowFont().family()));
    checkPlacement(window);
    check(window.grab().save(QString::fromLocal8Bit(argv[2])), QStringLiteral("the picture"));
    if (!open) {
        // A poll on the closed port would say so in a message box, which waits for a click.
        std::printf("%d checks failed; the rest needs the port\n", g_failed);
        return 1;
    }

    // "单次": one poll fills every box.
    click(window, "comDoOnce");
    const bool filled = waitFor([&] { return boxesDiffering(window, expected, false) == 0; }, 5000);
    const int differing = boxesDiffering(window, expected, !filled);
    check(filled, QStringLiteral("Once fills the 24 boxes as the board holds them (%1 differ)")
                      .arg(differing));

    // "设置" of row 6 (the first setting), then polls until a reply shows it back.
    const int row = registers::kFirstSetting;
    auto *box = qobject_cast<QLineEdit *>(window.control("txtValue", row));
    box->setFocus(Qt::MouseFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1.5"));
    click(window, "cmdSet", 0);
    const bool confirmed = waitFor([&] { return !box->font().italic(); }, 5000);
    check(confirmed, QStringLiteral("Set of row %1 confirmed by the board").arg(row));
    window.control("txtTimerSet")->setFocus(Qt::MouseFocusReason);
    const bool readBack = waitFor(
        [&] {
            click(window, "comDoOnce");
            QTest::qWait(300);
            return box->text() == QLatin1String("1.50");
        },
        5000);
    check(readBack, QStringLiteral("a poll reads row %1 back as %2").arg(row).arg(box->text()));

    // "循环" at 200 ms for 10 s, then "停止".
    auto *interval = qobject_cast<QLineEdit *>(window.control("txtTimerSet"));
    interval->selectAll();
    QTest::keyClicks(interval, QStringLiteral("200"));
    const QString before = text(window, "lblCounter");
    click(window, "cmdOneM");
    QTest::qWait(10000);
    click(window, "cmdStopOnce");
    QTest::qWait(500);
    std::printf("counters after polling: %s replies, %s polls (before: %s)\n",
                qPrintable(text(window, "lblErrCounter")), qPrintable(text(window, "lblCounter")),
                qPrintable(before));
    check(boxesDiffering(window, expected, false) == 1,
          QStringLiteral("the boxes still show the board (row %1 as written)").arg(row));
    std::printf("%d checks failed\n", g_failed);
    return g_failed == 0 ? 0 : 1;
}
