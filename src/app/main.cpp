/*
 * Starts the windowed program with its settings and Qt dialogs, then runs the event loop until the
 * window closes.
 */
#include <QApplication>

#include "commands/settings.h"
#include "gui/mainwindow.h"
#include "gui/qtdialogs.h"
#include "ostravel/version.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostravel"));
    QApplication::setApplicationVersion(QStringLiteral(OSTRAVEL_VERSION));
    ostravel::Settings settings;
    ostravel::QtDialogs dialogs(nullptr);
    ostravel::MainWindow window(settings, dialogs);
    // Until this call the dialogs have no parent.
    dialogs.setParent(&window);
    window.show();
    return app.exec();
}
