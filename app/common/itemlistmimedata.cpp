/*
 * Lists its formats and answers the tool ones with a boolean, leaving the rest to QMimeData.
 */
#include "app/common/itemlistmimedata.h"

#include "app/common/dragpayload.h"

ItemListMimeData::ItemListMimeData() = default;

void ItemListMimeData::setItem(const QString &format, QListWidgetItem *item)
{
    // Further calls add formats, but the last item replaces the earlier ones.
    formatList.append(format);
    listItem = item;
}

QStringList ItemListMimeData::formats() const
{
    return formatList;
}

QVariant ItemListMimeData::retrieveData(const QString &format, QVariant::Type preferredType) const
{
    if ((format == clockToolMimeType || format == captionToolMimeType) && formatList.contains(format))
        return QVariant(listItem != nullptr);
    return QMimeData::retrieveData(format, preferredType);
}
