#include "review/mojibake.h"

#include <QString>

namespace {

bool inRange(ushort c, ushort first, ushort last)
{
    return c >= first && c <= last;
}

// What the second byte of a two-byte UTF-8 form (C3 80 to C3 BF) turns into when it is
// read as Latin-1 (U+0080–U+00BF) or Windows-1252 (mostly U+0152–U+0192 and
// U+2018–U+203A); U+00E0–U+00FF after U+00C3 counts as well.
bool followsC3(ushort d)
{
    return inRange(d, 0x0080, 0x00BF) || inRange(d, 0x00E0, 0x00FF)
            || inRange(d, 0x0152, 0x0192) || inRange(d, 0x2018, 0x203A);
}

bool pairMatches(ushort c, ushort d)
{
    switch (c) {
    case 0x00E1: // E1 BA / E1 BB: most Vietnamese letters with a tone mark
        return d == 0x00BA || d == 0x00BB;
    case 0x00C2: // C2 A0 to C2 BF: no-break space, ©, «, », ·
        return inRange(d, 0x00A0, 0x00BF);
    case 0x00E2: // E2 80 read as Windows-1252: dashes, quotes, the ellipsis
        return d == 0x20AC;
    case 0x00C3: // C3 xx: the accented Latin-1 letters
        return followsC3(d);
    default:
        return false;
    }
}

} // namespace

bool looksLikeMojibake(const QString &text)
{
    const QChar *units = text.constData();
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const ushort c = units[i].unicode();
        if (c == 0xFFFD)
            return true;
        if (inRange(c, 0x0080, 0x009F))
            return true;
        if (c == 0x00C4 || c == 0x00C6) // lead bytes of đ, ă, ĩ and of ơ, ư
            return true;
        if (i + 1 < n && pairMatches(c, units[i + 1].unicode()))
            return true;
        if (i + 2 < n && c == 0x00EF && units[i + 1].unicode() == 0x00BB && units[i + 2].unicode() == 0x00BF)
            return true; // the UTF-8 byte-order mark
    }
    return false;
}
