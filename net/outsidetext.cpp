/*
 * Decides whether text from outside may be logged, stored or used as a name. The id, text and file
 * name checks share one walk that joins surrogate pairs into code points and stops at the first
 * one refused; the JSON check applies the text rule to a whole tree.
 */
#include "outsidetext.h"

#include <QChar>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// In UTF-16 units, as is the full length that the cut line reports.
constexpr int kLogPrefix = 64;

bool isNonCharacter(uint c)
{
    // The last two code points of every plane are non-characters; the mask drops the plane and the
    // lowest bit, so 0x1FFFF becomes 0xFFFE and matches.
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

bool isControl(uint c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Calls check on every code point; false at once for a lone surrogate.
template <typename Check> bool everyCodePoint(const QString &text, Check check)
{
    const int size = text.size();
    for (int i = 0; i < size; ++i) {
        uint c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 >= size || !text.at(i + 1).isLowSurrogate()) return false;
            // The increment steps over the low half, so the pair D83D DE00 is checked once, as
            // 1F600.
            c = QChar::surrogateToUcs4(ushort(c), text.at(++i).unicode());
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
        if (!check(c)) return false;
    }
    return true;
}

} // namespace

QString outsideTextForLog(const QString &text)
{
    if (text.size() <= kLogPrefix) return text;
    return text.left(kLogPrefix) + QStringLiteral("...(%1 characters)").arg(text.size());
}

bool isAcceptableClientId(const QString &clientId)
{
    // Counted before decoding: a longer text cannot hold 128 characters or fewer.
    if (clientId.isEmpty() || clientId.size() > 2 * kMaxClientIdLength) return false;
    // Counts code points, not units: 128 printable characters that take a surrogate pair each fill
    // 256 units and still pass.
    int count = 0;
    return everyCodePoint(clientId, [&count](uint c) { return ++count <= kMaxClientIdLength && QChar::isPrint(c); });
}

// Tab and line feed are refused like the other control characters; an empty text passes.
bool isAcceptableOutsideText(const QString &text)
{
    return everyCodePoint(text, [](uint c) { return !isControl(c) && !isNonCharacter(c); });
}

bool holdsOnlyAcceptableText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return isAcceptableOutsideText(value.toString());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (const QJsonValue &item : array)
            if (!holdsOnlyAcceptableText(item)) return false;
        return true;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!isAcceptableOutsideText(it.key()) || !holdsOnlyAcceptableText(it.value())) return false;
        return true;
    }
    // Numbers, booleans and null hold no text.
    default: return true;
    }
}

bool isAcceptableReceivedFileName(const QString &name)
{
    if (name.startsWith(QLatin1String(".receiving-"))) return false;
    return everyCodePoint(name, [](uint c) {
        // The Unicode direction marks, embeddings, overrides and isolates.
        const bool reorders = c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
                              (c >= 0x2066 && c <= 0x2069);
        return !reorders && !isControl(c) && !isNonCharacter(c);
    });
}
