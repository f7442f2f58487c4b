#pragma once

#include <QString>

// Who made the program, as its About box, its messages and its web pages
// name the maker.
struct Maker {
    static inline const QString makerName = QStringLiteral("Korrandel");
    static inline const QString makerMail = QStringLiteral("korrandel@example.org");
    static inline const QString makerSite = QStringLiteral("https://www.example.org/korrandel");
};
