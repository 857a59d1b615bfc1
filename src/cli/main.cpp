#include <QCoreApplication>

#include "cli/wrapcommand.h"
#include "ostravel/version.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostravel-wrap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSTRAVEL_VERSION));
    return ostravel::runWrapCommand(QCoreApplication::arguments());
}
