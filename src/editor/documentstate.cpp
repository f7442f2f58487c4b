#include "editor/documentstate.h"

#include "platform/prompter.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString absolute(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

} // namespace

DocumentState::OnDisk DocumentState::look(const QString &file, const OnDisk *before)
{
    OnDisk now;
    const QFileInfo info(file);
    if (!info.isFile())
        return now;
    now.size = info.size();
    // The bytes, not the time: a rewrite of the same length within one tick
    // of the file system's clock keeps it.
    if (!before || before->size == now.size)
        now.digest = RegularFile::digest(file);
    return now;
}

void DocumentState::recordFile(const QString &file)
{
    m_file = absolute(file);
    m_onDisk = look(file);
}

bool DocumentState::mayReplace(const QString &file) const
{
    if (m_file.isEmpty() || absolute(file) != m_file)
        return true;
    // A file deleted meanwhile is simply written again; one that cannot be
    // read is left to the write, which reports what fails.
    const OnDisk now = look(file, &m_onDisk);
    if (now.size < 0 || (now.size == m_onDisk.size && (now.digest.isEmpty()
                                                       || now.digest == m_onDisk.digest)))
        return true;
    return Prompter::ask(QDir::toNativeSeparators(file)
                             + QStringLiteral(" was changed by another program since it was "
                                              "opened. Replace it with this page?"),
                         QStringLiteral("Assistant: Quorl"), Prompter::Icon::Question,
                         Prompter::Buttons::YesNo)
           == Prompter::Answer::Yes;
}
