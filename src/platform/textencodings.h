#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The character encodings behind TextFiles: names, converters and the
// detector for pages that do not say what they are.
namespace TextEncodings {

// The encoding a charset label names, as browsers read labels (the
// Encoding Standard): "utf8" -> "UTF-8", "latin1" -> "windows-1252",
// "ks_c_5601-1987" -> "EUC-KR", "iso-2022-kr" -> "replacement". "US-ASCII"
// stands for the ASCII labels, "UTF-16" and "UTF-32" for either byte order.
// Empty for a label browsers do not know.
QString canonicalName(QStringView label);

// The encoding a name the detector gives stands for ("UHC" -> "EUC-KR");
// empty for one that browsers do not read.
QString fromDetector(QStringView name);

// Where a text was read from other bytes than its encoding's encoder writes
// for the same character (one of two codes for it, or a code the encoder
// never writes): for each such character, the bytes of each of its places in
// the text, in order, empty where they are the encoder's own. encode() puts
// each back, so an unchanged page keeps every byte; a place added since the
// last one recorded gets the encoder's bytes.
struct Forms {
    QHash<QString, QList<QByteArray>> byCharacter;
    friend bool operator==(const Forms &, const Forms &) = default;
};

// Whether the program can read and write the encoding name.
bool isKnown(const QString &name);

bool isUtf16Or32(QStringView name);

// A byte that is not valid in the text's encoding is kept in the text as a
// lone low surrogate, kKeptBytes + byte, which encode() writes back as that
// byte. No decoder makes a lone surrogate and no valid text holds one, so
// every character a file holds, private-use ones too, stays a character.
constexpr char16_t kKeptBytes = 0xDC80;
// Whether text's code unit at i is a kept byte: in the range and not the
// second half of a pair.
inline bool isKeptByte(QStringView text, qsizetype i)
{
    const char16_t c = text.at(i).unicode();
    return c >= kKeptBytes && c <= kKeptBytes + 0xFF
           && (i == 0 || !text.at(i - 1).isHighSurrogate());
}
inline QChar keptByte(uchar byte)
{
    return QChar(char16_t(kKeptBytes + byte));
}

qsizetype keptByteCount(QStringView text);
bool holdsKeptBytes(QStringView text);

// Whether bytes can be kept in text read in name: not in UTF-16 and UTF-32,
// nor in encodings that shift between states.
bool canKeepBytes(const QString &name);

// The text of bytes in encoding name; no result when the bytes are not valid
// in it. A leading U+FEFF is kept as a character. forms, when given, receives
// the forms of the characters that need them (see Forms).
std::optional<QString> decode(const QByteArray &bytes, const QString &name,
                              Forms *forms = nullptr);

// As decode(), but every byte that is not valid in name is kept (see
// kKeptBytes), as a browser reads a page in its encoding whatever it holds.
// No result for an encoding that cannot keep bytes (encodings that shift
// between states, UTF-16 and UTF-32) or that the program does not read.
std::optional<QString> decodeKeepingBytes(const QByteArray &bytes, const QString &name,
                                          Forms *forms = nullptr);

// The bytes of text in encoding name; a character it cannot hold becomes a
// numeric character reference, a kept byte the byte it stands for. forms
// are those decode() gave for the text as it was read in name.
QByteArray encode(const QString &text, const QString &name, const Forms *forms = nullptr);

// text with each kept byte as U+FFFD, as a browser shows a byte it cannot read.
QString withKeptBytesShown(const QString &text);

// The byte order mark of a Unicode encoding ("UTF-16LE": FF FE).
QByteArray byteOrderMark(const QString &name);

// The encoding a byte order mark at the start of bytes names, and the mark's length.
std::optional<std::pair<QString, int>> fromByteOrderMark(const QByteArray &bytes);

// The encoding the detector finds for bytes. Empty when it finds none or one
// that browsers do not read; unknown, when given, then receives its name.
QString detect(const QByteArray &bytes, QString *unknown = nullptr);

} // namespace TextEncodings
