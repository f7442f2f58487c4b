#include "platform/documentscheme.h"

#include "platform/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QTimer>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <malloc.h>
#include <utility>

namespace {

// True for what a page shows of a file; false for what a script would read
// or send (XHR, fetch, workers, pings).
bool embeds(int resourceType)
{
    using Info = QWebEngineUrlRequestInfo;
    switch (resourceType) {
    case Info::ResourceTypeMainFrame:
    case Info::ResourceTypeSubFrame:
    case Info::ResourceTypeStylesheet:
    case Info::ResourceTypeScript:
    case Info::ResourceTypeImage:
    case Info::ResourceTypeFontResource:
    case Info::ResourceTypeSubResource:
    case Info::ResourceTypeObject:
    case Info::ResourceTypeMedia:
    case Info::ResourceTypeFavicon:
        return true;
    default:
        return false;
    }
}

// Refuses every script of a still document, and any frame or object it
// would show from elsewhere; the document's own files pass (the scheme is
// not held to a policy) and are checked by the scheme itself.
const QByteArray kStillPolicy = QByteArrayLiteral(
    "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
    "object-src 'none'; child-src 'none'; frame-src 'none'\">");

// A reached file's host: its kind, a signature of its document and path, and
// its document's id; at most the 63 characters a host's label may hold.
constexpr qsizetype kSignature = 24;
constexpr qsizetype kDocumentId = 32;

// One-time passes not yet taken, at most.
constexpr std::size_t kMostPasses = 16384;
constexpr qsizetype kMostPassChars = 16 * 1024 * 1024;

// The most a framed page of a still document may hold to be given its policy.
constexpr qint64 kLargestFramedPage = 64 * 1024 * 1024;

// bytes with the still policy in front of everything but the doctype, which
// must come first to keep the page in the mode it asks for.
QByteArray withStillPolicy(QByteArray bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qsizetype at = i;
    const qsizetype n = bytes.size();
    while (i < n) {
        if (QByteArrayView(" \t\r\n\f").contains(bytes.at(i))) {
            ++i;
        } else if (bytes.mid(i, 4) == "<!--") {
            const qsizetype end = bytes.indexOf("-->", i + 4);
            if (end < 0)
                break;
            i = end + 3;
        } else {
            if (bytes.mid(i, 9).toUpper() == "<!DOCTYPE") {
                const qsizetype end = bytes.indexOf('>', i);
                if (end >= 0)
                    at = end + 1;
            }
            break;
        }
    }
    return bytes.insert(at, kStillPolicy);
}

// A page of XML (XHTML, SVG) runs scripts but cannot carry the policy.
bool isXmlPage(const QString &path)
{
    return QMimeDatabase()
        .mimeTypeForFile(path, QMimeDatabase::MatchExtension)
        .inherits(QStringLiteral("application/xml"));
}

} // namespace

// Sees every request of the profile before it is made, while the kind of
// request is still known.
class DocumentScheme::Guard : public QWebEngineUrlRequestInterceptor
{
public:
    explicit Guard(DocumentScheme *scheme) : m_scheme(scheme) {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        QUrl to;
        if (url.isLocalFile()) {
            if (!m_scheme->admitFile(url, info.resourceType(), info.initiator(), &to))
                info.block(true);
            else if (to.isValid())
                info.redirect(to);
            return;
        }
        if (url.scheme().toLatin1() != name())
            return;
        if (!m_scheme->admit(url, info.resourceType(), &to))
            info.block(true);
        else if (to.isValid())
            info.redirect(to);
    }

private:
    DocumentScheme *m_scheme;
};

const QByteArray &DocumentScheme::name()
{
    static const QByteArray scheme = QByteArrayLiteral("qvdoc");
    return scheme;
}

void DocumentScheme::registerScheme()
{
    if (!QWebEngineUrlScheme::schemeByName(name()).name().isEmpty())
        return;
    QWebEngineUrlScheme scheme(name());
    // A host is what tells one origin from another. Not a local scheme: the
    // engine lets a local scheme's pages read every other local URL in CORS
    // mode (modules, JSON and CSS modules). Local access lets a page show the
    // file: URLs it names, and gives its frames the engine's file loader.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed
                    | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(scheme);
}

DocumentScheme &DocumentScheme::instance()
{
    static auto *scheme = [] {
        auto *s = new DocumentScheme;
        QWebEngineProfile *profile = QWebEngineProfile::defaultProfile();
        profile->installUrlSchemeHandler(name(), s);
        profile->setUrlRequestInterceptor(s->m_guard.get());
        return s;
    }();
    return *scheme;
}

QWebEngineProfile *DocumentScheme::newProfile()
{
    DocumentScheme &scheme = instance();
    // Without a storage name the profile keeps everything in memory.
    auto *profile = new QWebEngineProfile;
    profile->installUrlSchemeHandler(name(), &scheme);
    profile->setUrlRequestInterceptor(scheme.m_guard.get());
    // What its pages stored (hundreds of MB of IndexedDB blobs) is freed
    // with it, but the allocator keeps freed memory for reuse; it goes back
    // to the system once the engine's threads have let it go.
    QObject::connect(profile, &QObject::destroyed, [] {
        static bool pending = false;
        if (std::exchange(pending, true))
            return;
        QTimer::singleShot(1000, [] {
            pending = false;
            ::malloc_trim(0);
        });
    });
    return profile;
}

DocumentScheme::DocumentScheme() : m_guard(std::make_unique<Guard>(this))
{
    m_secret.resize(32);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(m_secret.data()),
                                          m_secret.size() / sizeof(quint32));
}

DocumentScheme::~DocumentScheme() = default;

QUrl DocumentScheme::put(const QString &path, const QString &html, Scripts scripts,
                         const QByteArray &type)
{
    const QString host = u'd' + QUuid::createUuid().toString(QUuid::Id128);
    // The byte order mark outranks any charset the page declares, so the
    // text reads back exactly as it was given.
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8();
    if (scripts == Scripts::Still) {
        m_still.insert(host);
        bytes = withStillPolicy(bytes);
    }
    m_documents.insert(host, Document{bytes, type, path});
    QUrl url;
    url.setScheme(QString::fromLatin1(name()));
    url.setHost(host);
    url.setPath(path);
    return url;
}

void DocumentScheme::remove(const QUrl &document)
{
    const QString host = document.host();
    m_documents.remove(host);
    m_still.remove(host);
    for (auto pass = m_passes.cbegin(); pass != m_passes.cend();) {
        if (pass->document == host)
            dropPass(pass++);
        else
            ++pass;
    }
}

std::optional<DocumentScheme::Origin> DocumentScheme::originOf(const QString &host) const
{
    if (m_documents.contains(host))
        return Origin{host, false, true};
    // A reached file's host: its kind, its signature, its document's id.
    if (host.size() != 1 + kSignature + kDocumentId
        || (host.front() != u'f' && host.front() != u'r'))
        return std::nullopt;
    const QString document = u'd' + host.right(kDocumentId);
    if (!m_documents.contains(document))
        return std::nullopt;
    return Origin{document, host.front() == u'f', false};
}

bool DocumentScheme::serves(const QString &host, const Origin &origin, const QString &path) const
{
    if (origin.isDocument)
        return m_documents.value(host).path == path;
    return reachedHost(origin.document, origin.asFile, path) == host;
}

QString DocumentScheme::reachedHost(const QString &document, bool asFile,
                                    const QString &path) const
{
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, m_secret);
    mac.addData(document.toLatin1());
    mac.addData(asFile ? QByteArrayLiteral("\nf\n") : QByteArrayLiteral("\nr\n"));
    mac.addData(path.toUtf8());
    return (asFile ? u'f' : u'r') + QString::fromLatin1(mac.result().toHex().left(kSignature))
           + document.right(kDocumentId);
}

void DocumentScheme::addPass(const QString &key, const Pass &pass)
{
    m_passes.insert(key, pass);
    m_passOrder.push_back(key);
    m_passChars += pass.path.size();
    // A pass is taken as soon as the engine follows its redirection; only
    // a page asking faster than that leaves passes, and loses its oldest.
    while (m_passOrder.size() > kMostPasses || m_passChars > kMostPassChars) {
        const auto oldest = m_passes.constFind(m_passOrder.front());
        m_passOrder.pop_front();
        if (oldest != m_passes.cend())
            dropPass(oldest);
    }
}

void DocumentScheme::dropPass(QHash<QString, Pass>::const_iterator pass)
{
    m_passChars -= pass->path.size();
    m_passes.erase(pass);
}

bool DocumentScheme::admit(const QUrl &url, int resourceType, QUrl *newUrl)
{
    using Info = QWebEngineUrlRequestInfo;
    const auto found = originOf(url.host());
    if (!found || !embeds(resourceType))
        return false;
    const QString path = url.path();
    if (m_still.contains(found->document)) {
        // A framed page gets the policy on its way; nothing else that could
        // run a script is shown.
        if (resourceType == Info::ResourceTypeScript)
            return false;
        if ((resourceType == Info::ResourceTypeSubFrame
             || resourceType == Info::ResourceTypeObject)
            && isXmlPage(path))
            return false;
    }
    if (serves(url.host(), *found, path))
        return true;
    // What is no file to read is refused here, before the engine opens a
    // loader for it in the program's process: a page asking for thousands of
    // missing files would hold a pipe for each until answered.
    if (!RegularFile::isRegular(path))
        return false;
    const QString document = found->document;
    *newUrl = url;
    // Fonts are fetched in CORS mode, which a foreign origin refuses: a
    // style sheet's fonts come from its document's own origin. Their bytes
    // reach no script.
    if (resourceType == Info::ResourceTypeFontResource) {
        if (url.host() == document)
            *newUrl = QUrl();
        else
            newUrl->setHost(document);
        return true;
    }
    // A frame is a document of its own origin; anything else is sent on as
    // a file (see requestStarted).
    const bool asFile = resourceType != Info::ResourceTypeMainFrame
                        && resourceType != Info::ResourceTypeSubFrame
                        && resourceType != Info::ResourceTypeObject;
    newUrl->setHost(reachedHost(document, asFile, path));
    return true;
}

bool DocumentScheme::admitFile(const QUrl &url, int resourceType, const QUrl &initiator,
                               QUrl *newUrl)
{
    // The one request that follows a pass this scheme gave out.
    const auto pass = m_passes.constFind(url.query());
    if (pass != m_passes.constEnd() && pass->path == url.path()) {
        dropPass(pass);
        return true;
    }
    // A file: URL a page names goes the way of the same path on its origin.
    if (initiator.scheme().toLatin1() != name() || !originOf(initiator.host())
        || !embeds(resourceType))
        return false;
    newUrl->setScheme(QString::fromLatin1(name()));
    newUrl->setHost(initiator.host());
    newUrl->setPath(url.path());
    return true;
}

void DocumentScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const QString host = url.host();
    const auto origin = originOf(host);
    if (!origin) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const auto document = m_documents.constFind(host);
    if (origin->isDocument && url.path() == document->path) {
        auto *buffer = new QBuffer;
        buffer->setData(document->bytes);
        QObject::connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
        job->reply(document->type, buffer);
        return;
    }
    // A foreign origin has refused every request in CORS mode before it
    // got here; what passed is sent on to the file itself, once, so that the
    // engine's own file loader marks it as foreign to the page: a canvas it
    // is drawn into is tainted, a script's errors are muted, a style sheet's
    // rules are hidden.
    if (origin->asFile) {
        // A FIFO or a file of /proc would hold the engine's reader for good.
        if (!RegularFile::isRegular(url.path())) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QString key = QUuid::createUuid().toString(QUuid::Id128);
        addPass(key, Pass{url.path(), origin->document});
        QUrl file = QUrl::fromLocalFile(url.path());
        file.setQuery(key);
        job->redirect(file);
        return;
    }
    // Anything else the document refers to is a file; an image that names
    // /proc/kmsg or a FIFO must not block the program.
    auto *file = new QFile(url.path());
    if (!RegularFile::openForReading(*file)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const QByteArray type = QMimeDatabase().mimeTypeForFile(url.path()).name().toLatin1();
    if (m_still.contains(origin->document) && type == "text/html") {
        const QByteArray bytes = file->read(kLargestFramedPage + 1);
        delete file;
        // The policy could not be read in a page of two-byte units.
        if (bytes.size() > kLargestFramedPage || bytes.startsWith("\xFF\xFE")
            || bytes.startsWith("\xFE\xFF")) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        auto *buffer = new QBuffer;
        buffer->setData(withStillPolicy(bytes));
        QObject::connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
        job->reply(type, buffer);
        return;
    }
    QObject::connect(job, &QObject::destroyed, file, &QObject::deleteLater);
    job->reply(type, file);
}
