/*
 * Turns the fields of a client's notice into checked values: corner texts into a rectangle, a type
 * number into a yes or no, a guid into a library element.
 */
#include "noticefields.h"

#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvarearect.h"

#include <QJsonArray>

#include <cmath>

namespace noticefields {

bool readCorners(const QJsonValue &value, ZVRectangle &corners)
{
    const QJsonArray list = value.toArray();
    if (list.size() < 8) return false;
    // Each item must be a text: a JSON number reads as an empty string here and fails. Even places
    // hold x and odd ones y, so item 5 becomes corners[2].y. On false, corners read before the bad
    // item are already changed.
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        const double d = list.at(i).toString().toDouble(&ok);
        if (!ok || !std::isfinite(d) || std::fabs(d) > ZvAreaRect::kPointLimit) return false;
        (i % 2 ? corners[i / 2].y : corners[i / 2].x) = d;
    }
    return true;
}

bool isPagedType(int type)
{
    return type == ZV_ELEMENT_WORD || type == ZV_ELEMENT_EXCEL || type == ZV_ELEMENT_PPT || type == ZV_ELEMENT_PDF;
}

std::shared_ptr<ZvElement> libraryElement(const QString &guid)
{
    ZvElementManager &library = ZvElementManager::GetInstance();
    return library.findElementByGuid(library.m_Collections, guid.toStdWString());
}

} // namespace noticefields
