#pragma once

#include <functional>
#include <optional>
#include <unordered_map>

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
    // Why the output of input may not go to output, or nothing when it may. An input that
    // names no regular file clashes with nothing: reading it fails first.
    std::optional<Clash> clash(const QString& input, const QString& output) const;
    // Once the output of input has been written to output.
    void addOutput(const QString& input, const QString& output);

private:
    struct Written
    {
        FileId input;
        QString inputPath;
    };
    std::unordered_map<FileId, QString, FileIdHash> m_inputs; // by the path first listed
    std::unordered_map<FileId, Written, FileIdHash> m_outputs;
};

// The clash as a clause that can follow "cannot write OUTPUT: " or "OUTPUT was not written: ",
// with the file named by name (which may quote it, say), or as it is.
QString clashReason(const RunFiles::Clash& clash,
                    const std::function<QString(const QString&)>& name = {});

} // namespace ostravel
