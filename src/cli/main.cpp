#include <QCoreApplication>

#include "cli/standardstreams.h"
#include "cli/wrapcommand.h"
#include "engine/pathbytes.h"
#include "ostravel/version.h"

int main(int argc, char* argv[])
{
    ostravel::holdClosedStandardStreams(); // before anything opens a file
    // Paths are bytes: QCoreApplication::arguments() would lose those that are not UTF-8.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << ostravel::pathFromBytes(argv[i]);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostravel-wrap"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OSTRAVEL_VERSION));
    return ostravel::runWrapCommand(arguments);
}
