/*
 * Parses and normalises the short texts typed for numbers, keys and IPv4 addresses with plain
 * ASCII rules. Text_To_Int is the core: Split_IPv4_Text checks octets with it, Dotted_Decimal_IPv4
 * reformats them through it, and Hex_To_Bytes converts each padded pair by putting "0x" in front.
 * Trimming treats every control character and the blank as white space.
 */
#include "common/Text_Utils.h"

#include <QStringList>

#include <cstdint>

namespace {

bool Is_Trimmed_Away(QChar c)
{
    // Control characters such as tab and newline, and the blank; white space above code 32, such
    // as U+00A0, is kept.
    return c.unicode() <= 32;
}

int Hex_Digit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

bool Is_Hex_Digit(QChar c)
{
    return Hex_Digit(c) >= 0;
}

QString Trim_Text(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && Is_Trimmed_Away(text[first]))
        ++first;
    while (last > first && Is_Trimmed_Away(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool Is_Blank(const QString& text)
{
    for (QChar c : text)
        if (!Is_Trimmed_Away(c))
            return false;
    return true;
}

QString Upper_Text(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c.unicode() >= u'a' && c.unicode() <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    return result;
}

int Text_To_Int(const QString& text, int fallback)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Only blanks are skipped; a leading tab or any trailing blank gives the fallback, since every
    // later character must be a digit.
    while (i < n && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    // A sign may come before the prefix: "-$10" gives -16, while "$-10" gives the fallback.
    if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    // An empty text, or a sign or prefix with no digits after it, gives the fallback.
    if (i >= n)
        return fallback;

    std::uint64_t value = 0;
    if (hex) {
        for (; i < n; ++i) {
            const int d = Hex_Digit(text[i]);
            if (d < 0)
                return fallback;
            value = (value << 4) | static_cast<std::uint64_t>(d);
            // Checking after each digit keeps value within 36 bits, so the shift never overflows;
            // "$100000000" gives the fallback.
            if (value > 0xFFFFFFFFull)
                return fallback;
        }
        std::uint32_t pattern = static_cast<std::uint32_t>(value);
        // A negative hexadecimal value is the two's complement of its pattern: "-$1" becomes
        // 0xFFFFFFFF, which is -1, as "$FFFFFFFF" also is.
        if (negative)
            pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }

    for (; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < u'0' || u > u'9')
            return fallback;
        value = value * 10 + (u - u'0');
        // 2147483648 is let through so that "-2147483648" parses; any further digit exceeds it, so
        // this stop also bounds value.
        if (value > 2147483648ull)
            return fallback;
    }
    if (!negative && value > 2147483647ull)
        return fallback;
    // Negating in 64 bits keeps 2147483648 from overflowing; it becomes the smallest int.
    return negative ? static_cast<int>(-static_cast<std::int64_t>(value)) : static_cast<int>(value);
}

bool Split_IPv4_Text(const QString& text, QString& octet1, QString& octet2, QString& octet3,
                     QString& octet4)
{
    QString s = Trim_Text(text);
    QString parts[4];
    // The first two dots are split off in turn. The third dot ends the third octet, and everything
    // after it, including any further dot, is the fourth octet, which then fails Text_To_Int.
    for (int k = 0; k < 2; ++k) {
        const qsizetype dot = s.indexOf(u'.');
        if (dot < 0)
            return false;
        parts[k] = Trim_Text(s.left(dot));
        s = Trim_Text(s.mid(dot + 1));
    }
    const qsizetype dot = s.indexOf(u'.');
    if (dot < 0)
        return false;
    parts[2] = Trim_Text(s.left(dot));
    parts[3] = Trim_Text(s.mid(dot + 1));
    for (const QString& p : parts) {
        // 1000 is out of range, so an empty or unparsable octet rejects the address; hexadecimal
        // ("$C0") and signed ("+1", "-0") octets pass.
        const int v = Text_To_Int(p, 1000);
        if (v < 0 || v > 255)
            return false;
    }
    octet1 = parts[0];
    octet2 = parts[1];
    octet3 = parts[2];
    octet4 = parts[3];
    return true;
}

QString Dotted_Decimal_IPv4(const QString& text)
{
    QString octets[4];
    if (!Split_IPv4_Text(text, octets[0], octets[1], octets[2], octets[3]))
        return text;
    QStringList values;
    for (const QString& octet : octets)
        values.append(QString::number(Text_To_Int(octet, 0)));
    return values.join(u'.');
}

QString Pad_Zero_Left(const QString& text, int length)
{
    return text.size() >= length ? text : QString(length - text.size(), u'0') + text;
}

bool Hex_To_Bytes(const QString& text, std::span<std::uint8_t> field)
{
    const int digits = static_cast<int>(field.size()) * 2;
    if (text.size() > digits)
        return false;
    const QString padded = Pad_Zero_Left(text, digits);
    for (size_t k = 0; k < field.size(); ++k) {
        const QString pair = padded.mid(2 * static_cast<qsizetype>(k), 2);
        // The "0x" prefix makes each pair hexadecimal: a 2-byte field with "ABC" pads to "0ABC"
        // and gets 0x0A, 0xBC, while a pair such as "G1" falls back to 0.
        field[k] = static_cast<std::uint8_t>(Text_To_Int(QStringLiteral("0x") + pair, 0) & 0xFF);
    }
    return true;
}
