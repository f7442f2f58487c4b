#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <memory>

class QWebEngineUrlRequestInterceptor;

// Serves each view's document from memory (no data URL, so no size limit),
// under its own path, so that relative links and images resolve to the files
// beside it, also in parent folders.
//
// A page gets what a browser gives a local file: what it embeds loads, but
// its scripts read no other file. Every document is served under a host of
// its own, so each is its own origin; a script's request for a file (XHR,
// fetch) is refused; a frame the page names is sent on to a host of its own,
// and any other file (image, script, style sheet, media) to a host of its own
// that refuses every request in CORS mode (modules) and passes the rest on to
// the file: URL, which the engine treats as foreign to the page in every
// check. Fonts, which a style sheet fetches in CORS mode, come from the
// document's own origin.
//
// A document being edited is still: the engine runs with scripts on, so it
// parses pages as a browser does, but such a document and the pages it
// frames carry a policy that refuses every script of theirs, its script
// files are not served, and it frames no document that could not carry it.
class DocumentScheme : public QWebEngineUrlSchemeHandler
{
public:
    static const QByteArray &name();
    // The scheme, registered before the application object exists.
    static void registerScheme();
    // The one handler, installed in the default profile on first use.
    static DocumentScheme &instance();

    enum class Scripts { Run, Still };
    // Puts html under a new origin as the document at path, read as type (an
    // XHTML page is read as XML); the address to load it from. The document
    // and what it reached stay until removed.
    QUrl put(const QString &path, const QString &html, Scripts scripts = Scripts::Run,
             const QByteArray &type = QByteArrayLiteral("text/html"));
    void remove(const QUrl &document);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    class Guard;
    friend class Guard;

    struct Origin {
        QString path;       // what this host serves as its own
        QString document;   // the host of the document it was reached from
        bool asFile = false; // sent on to the file: URL
    };
    struct Pass {
        QString path;
        QString document;
    };
    DocumentScheme();
    ~DocumentScheme() override;
    // What the request at url may get: a redirection to newUrl, or false
    // when it is refused.
    bool admit(const QUrl &url, int resourceType, QUrl *newUrl);
    // The same for a file: URL, asked for by a document at initiator.
    bool admitFile(const QUrl &url, int resourceType, const QUrl &initiator, QUrl *newUrl);
    QString newHost(const QString &path, const QString &document, bool asFile = false);

    struct Document {
        QByteArray bytes;
        QByteArray type;
    };
    QHash<QString, Document> m_documents;    // by host
    QHash<QString, Origin> m_origins;        // by host
    QHash<QString, QString> m_reached;       // host by document, kind and path
    QHash<QString, Pass> m_passes;           // one-time file: passes by key
    QSet<QString> m_still;                   // hosts of still documents
    std::unique_ptr<QWebEngineUrlRequestInterceptor> m_guard;
};
