/*
 * Builds the notices about the open project, its outputs, screens and volume, and two fixed port
 * answers, each as a method name with its params. Numbers and flags are turned into text on the
 * way. The project notice does the heavy work, writing out the scheme and encoding its pictures on
 * every call; the others only format what they are given. Nothing is kept between calls.
 */
#include "projectmessages.h"

#include "wirevalues.h"
#include "webpthumbnail.h"
#include "zvcommandenvelope.h"
#include "zvcommandpanels.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QJsonArray>

QJsonObject buildProjectDataMessage()
{
    // Holding the shared pointer keeps the scheme alive while it is written out, even if another
    // project is opened meanwhile.
    const std::shared_ptr<ZvScheme> scheme = getCurScheme();
    // Here params is a string and not an object, so the message is put together by hand.
    if (!scheme) return QJsonObject{{QStringLiteral("method"), QStringLiteral("projectData")}, {QStringLiteral("params"), QString()}};
    ZvScheme::PeerFiles pictures;
    // Fills pictures while it produces the text, so it has to run before the loop below.
    const QString project = QString::fromStdWString(scheme->toPtreeForPeer(pictures));
    QJsonObject params{{QStringLiteral("project"), project},
                       {QStringLiteral("output"), ZvCommandPanels::instance().isOutputOpen() ? "1" : "0"}};
    QJsonArray thumbnails;
    for (const auto &entry : pictures) {
        // The first text of an entry is the file to read here, the second the name the peer is
        // told.
        const WebpThumbnail picture = WebpThumbnail::fromFile(QString::fromStdWString(entry.first));
        thumbnails.append(QJsonObject{{QStringLiteral("name"), QString::fromStdWString(entry.second)},
                                      {QStringLiteral("image"), picture.base64},
                                      {QStringLiteral("width"), QString::number(picture.width)},
                                      {QStringLiteral("height"), QString::number(picture.height)}});
    }
    // The field changes its type: without pictures it is a string and not an empty array, so a
    // reader must test it before walking it.
    if (thumbnails.isEmpty())
        params.insert(QStringLiteral("thumbnails"), QString());
    else
        params.insert(QStringLiteral("thumbnails"), thumbnails);
    return makeNotice(QStringLiteral("projectData"), params);
}

QJsonObject buildOutputActionMessage(int action)
{
    return makeNotice(QStringLiteral("outputaction"), QJsonObject{{QStringLiteral("action"), QString::number(action)}});
}

QJsonObject buildScreenChangeMessage(const std::list<std::shared_ptr<ZvScreenStencil>> &screens)
{
    QJsonArray list;
    for (const std::shared_ptr<ZvScreenStencil> &screen : screens) {
        // A null entry is left out, so the list sent may be shorter than the one given.
        if (!screen) continue;
        // One snapshot serves angle, size and corners, so that they belong together even if the
        // screen is changed meanwhile.
        const ZvAreaRect rect = screen->outputRectSnapshot();
        list.append(QJsonObject{{QStringLiteral("id"), QString::fromStdWString(screen->getGuid())},
                                {QStringLiteral("name"), QString::fromStdWString(screen->getName())},
                                {QStringLiteral("angle"), QString::number(rect.angle)},
                                {QStringLiteral("width"), QString::number(rect.width)},
                                {QStringLiteral("height"), QString::number(rect.height)},
                                {QStringLiteral("rect"), wireCorners(rect.corners, false)}});
    }
    return makeNotice(QStringLiteral("screenchange"), QJsonObject{{QStringLiteral("screens"), list}});
}

// The volume is not clamped here: 35 with mute set gives "35" and "1".
QJsonObject buildSetVolumeMessage(int volume, bool mute)
{
    return makeNotice(QStringLiteral("setvolume"), QJsonObject{{QStringLiteral("volume"), QString::number(volume)},
                                                               {QStringLiteral("mute"), mute ? "1" : "0"}});
}

// The text repeats ProgressServer::kPort, so the two must be changed together.
QJsonObject buildUpdateProgressNotify()
{
    return makeNotice(QStringLiteral("updateprogressnotify"), QJsonObject{{QStringLiteral("port"), QStringLiteral("34567")}});
}

// This port is a literal too; the answer is the same whether or not a server is listening.
QJsonObject buildApplicationForPictureNotify()
{
    return makeNotice(QStringLiteral("applicationforpicturenotify"),
                      QJsonObject{{QStringLiteral("port"), QStringLiteral("12345")}});
}
