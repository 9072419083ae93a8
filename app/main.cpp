#include <QApplication>

#include "app/appearance.h"
#include "app/tool.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setFont(appearance::windowFont());
    if (!appearance::installChineseTranslation(app))
        qWarning("Qt's Chinese translation is not installed; standard buttons stay in English");

    Tool tool;
    tool.start();
    return app.exec();
}
