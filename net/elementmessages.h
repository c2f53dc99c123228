#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

class ZvElement;
class ZvCollectionElement;

// The element and library messages: elements added to a library folder (with WebP
// thumbnails), elements and play lists deleted, an element renamed or resized, a play
// list edited, and the announcement of files a client offers. Every scalar value is text.
// Builders given nothing usable log a warning and return an empty object.

QJsonObject buildAddElementNotify(const QString &targetId, const std::vector<std::shared_ptr<ZvElement>> &elements);
QJsonObject buildDeleteElementMessage(const std::map<QString, QStringList> &removed);
QJsonObject buildDeleteElementNotify(const std::map<QString, QStringList> &removed);
QJsonObject buildUpdateElementMessage(const std::shared_ptr<ZvElement> &element);
QJsonObject buildPlaylistActionMessage(const std::shared_ptr<ZvCollectionElement> &playlist, int action,
                                       const QString &name);
// ids[i] names the file at paths[i]; files that do not exist are left out. "filesize" and
// "port" are JSON numbers, "md5" is empty (the program's own
// announcement transfers nothing).
QJsonObject buildSendElementFileInfoMessage(const QString &targetId, const QStringList &ids, const QStringList &paths,
                                            unsigned port);
