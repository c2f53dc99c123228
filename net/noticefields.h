#pragma once

#include "zvrender/foundation/zvrectangle.h"

#include <QJsonValue>
#include <QString>

#include <memory>

class ZvElement;

// The keys and readers that the client's notice handlers share.
namespace noticefields {

inline const QString kType = QStringLiteral("type");
inline const QString kId = QStringLiteral("id");
inline const QString kAction = QStringLiteral("action");
inline const QString kValue = QStringLiteral("value");

// The eight corner numbers of "rect"; false when fewer than eight are numbers a
// rectangle can hold.
bool readCorners(const QJsonValue &value, ZVRectangle &corners);
// Word, Excel, PowerPoint and PDF elements turn pages.
bool isPagedType(int type);
// The library's element or play list of that guid; null when there is none.
std::shared_ptr<ZvElement> libraryElement(const QString &guid);

} // namespace noticefields
