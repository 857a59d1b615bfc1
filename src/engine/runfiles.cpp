/*
 * Keys the run's inputs and written outputs by FileId, and each write under way by output path;
 * beginWrite checks the output against its own input, then every input, then earlier outputs, and
 * endWrite moves the pending pair into the outputs.
 */
#include "engine/runfiles.h"

namespace ostravel {

void RunFiles::addInput(const QString& path)
{
    if (const std::optional<FileId> id = regularFileId(path))
        m_inputs.emplace(*id, path);
}

std::optional<RunFiles::Clash> RunFiles::beginWrite(const QString& input, const QString& output)
{
    // An earlier pending entry for this output is dropped first, so a write whose input is not a
    // regular file leaves none behind.
    m_writing.remove(output);
    const std::optional<FileId> source = regularFileId(input);
    if (!source)
        return std::nullopt;
    m_writing.insert(output, Input{*source, input});
    // emplace keeps the first path given for a file, the one a clash names.
    m_inputs.emplace(*source, input);
    const std::optional<FileId> target = regularFileId(output);
    if (!target)
        return std::nullopt;
    if (*target == *source)
        return Clash{Clash::OwnInput, input};
    if (const auto read = m_inputs.find(*target); read != m_inputs.end())
        return Clash{Clash::OtherInput, read->second};
    if (const auto written = m_outputs.find(*target);
        written != m_outputs.end() && written->second.id != *source)
        return Clash{Clash::OtherOutput, written->second.path};
    return std::nullopt;
}

void RunFiles::endWrite(const QString& output)
{
    const auto writing = m_writing.constFind(output);
    if (writing == m_writing.cend())
        return;
    const Input input = *writing;
    m_writing.erase(writing);
    // The id is looked up after the write, so it is that of the file now at the path; a path with
    // no regular file there is not recorded.
    if (const std::optional<FileId> target = regularFileId(output))
        m_outputs.insert_or_assign(*target, input);
}

QString clashReason(const RunFiles::Clash& clash,
                    const std::function<QString(const QString&)>& name)
{
    const QString file = name ? name(clash.file) : clash.file;
    switch (clash.kind) {
    case RunFiles::Clash::OwnInput:
        return QStringLiteral("it would replace its own input");
    case RunFiles::Clash::OtherInput:
        return QStringLiteral("it would replace %1, which this run reads").arg(file);
    case RunFiles::Clash::OtherOutput:
        return QStringLiteral("it would replace the output this run wrote from %1").arg(file);
    }
    // Reached only for a kind outside the three listed.
    return {};
}

} // namespace ostravel
