#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

#include <QHash>
#include <QString>

#include "engine/fileid.h"

namespace ostravel {

// What keeps a run over many files from destroying its own work: an output never replaces a
// file the run reads, whether read already or still to come, nor an output the run has
// written from another input (two inputs, one output name: "a.txt" and "a.md"). The same
// input listed twice may write its output again (the same bytes). Files are told apart by
// device and inode, so a link or a second name of a file is that file.
class RunFiles
{
public:
    // Why an output may not be written, and the file that makes it so.
    struct Clash
    {
        enum Kind {
            OwnInput,    // the output is the input itself
            OtherInput,  // the output is another input of the run, listed as file
            OtherOutput, // the run has already written the output, from the input file
        };
        Kind kind;
        QString file;
    };

    // A file the run reads, now or later; a path that names no regular file is passed over.
    void addInput(const QString& path);

    // Before input is wrapped into output: takes input as a file the run reads, and tells
    // why output may not be written, or nothing when it may. An input that names no regular
    // file clashes with nothing: reading it fails first.
    std::optional<Clash> beginWrite(const QString& input, const QString& output);
    // Once output has been written from the input of its beginWrite(). Writes to different
    // outputs may be under way at once; RunFiles itself is not thread-safe.
    void endWrite(const QString& output);

private:
    // An input as the run knows it: the file, and the path it was first given by.
    struct Input
    {
        FileId id;
        QString path;
    };
    std::unordered_map<FileId, QString, FileIdHash> m_inputs;
    std::unordered_map<FileId, Input, FileIdHash> m_outputs; // each with its input
    // The input of each write under way, so that each write asks for its input's id once.
    QHash<QString, Input> m_writing;
};

// The clash as a clause that can follow "cannot write OUTPUT: " or "OUTPUT was not written: ",
// with the file named by name (which may quote it, say), or as it is.
QString clashReason(const RunFiles::Clash& clash,
                    const std::function<QString(const QString&)>& name = {});

} // namespace ostravel
