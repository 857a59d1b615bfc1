#include <QApplication>

#include "app/mainwindow.h"
#include "ostravel/version.h"
#include "app/qtdialogs.h"
#include "app/settings.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostravel"));
    QApplication::setApplicationVersion(QStringLiteral(OSTRAVEL_VERSION));
    ostravel::Settings settings;
    ostravel::QtDialogs dialogs(nullptr);
    ostravel::MainWindow window(settings, dialogs);
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
