/*
 * Converts between Qt and standard strings by explicit length, so no terminator is needed.
 */
#pragma once

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

// The shared core's UTF-16 texts as Qt holds them.

inline QString to_qstring(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

// Each byte becomes one UTF-16 unit, so UTF-8 beyond ASCII would be garbled.
inline QString to_qstring(std::string_view latin1)
{
    return QString::fromLatin1(latin1.data(), qsizetype(latin1.size()));
}

inline std::u16string to_u16string(QStringView text)
{
    return std::u16string(text.utf16(), std::size_t(text.size()));
}
