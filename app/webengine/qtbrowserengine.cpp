#include "app/webengine/qtbrowserengine.h"

#include "app/webengine/qtbrowserpage.h"
#include "app/webengine/webenginesetup.h"
#include "app/webengine/webrequestguard.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

// Qt WebEngine makes a named profile in Qt's application data folder ("QtWebEngine/"
// under it) and reads and writes its settings there until the profile's storage path is
// set. While the profile is made, that folder is the data root: the application name
// (the open project's name) and the organisation name would otherwise put it beside the
// data root, in a folder of whatever name the project has.
class ApplicationFolderInDataRoot
{
public:
    explicit ApplicationFolderInDataRoot(const QString &dataRoot)
        : m_organisation(QCoreApplication::organizationName()), m_application(QCoreApplication::applicationName())
    {
        const QDir generic(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        QCoreApplication::setOrganizationName(QString());
        QCoreApplication::setApplicationName(generic.relativeFilePath(QDir::cleanPath(dataRoot)));
    }
    ~ApplicationFolderInDataRoot()
    {
        QCoreApplication::setOrganizationName(m_organisation);
        QCoreApplication::setApplicationName(m_application);
    }
    ApplicationFolderInDataRoot(const ApplicationFolderInDataRoot &) = delete;
    ApplicationFolderInDataRoot &operator=(const ApplicationFolderInDataRoot &) = delete;

private:
    QString m_organisation;
    QString m_application;
};

// Qt deletes a plug-in's root object when it cleans up its libraries at exit, after the
// application has gone, but not the profile: Qt WebEngine ends its profiles itself. Held
// here, in the library that stays loaded, it is still reachable then.
QWebEngineProfile *theProfile = nullptr;

} // namespace

bool QtBrowserEngine::start(const QString &dataRoot, Log log)
{
    if (m_profile) return true;
    m_log = std::move(log);
    prepareWebEngine();
    const QString userPath = dataRoot + QStringLiteral("WebView2Data/");
    const bool made = QDir().mkpath(userPath);
    {
        const ApplicationFolderInDataRoot folder(dataRoot);
        theProfile = new QWebEngineProfile(QStringLiteral("WebView2Data"));
        m_profile = theProfile;
        m_profile->setPersistentStoragePath(userPath);
        m_profile->setCachePath(userPath + QStringLiteral("Cache"));
    }
    m_guard = new WebRequestGuard(m_log, m_profile);
    m_profile->setUrlRequestInterceptor(m_guard);
    QWebEngineSettings *settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    m_log(QStringLiteral("profile ready. userPathOk=%1, storage=%2, userAgent=%3")
              .arg(made ? 1 : 0)
              .arg(m_profile->persistentStoragePath(), m_profile->httpUserAgent()));
    return true;
}

std::unique_ptr<BrowserPage> QtBrowserEngine::createPage(QWidget *parent, BrowserPage::Events events)
{
    if (!m_profile) return nullptr;
    return std::make_unique<QtBrowserPage>(m_profile, m_log, parent, std::move(events));
}

QString QtBrowserEngine::storagePath() const
{
    return m_profile ? m_profile->persistentStoragePath() : QString();
}

int QtBrowserEngine::blockedRequestCount() const
{
    return m_guard ? m_guard->blockedCount() : 0;
}
