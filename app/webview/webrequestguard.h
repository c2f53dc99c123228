#pragma once

#include <QWebEngineUrlRequestInterceptor>

#include <atomic>

// Looks at every request of the web view's pages before it leaves: schemes other than
// http, https, file, data and blob are refused, and a local page (a file, or a request a
// file page started) reaches nothing but local files. A refused request is logged and
// never sent.
class WebRequestGuard : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Requests refused since the program started (any guard).
    static int blockedCount() { return s_blocked.load(); }

private:
    static std::atomic<int> s_blocked;
};
