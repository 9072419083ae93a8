// Starts the tool as a technician would, waits until its window is on the screen, and saves a
// picture of it to the file given as the last argument; `--lang en` before it shows the window in
// English (Chinese by default). `--areas` shows it in English with its areas outlined and
// numbered, and their English names in a column beside it. docs/screenshot.sh runs it under Xvfb.
#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/appearance.h"
#include "app/tool.h"
#include "i18n/language.h"
#include "registers/registermap.h"
#include "serial/settingsfile.h"

namespace {

// An area of the window: its number in the picture is its place in the list.
struct Area {
    const char *name;  // as the README's glossary names it
    QRect rect;        // in the window's coordinates
    bool numberLeft;   // its number outside its left edge; else outside its right edge
};

QRect placeOf(const frmMain &window, std::string_view name, int index = layout::kNotArray)
{
    const QWidget *control = window.control(name, index);
    return control ? QRect(control->mapTo(&window, QPoint(0, 0)), control->size()) : QRect();
}

QRect around(std::initializer_list<QRect> rects)
{
    QRect united;
    for (const QRect &rect : rects)
        united |= rect;
    return united.adjusted(-3, -3, 3, 3);
}

// Rows first to last of the value grid: their numbers, captions, boxes, units and buttons.
QRect gridRows(const frmMain &window, int first, int last)
{
    const QWidget *frame = window.control("Frame3");
    const QRect top = placeOf(window, "txtValue", first);
    const QRect bottom = placeOf(window, "txtValue", last);
    const QRect interval = placeOf(window, "Label8", 4), probe = placeOf(window, "Frame1");
    QRect rows;
    const auto children = frame->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QWidget *w : children) {
        const QRect place(w->mapTo(&window, QPoint(0, 0)), w->size());
        const int middle = place.center().y();
        if (w->isVisibleTo(&window) && middle >= top.top() && middle <= bottom.bottom()
            && place.left() < std::min(interval.left(), probe.left()))
            rows |= place;
    }
    return rows.adjusted(-3, -3, 3, 3);
}

std::vector<Area> areasOf(const frmMain &window)
{
    const auto at = [&window](std::string_view name, int index = layout::kNotArray) {
        return placeOf(window, name, index);
    };
    const int lastMeasurement = registers::kFirstSetting - 1;
    return {
        {"Serial port: port, baud rate, parity, data and stop bits",
         around({at("Label3"), at("Combo1"), at("Label5", 3), at("Combo5")}), true},
        {"Link lamp: green, yellow, red; its tooltip names the device and why it is red",
         around({at("Picture2")}), false},
        {"Open port, Close port", around({at("cmdCom"), at("Command1")}), true},
        {"Bytes sent: the last request as hex", around({at("Label7"), at("txtCommand")}), true},
        {"Bytes received: the last reply as hex, dark red when not believed",
         around({at("Label1", 0), at("txtState")}), true},
        {"Replies / polls: the two counters",
         around({at("Label1", 1), at("lblErrCounter"), at("lblCounter")}), true},
        {"Change device address: Apply changes it, Read address asks for it",
         around({at("Frame12")}), true},
        {"Modbus settings: the poll's address, function code, start register and length",
         around({at("Frame10")}), false},
        {"Measurements: rows 0 to 5 with their units", gridRows(window, 0, lastMeasurement),
         false},
        {"Settings: rows 6 to 23, each written by its Set",
         gridRows(window, registers::kFirstSetting, registers::kRegisterCount - 1), false},
        {"Interval (ms) of Cycle", around({at("Label8", 4), at("txtTimerSet")}), false},
        {"Soil temperature calibration: Read the probe's voltages, Calculate rows 7 and 8",
         around({at("Frame1")}), false},
        {"Once polls once, Cycle at the interval, Stop ends it",
         around({at("comDoOnce"), at("cmdOneM"), at("cmdStopOnce")}), false},
    };
}

const QColor kMark(0xC0, 0x39, 0x2B);

void drawBadge(QPainter &painter, const QPoint &centre, int number)
{
    constexpr int kRadius = 10;  // as annotated() leaves room for
    painter.setPen(Qt::NoPen);
    painter.setBrush(kMark);
    painter.drawEllipse(centre, kRadius, kRadius);
    painter.setPen(Qt::white);
    painter.drawText(QRect(centre.x() - kRadius, centre.y() - kRadius, 2 * kRadius, 2 * kRadius),
                     Qt::AlignCenter, QString::number(number));
}

// The window's picture with its areas outlined and numbered, and a column of their names; a
// margin around the window holds the numbers outside it.
QImage annotated(const QPixmap &shot, const std::vector<Area> &areas)
{
    constexpr int kMargin = 24, kColumn = 300, kLine = 6, kRadius = 10;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(13);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(font);

    // The names, each wrapped to the column, and the height they take.
    const int column = kMargin + shot.width() + kMargin;
    const int textWidth = kColumn - 2 * kRadius - 3 * kLine;
    std::vector<QRect> names;
    int height = kMargin;
    for (const Area &area : areas) {
        const QRect bound = metrics.boundingRect(QRect(0, 0, textWidth, 1000),
                                                 Qt::TextWordWrap, QString::fromUtf8(area.name));
        names.emplace_back(column + 2 * kRadius + kLine, height, textWidth,
                           std::max(bound.height(), 2 * kRadius));
        height += names.back().height() + kLine;
    }

    QImage image(column + kColumn, std::max(kMargin + shot.height() + kMargin, height + kMargin),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(kMargin, kMargin, shot);
    painter.translate(kMargin, kMargin);
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const int number = int(i) + 1;
        const QRect &rect = areas[i].rect;
        painter.setPen(QPen(kMark, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.setFont(bold);
        const int across =
            areas[i].numberLeft ? rect.left() - kRadius - 3 : rect.right() + kRadius + 3;
        drawBadge(painter, QPoint(across, rect.top() + kRadius), number);
        drawBadge(painter, QPoint(names[i].left() - kRadius - kLine - kMargin,
                                  names[i].top() + kRadius - kMargin),
                  number);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(names[i].translated(-kMargin, -kMargin), Qt::TextWordWrap,
                         QString::fromUtf8(areas[i].name));
    }
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    std::optional<i18n::Language> language = i18n::Language::Chinese;
    bool areas = false;
    int next = 1;
    if (argc >= 3 && std::strcmp(argv[next], "--areas") == 0) {
        areas = true;
        language = i18n::Language::English;
        ++next;
    } else if (argc >= 4 && std::strcmp(argv[next], "--lang") == 0) {
        language = i18n::languageNamed(QString::fromLocal8Bit(argv[next + 1]));
        next += 2;
    }
    if (next != argc - 1 || !language) {
        std::fprintf(stderr, "usage: %s [--lang en|zh | --areas] <picture.png>\n", argv[0]);
        return 2;
    }
    app.setFont(appearance::windowFont());
    for (const QString &problem : i18n::installLanguage(app, *language))
        qWarning("%s", qPrintable(problem));

    Tool tool(serial::Ports(serial::portSettings(serial::readSettingsFile())));
    tool.start();
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    int result = 1;
    // Some time for the X server to map and paint the window.
    QTimer::singleShot(1000, &app, [&] {
        frmMain &window = tool.window();
        const QPixmap shot = window.screen()->grabWindow(window.winId());
        const bool saved = areas ? annotated(shot, areasOf(window)).save(path, "PNG")
                                 : shot.save(path, "PNG");
        result = saved ? 0 : 1;
        app.quit();
    });
    app.exec();
    return result;
}
