#pragma once

#include <QJsonObject>
#include <QString>

#include <string>

// Messages about who may drive the show: login, logout notice, taking control, and the
// forwarded result of a notice. Credentials leave only as digests.

std::wstring buildLoginMessage(const std::wstring &user, const std::wstring &password);
QJsonObject buildLoginResultMessage(int result);
QJsonObject buildLoginOutMessage(int result);
QJsonObject buildLoginOutRelay(const QJsonObject &params);
std::wstring buildApplyControlMessage(const std::wstring &user, const std::wstring &password);
QJsonObject buildApplyControlFailMessage();
std::wstring buildControllerChangeMessage(const std::wstring &clientId);
QJsonObject buildVelamorResultMessage(const QString &sourceClientId, int result);
