#pragma once

#include <QString>
#include <QStringList>

namespace ostravel {

// One left-to-right pass that turns each non-overlapping pair of "/" into one, so "a//b"
// gives "a/b" and a run of three or four gives two. A leading "/" stays single: there are no
// network-path prefixes to keep. The name is the design's, from a system whose separator is
// "\"; here the separator, and so what it collapses, is "/".
QString CollapseBackslashes(const QString& path);

} // namespace ostravel
