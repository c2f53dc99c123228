#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class LoadingAnimation;
class QLabel;
class QMovie;
class QVBoxLayout;
class ZvElement;

// The widget of one library row: a picture (or the loading animation while a thumbnail
// is being made) beside up to three lines of text, and the row's element. Library trees
// reach a row's element only through this widget.
class MaterialList : public QWidget
{
    Q_OBJECT

public:
    explicit MaterialList(QWidget *parent = nullptr);
    ~MaterialList() override;

    // A still icon shows the name alone at 32 x 32; otherwise the file plays as an
    // animation beside the three lines.
    void setContent(const QString &iconPath, const QString &name, const QString &resolution, const QString &duration,
                    bool stillIcon);
    // The picture of a thumbnail file (decoded already by a thumbnail worker when it can).
    void setThumbnail(const QString &path);
    void setTexts(const QString &name, const QString &resolution, const QString &duration);
    void setName(const QString &name);
    void setResolutionText(const QString &text);
    void setDurationText(const QString &text);
    // The label exactly as given; the stored texts stay.
    void setNameText(const QString &text);
    void showName();
    void hideName();
    void setIconSize(const QSize &size);
    void resetIconSize();
    void setElement(const std::shared_ptr<ZvElement> &element);
    std::shared_ptr<ZvElement> getElement() const { return m_element; }
    void copyFrom(const MaterialList &other, bool showText);
    int indexOfName(const QString &text) const { return m_name.indexOf(text, 0, Qt::CaseSensitive); }

    QString name() const { return m_name; }
    QString resolutionText() const { return m_resolution; }
    QString durationText() const { return m_duration; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }
    // The animation while a thumbnail is awaited; null once a picture is shown.
    QMovie *movie() const { return m_movie; }
    const QPixmap &picture() const { return m_picture; }

private:
    // The icon label's space above the loading animation; none above a picture.
    static constexpr int kLoadingTopMargin = 4;

    void clearIcon();
    void setIconTopMargin(int top);
    void showThreeLines();
    void showPicture(int width, int height, Qt::TransformationMode mode = Qt::FastTransformation);

    QHBoxLayout *m_layout = nullptr;
    QLabel *m_iconLabel = nullptr;
    QVBoxLayout *m_textLayout = nullptr;
    QLabel *m_nameLabel = nullptr;
    QMovie *m_movie = nullptr;
    LoadingAnimation *m_loading = nullptr;

    std::shared_ptr<ZvElement> m_element;
    QPixmap m_picture;
    QString m_name;
    QString m_resolution;
    QString m_duration;
    int m_iconLabelWidth = 85;
    int m_iconLabelHeight = 55;
    int m_pictureWidth = 65;
    int m_pictureHeight = 55;
};
