#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;

// One sound map in the audio mapping list: its name, sound card, channel count and the
// Delete button.
class AudioMappingRowWidget : public QWidget
{
    Q_OBJECT

public:
    explicit AudioMappingRowWidget(QWidget *parent = nullptr);

    QString mappingName() const;
    QString soundCard() const;
    QString channelCount() const;
    void setMappingName(const QString &text);
    // Select the item of exactly that text; without one the box keeps its selection.
    void setSoundCard(const QString &text);
    void setChannelCount(const QString &text);
    // New items; the current text stays selected when it is among them.
    void setSoundCardList(const QStringList &names);
    void setChannelList(const QStringList &choices);
    void setDeleteEnabled(bool enabled);

    QLineEdit *nameField() const { return nameEdit; }
    QComboBox *soundCardBox() const { return cardBox; }
    QComboBox *channelBox() const { return channelsBox; }
    QPushButton *deleteButton() const { return removeButton; }

signals:
    void deleteClicked();
    void dataChanged();

public slots:
    void onMappingNameChanged();
    void onSoundCardChanged();
    void onChannelCountChanged();

private:
    void initUi();
    void initConnections();
    void applyTheme();

    QLineEdit *nameEdit = nullptr;
    QComboBox *cardBox = nullptr;
    QComboBox *channelsBox = nullptr;
    QPushButton *removeButton = nullptr;
    QHBoxLayout *rowLayout = nullptr;
};
