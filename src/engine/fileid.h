#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <sys/types.h>

#include <QString>

namespace ostravel {

// Which file a path names, whatever the path: its device and inode. Two paths, a link and
// its target, or two hard links, name the same file when their ids are equal.
struct FileId
{
    dev_t device;
    ino_t inode;

    friend bool operator==(const FileId&, const FileId&) = default;
};

struct FileIdHash
{
    size_t operator()(const FileId& id) const noexcept
    {
        return std::hash<ino_t>()(id.inode) ^ (std::hash<dev_t>()(id.device) << 1);
    }
};

// The id of the regular file a path names (links followed); nothing when there is none.
std::optional<FileId> regularFileId(const QString& path);

} // namespace ostravel
