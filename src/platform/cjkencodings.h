#pragma once

#include "platform/textencodings.h"

#include <QByteArray>
#include <QString>

// The Chinese, Japanese and Korean encodings (Big5, EUC-KR, Shift_JIS,
// EUC-JP, ISO-2022-JP, GBK, gb18030), read and written by the Encoding
// Standard's own algorithms over its indexes, as browsers read them.
namespace CjkEncodings {

// Whether name is one of them.
bool handles(QStringView name);

struct Decoded {
    QString text;
    // Whether some bytes are no character there; each of them is in text as
    // a kept byte (TextEncodings::kKeptBytes), or as U+FFFD in ISO-2022-JP,
    // which cannot keep bytes.
    bool errors = false;
};

// forms, when given, receives the forms the bytes use that encode() would not
// write by itself.
Decoded decode(QByteArrayView bytes, QStringView name, TextEncodings::Forms *forms = nullptr);

// A kept byte is written as that byte, a character the encoding cannot hold
// (or only as bytes that read as another one) as a numeric character
// reference, every other character in the form forms gives it, else in the
// encoder's.
QByteArray encode(QStringView text, QStringView name,
                  const TextEncodings::Forms *forms = nullptr);

} // namespace CjkEncodings
