/*
 * Decides which addresses may be opened, completes typed ones and shortens them for the log. Typed
 * text ends in the same check that navigations use, so the two cannot disagree.
 */
#include "app/webview/webaddress.h"

#include <QRegularExpression>

bool isAllowedWebAddress(const QUrl &address)
{
    if (!address.isValid()) return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return !address.host().isEmpty();
    if (scheme == QLatin1String("file")) return true;
    return scheme == QLatin1String("about") && address.path() == QLatin1String("blank");
}

bool normaliseWebAddress(const QString &text, QUrl &target)
{
    QString candidate = text;
    static const QStringList kept = {QStringLiteral("http://"), QStringLiteral("https://"), QStringLiteral("file://"),
                                     QStringLiteral("about:")};
    bool prefixed = false;
    // "about:" is kept whole here; the final check then lets only "about:blank" through.
    for (const QString &prefix : kept) prefixed = prefixed || candidate.startsWith(prefix, Qt::CaseInsensitive);
    if (!prefixed) {
        // "name:" followed by anything but a port number is a scheme of its own.
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9]+(?:[/?#]|$))"));
        if (scheme.match(candidate).hasMatch()) return false;
        candidate.prepend(QStringLiteral("https://"));
    }
    const QUrl url(candidate, QUrl::TolerantMode);
    if (!isAllowedWebAddress(url)) return false;
    target = url;
    return true;
}

QString loggableAddress(const QUrl &address)
{
    return address.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}
