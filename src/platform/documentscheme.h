#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <deque>
#include <memory>
#include <optional>

class QWebEngineProfile;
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
    // A profile for one page of a view, with this scheme installed, whose
    // storage is in memory and goes with the profile: every document is an
    // origin of its own that is never shown again, so what its pages store
    // is of no use once the page is gone.
    static QWebEngineProfile *newProfile();

    enum class Scripts { Run, Still };
    // Puts html under a new origin as the document at path, read as type (an
    // XHTML page is read as XML); the address to load it from. The document
    // stays until removed; what it reached goes with it.
    QUrl put(const QString &path, const QString &html, Scripts scripts = Scripts::Run,
             const QByteArray &type = QByteArrayLiteral("text/html"));
    void remove(const QUrl &document);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    class Guard;
    friend class Guard;

    struct Origin {
        QString document;     // the host of the document it belongs to
        bool asFile = false;  // sent on to the file: URL
        bool isDocument = false;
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
    // What host stands for; none for a host this scheme never gave out or
    // whose document is gone.
    std::optional<Origin> originOf(const QString &host) const;
    // Whether host serves path as its own.
    bool serves(const QString &host, const Origin &origin, const QString &path) const;
    // The host of the file at path as reached from document: derived from
    // them, not stored, so a page naming any number of files costs nothing
    // per file, and the same file always has the same host.
    QString reachedHost(const QString &document, bool asFile, const QString &path) const;
    void addPass(const QString &key, const Pass &pass);
    void dropPass(QHash<QString, Pass>::const_iterator pass);

    struct Document {
        QByteArray bytes;
        QByteArray type;
        QString path;
    };
    QHash<QString, Document> m_documents;    // by host
    QHash<QString, Pass> m_passes;           // one-time file: passes by key
    std::deque<QString> m_passOrder;         // their keys, oldest first
    qsizetype m_passChars = 0;
    QSet<QString> m_still;                   // hosts of still documents
    QByteArray m_secret;                     // signs the hosts of reached files
    std::unique_ptr<QWebEngineUrlRequestInterceptor> m_guard;
};
