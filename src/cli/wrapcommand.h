#pragma once

#include <QStringList>

namespace ostravel {

// The ostravel-wrap command line; returns the exit status (0 all written, 1 some input
// failed, 2 usage error).
int runWrapCommand(const QStringList& arguments);

} // namespace ostravel
