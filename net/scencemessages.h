#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <list>
#include <string>

// The scene (program) commands: a program put on a canvas, played, paused or stopped;
// created, refreshed, renamed, moved, deleted, or given a new picture. A program is named
// by its guid ("id"), a group by its name. Every scalar value is text.

QJsonObject buildScenceActionMessage(const std::wstring &programGuid, int type, int action);
// The params with "zones": one object per zone of the program (empty without it).
QJsonObject buildScenceActionNotify(const QJsonObject &params);
QJsonObject buildAddScenceMessage(const std::wstring &programGuid, const std::wstring &groupName,
                                  const std::wstring &programName);
QJsonObject buildAddScenceNotify(QJsonObject params, const QString &senderId);
QJsonObject buildRemoveScenceMessage(const std::list<std::wstring> &programGuids, const std::wstring &groupName);
QJsonObject buildUpdateScenceMessage(const std::wstring &programGuid);
QJsonObject buildUpdateScenceNotify(QJsonObject params, const QString &senderId);
// The program tile's picture as WebP; "" and 0 x 0 without one.
QJsonObject buildScenceChangeMessage(const std::wstring &programGuid, const QString &programName);
QJsonObject buildScenceBaseChangeMessage(const QString &newName, const std::wstring &programGuid);
QJsonObject buildMoveScenceMessage(const std::wstring &groupName, const std::wstring &targetGuid,
                                   const std::list<std::wstring> &programGuids);

// The zones of the open project's program with that guid, in draw order.
QJsonArray programZonesJson(const QString &programGuid);
