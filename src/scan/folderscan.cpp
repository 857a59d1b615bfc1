#include "scan/folderscan.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>

#include "engine/fileerror.h"
#include "engine/pathbytes.h"
#include "scan/locations.h"
#include "scan/pathtests.h"
#include "scan/procedure.h"

namespace ostravel {

namespace {

constexpr int kPathLimit = 260;

// Why a folder is left out, as the walk tells onLeftOut().
const QString kPathTooLong =
    QStringLiteral("the folders below it are left out: its path has 260 characters or more");
const QString kNameTooLong = QStringLiteral("left out: its name has 260 characters or more");
const QString kUnsafeName = QStringLiteral(
    "left out: its name holds a control character, a \"?\" or bytes that are not UTF-8");

QByteArray canonicalPath(const QByteArray& path)
{
    char resolved[PATH_MAX];
    return ::realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

// True when folder is the same as, or lies above, path.
bool isSameOrAbove(const QByteArray& folder, const QByteArray& path)
{
    if (folder == "/")
        return true;
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}

class Directory
{
public:
    explicit Directory(DIR* handle) : m_handle(handle) {}
    ~Directory()
    {
        if (m_handle)
            ::closedir(m_handle);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    DIR* get() const { return m_handle; }

private:
    DIR* m_handle;
};

// Whether a directory entry is a folder, a file, or neither, asking the system only when
// the listing does not say.
enum class Kind { Folder, File, Other };

Kind kindOf(const dirent* entry, const QByteArray& fullPath)
{
    switch (entry->d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_LNK:
    case DT_UNKNOWN: {
        struct stat info;
        if (::stat(fullPath.constData(), &info) != 0)
            return Kind::Other;
        return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::File;
    }
    default:
        return Kind::File; // FIFOs, sockets, devices: entries that are not folders
    }
}

// Lengths are counted in characters, that is code points.
qsizetype codePoints(const QString& text)
{
    return text.size() - std::count_if(text.cbegin(), text.cend(),
                                       [](QChar unit) { return unit.isLowSurrogate(); });
}

// Sorts items in the order users expect a folder's names in: by name with each character in
// upper case, then, for names that differ only in case, by their bytes.
template <class T, class NameOf> void sortInListingOrder(std::vector<T>& items, NameOf nameOf)
{
    std::vector<std::pair<QList<uint>, T>> keyed;
    keyed.reserve(items.size());
    for (T& item : items) {
        QList<uint> key = nameOf(item).toUcs4();
        for (uint& code : key)
            code = QChar::toUpper(code);
        keyed.emplace_back(std::move(key), std::move(item));
    }
    std::sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return pathToBytes(nameOf(a.second)) < pathToBytes(nameOf(b.second));
    });
    items.clear();
    for (auto& [key, item] : keyed)
        items.push_back(std::move(item));
}

bool isDotOrDotDot(const char* name)
{
    return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0));
}

// A folder the walk may enter: a root, or one whose attributes are not those of a protected
// system folder (22) or a junction to one (1046). Neither can occur here, but the rule
// stays with the walk.
bool mayWalkInto(const QString& folder)
{
    if (folder == QLatin1String("/"))
        return true;
    const int attributes = fileAttributes(folder);
    return attributes != 22 && attributes != 1046;
}

} // namespace

bool HasUnsafeChars(const QByteArray& rawName)
{
    if (!isUtf8(rawName))
        return true;
    return HasUnsafeChars(QString::fromUtf8(rawName));
}

bool HasUnsafeChars(const QString& name)
{
    for (const char32_t code : name.toUcs4()) {
        if (code < 32 || (code >= 127 && code <= 159) || code == U'?')
            return true;
    }
    return false;
}

bool matchesWildcard(const QString& name, const QString& pattern)
{
    if (pattern == QLatin1String("*.*"))
        return true;
    // In code points, so "?" takes a character outside the BMP whole.
    const QList<uint> text = name.toCaseFolded().toUcs4();
    const QList<uint> wild = pattern.toCaseFolded().toUcs4();
    // The classic greedy match with one backtrack point: the last "*" seen.
    qsizetype t = 0, w = 0, starAt = -1, resumeAt = 0;
    while (t < text.size()) {
        if (w < wild.size() && (wild[w] == U'?' || wild[w] == text[t])) {
            ++t;
            ++w;
        } else if (w < wild.size() && wild[w] == U'*') {
            starAt = w++;
            resumeAt = t;
        } else if (starAt >= 0) {
            w = starAt + 1;
            t = ++resumeAt;
        } else {
            return false;
        }
    }
    while (w < wild.size() && wild[w] == U'*')
        ++w;
    return w == wild.size();
}

QStringList ListFilesInFolder(const QString& folder, const QString& pattern)
{
    QStringList names;
    const std::vector<ListedFile> files = listFolderFiles(folder, pattern);
    names.reserve(qsizetype(files.size()));
    for (const ListedFile& file : files)
        names.append(file.name);
    return names;
}

std::vector<ListedFile> listFolderFiles(const QString& folder, const QString& pattern,
                                        QStringList* unlisted,
                                        const std::function<bool(const QString&)>& pathExists)
{
    QString prefix = folder;
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const QByteArray rawPrefix = pathToBytes(prefix);
    Directory directory(::opendir(rawPrefix.constData()));
    if (!directory.get())
        throw FileError(folder, qt_error_string(errno));
    std::vector<ListedFile> names;
    names.reserve(100);
    while (const dirent* entry = ::readdir(directory.get())) {
        if (isDotOrDotDot(entry->d_name))
            continue;
        const QByteArray rawName(entry->d_name);
        const QString name = pathFromBytes(rawName);
        if (!matchesWildcard(name, pattern) || kindOf(entry, rawPrefix + rawName) != Kind::File)
            continue;
        // Only names the window can show as they are: a name that is not UTF-8 is left out.
        if (!isUtf8(rawName)) {
            if (unlisted)
                unlisted->append(prefix + name);
            continue;
        }
        // The listing may show a name that cannot be reached (a folder that can be read but
        // not searched): the existence test decides.
        if (entry->d_type != DT_DIR && pathExists(prefix + name))
            names.push_back({name, entry->d_type == DT_REG});
    }
    sortInListingOrder(names, [](const ListedFile& file) { return file.name; });
    return names;
}

struct FolderWalk::Chain
{
    QByteArray realPath;
    std::shared_ptr<const Chain> parent;
};

FolderWalk::FolderWalk(ErrorReporter& reporter, std::function<void()> yield)
    : m_reporter(reporter), m_yieldNowAndThen(std::move(yield))
{}

FolderWalk::~FolderWalk() = default;

DIR* FolderWalk::openFolder(const QByteArray& path)
{
    return ::opendir(path.constData());
}

void FolderWalk::leaveOut(const QString& folder, const QString& reason) const
{
    if (m_leftOut)
        m_leftOut(folder, reason);
}

void FolderWalk::extend(QStringList& folders, bool recurse)
{
    std::vector<Entry> list;
    list.reserve(size_t(folders.size()));
    for (const QString& folder : folders) {
        const QByteArray real = canonicalPath(pathToBytes(folder));
        list.push_back({folder, std::make_shared<const Chain>(Chain{real, nullptr})});
    }
    Procedure run(kFolderScanLocation, m_reporter);
    m_yieldNowAndThen.yieldAtNextCall();
    walk(list, recurse, run);
    folders.clear();
    folders.reserve(qsizetype(list.size()));
    for (const Entry& entry : list)
        folders.append(entry.path);
}

void FolderWalk::walk(std::vector<Entry>& list, bool recurse, Procedure& run)
{
    std::vector<Entry> level;
    size_t i = 0;
    while (i < list.size()) {
        const Entry folder = list[i];
        if (!run.test(108, [&] { return FolderExists(folder.path); })) {
            ++i;
            continue;
        }
        if (run.endsIf(110, [&] { return codePoints(folder.path) >= kPathLimit; })) {
            leaveOut(folder.path, kPathTooLong);
            ++i;
            continue;
        }
        run.at(114, [&] { m_yieldNowAndThen(); });
        if (!run.test(116, [&] { return mayWalkInto(folder.path); })) {
            ++i;
            continue;
        }
        if (listSubfolders(folder, level)) {
            ++i;
            continue;
        }
        // Not allowed to list it, or gone: the first entry equal to it leaves the list.
        size_t first = 0;
        run.at(142, [&] {
            while (first < list.size() && list[first].path != folder.path)
                ++first;
        });
        if (first < list.size())
            run.at(148, [&] { list.erase(list.begin() + std::ptrdiff_t(first)); });
        else
            ++i;
    }
    if (recurse && !level.empty())
        run.at(150, [&] { walk(level, true, run); });
    for (const Entry& found : level) {
        if (!run.test(154, [&] { return FolderExists(found.path); }))
            continue;
        run.at(156, [&] { m_yieldNowAndThen(); });
        if (run.test(158, [&] { return mayWalkInto(found.path); }))
            run.at(160, [&] { list.push_back(found); });
    }
}

bool FolderWalk::listSubfolders(const Entry& folder, std::vector<Entry>& level)
{
    const QByteArray rawFolder = pathToBytes(folder.path);
    // Collected first and taken in name order, whatever order the system lists them in.
    std::vector<std::pair<QString, Entry>> found;
    errno = 0;
    Directory directory(openFolder(rawFolder));
    if (!directory.get()) {
        if (errno != EACCES && errno != ENOENT && errno != ENOTDIR)
            return true;
        leaveOut(folder.path, QStringLiteral("left out: ") + qt_error_string(errno));
        return false;
    }
    try {
        while (const dirent* entry = ::readdir(directory.get())) {
            m_yieldNowAndThen();
            if (isDotOrDotDot(entry->d_name))
                continue;
            const QByteArray rawName(entry->d_name);
            const QByteArray rawPath = rawFolder + rawName;
            if (kindOf(entry, rawPath) != Kind::Folder)
                continue;
            const QString name = pathFromBytes(rawName);
            if (const bool tooLong = codePoints(name) >= kPathLimit;
                tooLong || HasUnsafeChars(rawName)) {
                leaveOut(folder.path + name + QLatin1Char('/'),
                         tooLong ? kNameTooLong : kUnsafeName);
                continue;
            }
            std::shared_ptr<const Chain> chain;
            if (entry->d_type == DT_DIR) {
                const QByteArray& parent = folder.chain->realPath;
                chain = std::make_shared<const Chain>(
                    Chain{parent.endsWith('/') ? parent + rawName : parent + '/' + rawName,
                          folder.chain});
            } else {
                // A link (or an entry the listing did not type): where it really leads must
                // not be a folder this branch came through, or anything above one.
                const QByteArray real = canonicalPath(rawPath);
                bool loops = real.isEmpty();
                for (const Chain* step = folder.chain.get(); step && !loops;
                     step = step->parent.get())
                    loops = isSameOrAbove(real, step->realPath);
                if (loops)
                    continue;
                chain = std::make_shared<const Chain>(Chain{real, folder.chain});
            }
            found.push_back({name, {folder.path + name + QLatin1Char('/'), std::move(chain)}});
        }
    } catch (const std::exception&) {
        // A listing that stops for any other reason ends this folder's listing, unreported;
        // a cancel goes on up.
    }
    sortInListingOrder(found, [](const auto& subfolder) { return subfolder.first; });
    for (auto& [name, entry] : found)
        level.push_back(std::move(entry));
    return true;
}

} // namespace ostravel
