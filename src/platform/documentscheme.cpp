#include "platform/documentscheme.h"

#include "platform/regularfile.h"

#include <QBuffer>
#include <QFile>
#include <QMimeDatabase>
#include <QUuid>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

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

DocumentScheme::DocumentScheme() : m_guard(std::make_unique<Guard>(this)) {}

DocumentScheme::~DocumentScheme() = default;

QUrl DocumentScheme::put(const QString &path, const QString &html, Scripts scripts,
                         const QByteArray &type)
{
    const QString host = newHost(path, QString());
    m_origins[host].document = host;
    // The byte order mark outranks any charset the page declares, so the
    // text reads back exactly as it was given.
    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF") + html.toUtf8();
    if (scripts == Scripts::Still) {
        m_still.insert(host);
        bytes = withStillPolicy(bytes);
    }
    m_documents.insert(host, Document{bytes, type});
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
    m_origins.removeIf([&host](const auto &origin) { return origin.value().document == host; });
    const QString reached = host + u'\n';
    m_reached.removeIf([&reached](const auto &entry) { return entry.key().startsWith(reached); });
    m_passes.removeIf([&host](const auto &pass) { return pass.value().document == host; });
}

QString DocumentScheme::newHost(const QString &path, const QString &document, bool asFile)
{
    const QString host = (document.isEmpty() ? u'd' : u'r')
                         + QUuid::createUuid().toString(QUuid::Id128);
    m_origins.insert(host, Origin{path, document, asFile});
    return host;
}

bool DocumentScheme::admit(const QUrl &url, int resourceType, QUrl *newUrl)
{
    using Info = QWebEngineUrlRequestInfo;
    const auto found = m_origins.constFind(url.host());
    if (found == m_origins.constEnd() || !embeds(resourceType))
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
    if (path == found->path)
        return true;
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
    // One host for each file a document reaches, however often it asks.
    QString &host = m_reached[document + u'\n' + (asFile ? u'f' : u'd') + path];
    if (host.isEmpty())
        host = newHost(path, document, asFile);
    newUrl->setHost(host);
    return true;
}

bool DocumentScheme::admitFile(const QUrl &url, int resourceType, const QUrl &initiator,
                               QUrl *newUrl)
{
    // The one request that follows a pass this scheme gave out.
    const auto pass = m_passes.constFind(url.query());
    if (pass != m_passes.constEnd() && pass->path == url.path()) {
        m_passes.erase(pass);
        return true;
    }
    // A file: URL a page names goes the way of the same path on its origin.
    const auto found = m_origins.constFind(initiator.host());
    if (initiator.scheme().toLatin1() != name() || found == m_origins.constEnd()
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
    const auto origin = m_origins.constFind(host);
    if (origin == m_origins.constEnd()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    const auto document = m_documents.constFind(host);
    if (document != m_documents.constEnd() && url.path() == origin->path) {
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
        m_passes.insert(key, Pass{url.path(), origin->document});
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
