#include "document/documentstate.h"

#include "platform/prompter.h"
#include "platform/regularfile.h"
#include "platform/workerwait.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

QString absolute(const QString &file)
{
    return QFileInfo(file).absoluteFilePath();
}

} // namespace

std::optional<DocumentState::OnDisk> DocumentState::look(const QString &file,
                                                         const OnDisk *before)
{
    // Copies: the thread may outlive this call.
    const auto now = std::make_shared<OnDisk>();
    const std::optional<OnDisk> was = before ? std::optional(*before) : std::nullopt;
    if (!WorkerWait::run(QStringLiteral("Checking ") + QFileInfo(file).fileName(),
                         [now, file, was] { *now = lookNow(file, was ? &*was : nullptr); }))
        return std::nullopt;
    return *now;
}

DocumentState::OnDisk DocumentState::lookNow(const QString &file, const OnDisk *before)
{
    OnDisk now;
    const QFileInfo info(file);
    now.link = info.isSymLink();
    now.there = now.link || info.exists();
    now.real = info.canonicalFilePath();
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
    m_onDisk = look(file).value_or(OnDisk());
}

bool DocumentState::mayReplace(const QString &file) const
{
    if (m_file.isEmpty() || absolute(file) != m_file)
        return true;
    // A file deleted meanwhile is simply written again; one that cannot be
    // read is left to the write, which reports what fails. A link in its
    // place, or a folder moved behind one, would take the page elsewhere.
    const std::optional<OnDisk> looked = look(file, &m_onDisk);
    if (!looked)
        return false;
    const OnDisk &now = *looked, &was = m_onDisk;
    if (!now.there
        || (now.link == was.link && now.real == was.real && now.size == was.size
            && (now.digest.isEmpty() || now.digest == was.digest)))
        return true;
    return Prompter::ask(QDir::toNativeSeparators(file)
                             + QStringLiteral(" was changed by another program since it was "
                                              "opened. Replace it with this page?"),
                         QStringLiteral("Assistant: Quorl"), Prompter::Icon::Question,
                         Prompter::Buttons::YesNo)
           == Prompter::Answer::Yes;
}
