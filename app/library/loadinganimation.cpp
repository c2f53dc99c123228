/*
 * Plays one moving picture in many labels at once. Labels join through show(), which wakes a
 * paused movie, and leave through release(), which pauses it once nobody is left. Each new frame
 * arrives in showFrame(), which hands it to the joined labels that are on screen. The set holds
 * plain pointers, so a label must be released before it is destroyed.
 */
#include "app/library/loadinganimation.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QMovie>
#include <QPointer>

namespace {

// Whether any of the label can be seen: its row first (a cheap test that rules out the
// thousands of rows scrolled away), then the label's visible region.
bool canBeSeen(const QLabel *label)
{
    const QWidget *row = label->parentWidget();
    // Both rectangles are in the coordinates of the row's parent, so they compare directly.
    if (row && row->parentWidget() && !row->isWindow() && !row->geometry().intersects(row->parentWidget()->rect()))
        return false;
    return label->isVisible() && !label->visibleRegion().isEmpty();
}

} // namespace

LoadingAnimation::LoadingAnimation(const QString &path, const QSize &size, QObject *parent)
    : QObject(parent), m_movie(new QMovie(path, QByteArray(), this))
{
    m_movie->setScaledSize(size);
    connect(m_movie, &QMovie::frameChanged, this, &LoadingAnimation::showFrame);
    m_movie->start();
}

LoadingAnimation *LoadingAnimation::shared(const QString &path, const QSize &size)
{
    static QHash<QString, QPointer<LoadingAnimation>> animations;
    const QString key = path + QLatin1Char('@') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height());
    // A reference into the hash, so the assignment below stores the new animation under its key,
    // such as "path@32x32".
    QPointer<LoadingAnimation> &animation = animations[key];
    if (!animation) animation = new LoadingAnimation(path, size, QCoreApplication::instance());
    return animation;
}

void LoadingAnimation::show(QLabel *label)
{
    if (!label) return;
    m_labels.insert(label);
    if (m_movie->state() == QMovie::Paused) m_movie->setPaused(false);
    label->setPixmap(m_movie->currentPixmap());
}

void LoadingAnimation::release(QLabel *label)
{
    m_labels.remove(label);
    // No frames while no row waits.
    if (m_labels.isEmpty() && m_movie->state() == QMovie::Running) m_movie->setPaused(true);
}

void LoadingAnimation::showFrame()
{
    if (m_labels.isEmpty()) return;
    const QPixmap frame = m_movie->currentPixmap();
    for (QLabel *label : qAsConst(m_labels))
        if (canBeSeen(label)) label->setPixmap(frame);
}
