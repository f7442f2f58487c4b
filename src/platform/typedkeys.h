#pragma once

#include <QList>
#include <QString>

class QKeyEvent;

// The text of keys given to a page that a copy of the page lacks, and that
// text put back beside the copy. Where in the page the keys went only the
// page knows: they stand at its end, in a paragraph of their own after a
// marking comment, for whoever reads the page back.
class TypedKeys
{
public:
    // What a key types: a character, "\n" for Enter, "\b" for Backspace, or
    // nothing.
    static QString textOf(const QKeyEvent *key);
    // Whether a key given to an editable page may change it: one that types,
    // deletes, pastes, cuts, takes a step back or formats. Moving the caret,
    // selecting and copying do not.
    static bool mayEdit(const QKeyEvent *key);

    // Keys are counted as the page counts them (HtmlEditView::keysDelivered).
    void add(int index, const QString &text);
    // The copy now holds every key counted below index.
    void dropBefore(int index);
    void clear() { m_keys.clear(); }
    bool isEmpty() const { return m_keys.isEmpty(); }
    // The index of the last key; -1 when there is none.
    int lastIndex() const { return m_keys.isEmpty() ? -1 : m_keys.constLast().index; }
    // The text the keys typed, backspaces applied among them.
    QString text() const;

    // page with typed in its marked paragraph before the end of its body;
    // page itself when nothing was typed.
    static QString besidePage(const QString &page, const QString &typed);
    // Whether a page holds such a paragraph.
    static bool holdsTyping(const QString &page);

private:
    struct Key {
        int index;
        QString text;
    };
    QList<Key> m_keys;
};
