// Starts the tool's window as the tool does and prints, once it is on the screen, where it went:
// one JSON object on standard output. tst_smallscreen runs it on X servers of several sizes.
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>
#include <QtTest/qtestkeyboard.h>
#include <QtTest/qtestsystem.h>

#include <cstdio>

#include "app/appearance.h"
#include "app/tool.h"
#include "serial/settingsfile.h"

namespace {

QJsonArray rect(const QRect &r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setFont(appearance::windowFont());
    Tool tool(serial::Ports(serial::portSettings(serial::readSettingsFile())));
    tool.start();
    frmMain &window = tool.window();
    if (!QTest::qWaitForWindowExposed(&window, 5000)) {
        std::fputs("the window was not exposed\n", stderr);
        return 1;
    }
    QTest::qWait(200);
    const auto *scroll = window.findChild<QScrollArea *>();
    // Where Tab goes from the port list, once round, and whether each control came into view.
    QJsonArray tabOrder;
    bool allInView = true;
    window.activateWindow();
    if (QTest::qWaitForWindowActive(&window, 5000)) {
        window.control("Combo1")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 80; ++i) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus || (i > 0 && focus->objectName() == QLatin1String("Combo1")))
                break;
            tabOrder.append(focus->objectName());
            const QRect shown(focus->mapTo(&window, QPoint(0, 0)), focus->size());
            allInView = allInView && window.rect().contains(shown);
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }
    QJsonObject seen{
        {"available", rect(window.screen()->availableGeometry())},
        {"geometry", rect(window.geometry())},
        {"frame", rect(window.frameGeometry())},
        {"scrolled", scroll != nullptr},
        {"tabOrder", tabOrder},
        {"allInView", allInView},
        {"vbar", scroll && scroll->verticalScrollBar()->isVisible()},
        {"hbar", scroll && scroll->horizontalScrollBar()->isVisible()},
        {"page", scroll && scroll->widget()
                     ? QJsonArray{scroll->widget()->width(), scroll->widget()->height()}
                     : QJsonArray{}},
        {"viewport", scroll ? QJsonArray{scroll->viewport()->width(), scroll->viewport()->height()}
                            : QJsonArray{}},
    };
    std::fputs(QJsonDocument(seen).toJson(QJsonDocument::Compact).constData(), stdout);
    std::fputs("\n", stdout);
    return 0;
}
