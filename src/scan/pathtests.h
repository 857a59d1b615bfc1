#pragma once

#include <QString>

namespace ostravel {

// File attribute bits as the program tests them. Here: Hidden when the name starts with
// "."; Archive on every regular file; ReadOnly when the owner's write bit is clear (so also
// for root); Directory; Alias for a symbolic link. System never occurs.
namespace Attribute {
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
inline constexpr int Archive = 32;
inline constexpr int Alias = 1024;
} // namespace Attribute

// The attribute bits of a path (links followed for all but the Alias bit), or -1 when
// nothing is there.
int fileAttributes(const QString& path);

// True when the path names an existing folder (links followed). Never fails.
bool FolderExists(const QString& path);

// True for an existing entry that is not a folder: the file can be opened. Only asks for
// the entry's status; never opens, reads or changes it, so a FIFO is safe to test.
bool PathExists(const QString& path);

// True when the path's last-modification time can be read: an existing file or folder.
bool FileExistsByDate(const QString& path);

} // namespace ostravel
