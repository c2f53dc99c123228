#include "outsidetext.h"

#include <QChar>
#include <QVector>

namespace {

constexpr int kLogPrefix = 64;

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
    const QVector<uint> characters = clientId.toUcs4();
    if (characters.size() > kMaxClientIdLength) return false;
    for (uint c : characters)
        if (!QChar::isPrint(c)) return false;
    return true;
}
