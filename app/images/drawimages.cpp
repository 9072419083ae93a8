// Draws the three status lamps and the window icon into the folder given as the only argument:
//   lamp-green.png, lamp-yellow.png, lamp-red.png (16 x 16), vr2750k-tool.png (32 x 32, 256
//   colours) and vr2750k-tool-N.png (the same drawing at 48, 64, 128 and 256 pixels, for the
//   application grids of the desktops). Run once after a change and commit the pictures; the
//   build embeds the lamps and the 32-pixel icon, and installs every icon.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <cstdio>
#include <optional>

namespace {

const QColor kLampGround(212, 208, 200);  // the grey square under the green and yellow lamps

// A round lamp with a light highlight at its upper left, in the colour `base`, inside `box`.
void drawLamp(QPainter &p, const QRectF &box, const QColor &base, const QColor &rim)
{
    QRadialGradient shade(box.left() + box.width() * 0.38, box.top() + box.height() * 0.36,
                          box.width() * 0.62);
    shade.setColorAt(0.0, base.lighter(150));
    shade.setColorAt(0.55, base);
    shade.setColorAt(1.0, base.darker(170));
    p.setPen(QPen(rim, 1.0));
    p.setBrush(shade);
    p.drawEllipse(box);

    const QRectF highlight(box.left() + box.width() * 0.22, box.top() + box.height() * 0.18,
                           box.width() * 0.28, box.height() * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawEllipse(highlight);
}

QImage groundedLamp(const QColor &base, const QColor &rim)
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(kLampGround);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawLamp(p, QRectF(1.5, 1.5, 13, 13), base, rim);
    return image;
}

QImage redLamp()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(QRectF(0, 0, 16, 16));  // the black rim
    drawLamp(p, QRectF(1.5, 1.5, 13, 13), QColor(235, 20, 20), QColor(90, 0, 0));
    return image;
}

// The window icon, `size` pixels square: a display board with three lines of green readings and
// a status lamp, drawn on a grid of 32 units.
QImage icon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);

    p.setPen(QPen(QColor(20, 30, 60), 1.0));
    p.setBrush(QColor(0, 0, 128));
    p.drawRoundedRect(QRectF(1.5, 2.5, 29, 25), 3, 3);  // the board
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 30, 16));
    p.drawRect(QRectF(4, 5, 24, 16));                 // its screen
    for (int line = 0; line < 3; ++line) {
        const double y = 7 + line * 4.8;
        p.setBrush(QColor(255, 190, 40));
        p.drawRect(QRectF(6, y, 6, 2.4));               // caption
        p.setBrush(QColor(90, 255, 120));
        p.drawRect(QRectF(15, y, 11 - line * 2, 2.4));  // reading
    }
    drawLamp(p, QRectF(22.5, 21.8, 5, 5), QColor(40, 200, 40), QColor(0, 80, 0));
    p.setBrush(QColor(150, 150, 150));
    p.drawRect(QRectF(8, 27.5, 4, 3));                  // the serial cable's plug
    p.drawRect(QRectF(20, 27.5, 4, 3));
    p.end();

    return image;
}

// The picture with a palette of its own colours, without dithering; nothing when it has more
// than 256 of them.
std::optional<QImage> indexed(const QImage &image)
{
    QList<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!colours.contains(image.pixel(x, y)))
                colours.append(image.pixel(x, y));
        }
    }
    if (colours.size() > 256)
        return std::nullopt;
    QImage out(image.size(), QImage::Format_Indexed8);
    out.setColorTable(colours);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            out.setPixel(x, y, static_cast<uint>(colours.indexOf(image.pixel(x, y))));
    }
    return out;
}

bool save(const QImage &image, const QDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const std::optional<QImage> icon256 = indexed(icon(32));  // the icon has 256 colours at most
    if (!icon256) {
        std::fprintf(stderr, "the icon has more than 256 colours\n");
        return 1;
    }
    const bool ok
        = save(groundedLamp(QColor(30, 200, 30), QColor(0, 90, 0)), dir, "lamp-green.png")
        && save(groundedLamp(QColor(250, 210, 0), QColor(120, 90, 0)), dir, "lamp-yellow.png")
        && save(redLamp(), dir, "lamp-red.png")
        && save(*icon256, dir, "vr2750k-tool.png");
    bool sizes = true;
    for (const int size : {48, 64, 128, 256}) {
        const QImage large = icon(size);
        const std::optional<QImage> few = indexed(large);
        sizes = sizes && save(few ? *few : large, dir,
                              QStringLiteral("vr2750k-tool-%1.png").arg(size).toLatin1().constData());
    }
    return ok && sizes ? 0 : 1;
}
