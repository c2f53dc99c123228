/*
 * Decides for each request by two facts, the scheme asked for and whether a local page is behind
 * it. A request that passes returns early and is left untouched; otherwise it is blocked, counted
 * and logged with its addresses shortened.
 */
#include "app/webengine/webrequestguard.h"

#include "app/webview/webaddress.h"

#include <QUrl>

namespace {

bool isRequestScheme(const QString &scheme)
{
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file") ||
           scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

bool isLocalScheme(const QString &scheme)
{
    return scheme == QLatin1String("file") || scheme == QLatin1String("data") || scheme == QLatin1String("blob");
}

} // namespace

WebRequestGuard::WebRequestGuard(BrowserEngine::Log log, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_log(std::move(log))
{
}

void WebRequestGuard::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme().toLower();
    // The first-party address covers what a file page embeds; the initiator covers requests that a
    // file origin started under another first party.
    const bool fromLocalPage = info.firstPartyUrl().isLocalFile() ||
                               info.initiator().scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
    // A file page asking for https fails here, while the same request from an https page passes.
    if (isRequestScheme(scheme) && !(fromLocalPage && !isLocalScheme(scheme))) return;
    info.block(true);
    m_blocked.fetch_add(1);
    m_log(QStringLiteral("Request blocked url=%1, firstParty=%2")
              .arg(loggableAddress(url), loggableAddress(info.firstPartyUrl())));
}
