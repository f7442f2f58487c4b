/*
 * Converts FTP operations to and from their text form using one table of verbs and argument
 * counts, and checks the names they carry. isUnsafeName tests a name's UTF-8 bytes for line-ending
 * characters, localName reduces a remote name to its final part for a local file, and remoteNames
 * lists which arguments go to the server. RemoteName moves names between text and UTF-8 bytes,
 * keeping undecodable bytes so they round-trip, and RemotePath turns names into absolute paths
 * without dot steps.
 */
#include "ftpclient/ftpoperation.h"

#include "platform/textencodings.h"

#include <QDir>

namespace {

struct Verb {
    const char *word;
    FtpOperation::Kind kind;
    int arguments;
};

// Every Kind has a row, so verbOf's fallback to DIR is reached only for a value outside the enum.
constexpr Verb verbs[] = {
    {"DIR", FtpOperation::Dir, 0},       {"CD", FtpOperation::Cd, 1},
    {"CDUP", FtpOperation::CdUp, 0},     {"MKDIR", FtpOperation::MkDir, 1},
    {"RMDIR", FtpOperation::RmDir, 1},   {"DELETE", FtpOperation::Delete, 1},
    {"RENAME", FtpOperation::Rename, 2}, {"PUT", FtpOperation::Put, 2},
    {"GET", FtpOperation::Get, 2},       {"CLOSE", FtpOperation::Close, 0},
};

const Verb &verbOf(FtpOperation::Kind kind)
{
    for (const Verb &verb : verbs) {
        if (verb.kind == kind)
            return verb;
    }
    return verbs[0];
}

} // namespace

// Arguments are joined with single blanks: Rename of a and b gives RENAME a b.
QString FtpOperation::text() const
{
    const Verb &verb = verbOf(kind);
    QString out = QString::fromLatin1(verb.word);
    if (verb.arguments >= 1)
        out += u' ' + first;
    if (verb.arguments == 2)
        out += u' ' + second;
    return out;
}

std::optional<FtpOperation> FtpOperation::parse(const QString &text)
{
    const qsizetype blank = text.indexOf(u' ');
    // The verb is matched without regard to case, so cd docs reads as Cd with the name docs.
    const QString word = (blank < 0 ? text : text.left(blank)).toUpper();
    const QString rest = blank < 0 ? QString() : text.mid(blank + 1);
    for (const Verb &verb : verbs) {
        if (word != QLatin1String(verb.word))
            continue;
        FtpOperation op;
        op.kind = verb.kind;
        if (verb.arguments == 1) {
            // A one-argument verb keeps all the rest, blanks included: CD my docs gives the name
            // my docs.
            op.first = rest;
        } else if (verb.arguments == 2) {
            // RENAME a b c splits at the first blank into a and b c.
            const qsizetype split = rest.indexOf(u' ');
            if (split < 0)
                return std::nullopt;
            op.first = rest.left(split);
            op.second = rest.mid(split + 1);
        }
        // A missing first argument fails, so CD alone gives nullopt; zero-argument verbs ignore
        // any trailing text.
        if (verb.arguments > 0 && op.first.isEmpty())
            return std::nullopt;
        return op;
    }
    return std::nullopt;
}

bool FtpOperation::isUnsafeName(const QString &name)
{
    // Checked on the bytes sent: a kept byte could stand for a line break.
    const QByteArray wire = RemoteName::toWire(name);
    return wire.contains('\r') || wire.contains('\n') || wire.contains('\0');
}

QString FtpOperation::localName(const QString &remote)
{
    // A byte the name keeps cannot be a local name's character; it shows as U+FFFD.
    const QString remoteName = RemoteName::shown(remote);
    for (const QChar c : remoteName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    // The cut is the later of the two separators, or -1 when there is none, which keeps the whole
    // name: a/b\c.txt cuts at 3 and gives c.txt.
    const qsizetype cut = qMax(remoteName.lastIndexOf(u'/'), remoteName.lastIndexOf(u'\\'));
    const QString last = remoteName.mid(cut + 1);
    if (last == u"." || last == u"..")
        return QString();
    return last;
}

QStringList FtpOperation::remoteNames() const
{
    // Put's remote name is its second argument and Get's is its first; Dir, CdUp and Close send
    // none.
    switch (kind) {
    case Cd: case MkDir: case RmDir: case Delete: case Get:
        return {first};
    case Rename:
        return {first, second};
    case Put:
        return {second};
    default:
        return {};
    }
}

namespace RemoteName {

const QString kUtf8 = QStringLiteral("UTF-8");

QString fromWire(const QByteArray &bytes)
{
    // When the kept-bytes decoding gives no result, Qt's plain UTF-8 decoding is used.
    return TextEncodings::decodeKeepingBytes(bytes, kUtf8).value_or(QString::fromUtf8(bytes));
}

QByteArray toWire(const QString &name)
{
    return TextEncodings::encode(name, kUtf8);
}

QString shown(const QString &name)
{
    return TextEncodings::withKeptBytesShown(name);
}

} // namespace RemoteName

namespace RemotePath {

QString resolve(const QString &currentFolder, const QString &name)
{
    const QString joined = name.startsWith(u'/') ? name : currentFolder + u'/' + name;
    // The loop below strips leading /.. steps one at a time: /../../x becomes /../x and then /x,
    // and /.. alone becomes /.
    QString clean = QDir::cleanPath(u'/' + joined);
    // cleanPath leaves a leading ".." of a rooted path alone; the root has no parent.
    while (clean == QLatin1String("/..") || clean.startsWith(QLatin1String("/../")))
        clean = clean.size() == 3 ? QStringLiteral("/") : clean.mid(3);
    return clean;
}

QString parent(const QString &folder)
{
    // Going through resolve means the root guard there keeps a parent from climbing above /.
    return resolve(folder, QStringLiteral(".."));
}

} // namespace RemotePath
