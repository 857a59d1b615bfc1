#pragma once

#include <dirent.h>
#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "scan/pathtests.h"
#include "scan/yieldthrottle.h"

namespace ostravel {

class ErrorReporter;
class Procedure;

// Names the scan refuses: a code point below 32 or from 127 to 159, a "?", or bytes that are
// not UTF-8 (such a name could not be given back to the system as it was read).
bool HasUnsafeChars(const QByteArray& rawName);
bool HasUnsafeChars(const QString& name);

// Wildcard matching as the listing does it: case-insensitive, "*" any run, "?" one
// character; "*.*" matches every name, with or without a dot.
bool matchesWildcard(const QString& name, const QString& pattern);

// The names of the files in a folder (with or without a trailing "/") that match the
// pattern and can be opened (PathExists), sorted by name, case-insensitively, ties by their
// bytes; no folders. Throws FileError when the
// folder cannot be listed.
QStringList ListFilesInFolder(const QString& folder, const QString& pattern);

// The same listing, telling for each name whether the listing itself showed a plain regular
// file (not a link), so callers can spare themselves asking the system again. pathExists
// decides which listed names are kept; tests replace it to refuse a name as a folder without
// search permission would, which root cannot be refused.
struct ListedFile
{
    QString name;
    bool regular;
};
// The paths of matching files whose names are not UTF-8, which it leaves out, go to unlisted
// when given; pathExists decides whether a listed name is kept.
std::vector<ListedFile>
listFolderFiles(const QString& folder, const QString& pattern, QStringList* unlisted = nullptr,
                const std::function<bool(const QString&)>& pathExists = PathExists);

// The breadth-first walk of folder trees. Extends a list of folders (each ending with "/")
// with every folder below them, level by level, each folder's subfolders in name order; drops
// starting folders that cannot be listed; skips names it cannot handle; follows links to folders
// but never one that leads back to a folder it came through. Yields to the window now and then.
class FolderWalk
{
public:
    explicit FolderWalk(ErrorReporter& reporter, std::function<void()> yield = {});
    virtual ~FolderWalk();

    // GetSubDirectories2016: with recurse false, only the first level below each folder.
    void extend(QStringList& folders, bool recurse);

    // Told of what the walk leaves out that may have been meant, as a clause that says what
    // and why: a folder with a name too long or unsafe, one it may not or can no longer list,
    // the folders below one whose path is too long. Not of a link that leads back up its own
    // branch.
    using LeftOut = std::function<void(const QString& folder, const QString& reason)>;
    void onLeftOut(LeftOut leftOut) { m_leftOut = std::move(leftOut); }

protected:
    // Opens a folder for listing (sets errno on failure). Tests replace it to refuse a folder
    // the way a permission would, which root cannot be refused.
    virtual DIR* openFolder(const QByteArray& path);

private:
    struct Chain;
    struct Entry
    {
        QString path;
        std::shared_ptr<const Chain> chain; // the real folders it was reached through
    };

    void walk(std::vector<Entry>& list, bool recurse, Procedure& run);
    // Lists the direct subfolders of one folder into level; false when it cannot be listed
    // for want of permission or because it is gone.
    bool listSubfolders(const Entry& folder, std::vector<Entry>& level);
    void leaveOut(const QString& folder, const QString& reason) const;

    ErrorReporter& m_reporter;
    YieldThrottle m_yieldNowAndThen;
    LeftOut m_leftOut;
};

} // namespace ostravel
