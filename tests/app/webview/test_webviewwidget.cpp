// The page area on Qt WebEngine: start-up, addresses, the request guard, the log.
#include "webviewtestsupport.h"

#include "app/webview/browserengine.h"
#include "app/webview/browserengineloader.h"
#include "app/webview/webaddress.h"
#include "app/webview/webview2widget.h"

#include <QTcpServer>
#include <QWebEngineView>
#include <gtest/gtest.h>

using testenv::waitServing;

namespace {

TEST(WebAddress, NormalisesAndRefuses)
{
    struct Case
    {
        const char *typed;
        const char *navigated; // null: refused
    };
    const Case cases[] = {
        {"example.org", "https://example.org"},
        {"example.org/path?q=1", "https://example.org/path?q=1"},
        {"localhost:8080/x", "https://localhost:8080/x"},
        {"http://127.0.0.1:9/a", "http://127.0.0.1:9/a"},
        {"https://example.org/", "https://example.org/"},
        {"file:///tmp/page.html", "file:///tmp/page.html"},
        {"about:blank", "about:blank"},
        {"ftp://example.org/file", nullptr},
        {"javascript:alert(1)", nullptr},
        {"data:text/html,<b>hi</b>", nullptr},
        {"mailto:someone@example.org", nullptr},
        {"about:config", nullptr},
        {"http://", nullptr},
    };
    for (const Case &c : cases) {
        QUrl target(QStringLiteral("http://untouched/"));
        const bool ok = normaliseWebAddress(QString::fromUtf8(c.typed), target);
        if (c.navigated) {
            EXPECT_TRUE(ok) << c.typed;
            EXPECT_EQ(target.toString(), QString::fromUtf8(c.navigated)) << c.typed;
        } else {
            EXPECT_FALSE(ok) << c.typed;
            EXPECT_EQ(target.toString(), QStringLiteral("http://untouched/")) << c.typed;
        }
    }
    EXPECT_EQ(loggableAddress(QUrl("https://user:secret@example.org/p?token=secret2#frag")),
              QStringLiteral("https://example.org/p"));
}

TEST(Webview2Widget, DoesNothingBeforeStartUp)
{
    Webview2Widget widget;
    EXPECT_FALSE(widget.isInitialised());
    EXPECT_FALSE(widget.navigate(QStringLiteral("https://example.org/")));
    EXPECT_FALSE(widget.canGoBack());
    EXPECT_FALSE(widget.canGoForward());
    widget.goBack();
    widget.goForward();
    widget.reload();
    widget.showDevTools();
    widget.updateWebViewBounds();
    EXPECT_EQ(widget.view(), nullptr);
}

TEST(Webview2Widget, ShowsLocalPageAndKeepsBounds)
{
    Webview2Widget widget;
    widget.resize(800, 600);
    widget.show();
    ASSERT_TRUE(webtest::waitReady(widget));
    ASSERT_NE(widget.view(), nullptr);
    const QUrl page = webtest::solidPage("green.html", "#00ff00");
    ASSERT_TRUE(webtest::load(widget, page));
    EXPECT_EQ(widget.currentUrl(), page.toString());

    widget.setViewportOffset(100, 50);
    EXPECT_EQ(widget.view()->geometry(), QRect(-100, -50, 900, 650));
    widget.setViewportOffset(0, 0);
    widget.resize(0, 600);
    EXPECT_EQ(widget.view()->geometry().width(), 1);

    // A page's own navigation to another scheme is refused; the page stays.
    widget.resize(400, 300);
    EXPECT_FALSE(widget.navigate(QStringLiteral("javascript:document.body.style.background='red'")));
    EXPECT_FALSE(widget.navigate(QUrl(QStringLiteral("data:text/html,hello"))));
    EXPECT_FALSE(widget.navigate(QStringLiteral("ftp://127.0.0.1/x")));
    bool ran = false;
    auto *view = qobject_cast<QWebEngineView *>(widget.view());
    ASSERT_NE(view, nullptr);
    view->page()->runJavaScript(QStringLiteral("location.href='data:text/html,replaced'; 1"),
                                         [&](const QVariant &) { ran = true; });
    ASSERT_TRUE(waitServing([&] { return ran; }));
    EXPECT_TRUE(waitServing([&] { return webtest::logText().contains("Navigation refused url=data:"); }));
    EXPECT_EQ(widget.currentUrl(), page.toString());
}

// The remote address is a server of the test on 127.0.0.1: were the guard to let the
// request through, it would see a connection, and nothing would leave the machine.
TEST(Webview2Widget, LocalPageCannotReachRemoteAddress)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        delete server.nextPendingConnection();
    });
    const QString remote = QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort());
    const QUrl page = webtest::writePage(
        "fetcher.html", ("<!DOCTYPE html><html><body><img src=\"" + remote + "probe.png\"><script>"
                         "fetch('" + remote + "data').then(() => document.title = 'fetched',"
                         " () => document.title = 'refused');</script></body></html>")
                            .toUtf8());
    Webview2Widget widget;
    widget.resize(400, 300);
    widget.show();
    ASSERT_TRUE(webtest::waitReady(widget));
    const int blockedBefore = BrowserEngineLoader::engine()->blockedRequestCount();
    ASSERT_TRUE(webtest::load(widget, page));
    ASSERT_TRUE(waitServing([&] { return widget.title() == QLatin1String("refused"); }));
    EXPECT_GE(BrowserEngineLoader::engine()->blockedRequestCount() - blockedBefore, 1) << "the guard refused the requests";
    EXPECT_EQ(connections, 0);
    EXPECT_TRUE(webtest::logText().contains("Request blocked url=" + remote));
}

TEST(Webview2Widget, LogKeepsSecretsOut)
{
    Webview2Widget widget;
    widget.resize(400, 300);
    widget.show();
    ASSERT_TRUE(webtest::waitReady(widget));
    QUrl secret = webtest::solidPage("secret.html", "#123456");
    secret.setQuery(QStringLiteral("token=hush-query"));
    ASSERT_TRUE(widget.navigate(secret));
    ASSERT_TRUE(widget.navigate(QStringLiteral("http://someone:hush-password@127.0.0.1:9/x?key=hush-key")));
    ASSERT_TRUE(waitServing([&] { return webtest::logText().contains("NavigationStarting url=http://127.0.0.1:9/x"); }));
    const QString log = webtest::logText();
    EXPECT_FALSE(log.contains("hush")) << log.toStdString();
    EXPECT_TRUE(log.contains("initializeWebView2 enter."));
    EXPECT_TRUE(log.contains("WebView2 initialization finished, default page requested: about:blank"));
    for (const QString &line : log.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(QStringLiteral(" [pid="))) << line.toStdString();
}

} // namespace
