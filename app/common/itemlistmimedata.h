#pragma once

#include <QMimeData>
#include <QStringList>

class QListWidgetItem;

// The payload of a tool tile dragged from the tool list: it offers exactly the formats
// added to it. The tool formats answer with whether a tile was given.
class ItemListMimeData : public QMimeData
{
    Q_OBJECT

public:
    ItemListMimeData();

    void setItem(const QString &format, QListWidgetItem *item);
    QListWidgetItem *item() const { return listItem; }

    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &format, QVariant::Type preferredType) const override;

private:
    QStringList formatList;
    QListWidgetItem *listItem = nullptr; // not owned
};
