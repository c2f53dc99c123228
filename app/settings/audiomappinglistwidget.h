#pragma once

#include "app/settings/audiomappingdata.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

class AudioMappingRowWidget;
class QHBoxLayout;
class QListWidget;
class QVBoxLayout;
class SettingsStore;

// The sound maps of the settings dialog's working copy as editable rows: row i is sound
// map i, and every edit of a row writes all its values into the copy at once. The first
// row is the default map: it can be edited, never deleted. GUI thread.
class AudioMappingListWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AudioMappingListWidget(QWidget *parent = nullptr);

    void setSoundCardList(const QStringList &names);
    void setChannelList(const QStringList &choices);
    // Sound card name -> endpoint id; a name without an entry stores an empty id.
    void setCardIds(const QMap<QString, QString> &ids) { cardIds = ids; }
    // The dialog's working copy (not owned).
    void setSettings(SettingsStore *store) { settings = store; }

    int rowCount() const;
    AudioMappingRowWidget *row(int index) const;
    QListWidget *list() const { return listWidget; }

public slots:
    void addMapping(const AudioMappingData &data);
    void addMapping();
    void onRowDeleteClicked();
    void onRowDataChanged();

signals:
    void mappingAdded(const AudioMappingData &data);

private:
    void initHeader();
    int indexOfRow(QObject *row) const;

    QVBoxLayout *mainLayout = nullptr;
    QHBoxLayout *headerLayout = nullptr;
    QWidget *header = nullptr;
    QListWidget *listWidget = nullptr;
    QStringList soundCards;
    QStringList channels;
    int nextMappingNumber = 1;
    QMap<QString, QString> cardIds;
    SettingsStore *settings = nullptr;
};
