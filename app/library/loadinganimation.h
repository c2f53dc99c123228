#pragma once

#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>

class QLabel;
class QMovie;

// The loading animation of the rows that wait for their thumbnail: one movie per picture
// and size, whose frames go only to the waiting labels that can be seen. A movie connected
// to every waiting label repainted thousands of labels per frame, and each label that let
// go of it searched the movie's thousands of connections.
class LoadingAnimation : public QObject
{
    Q_OBJECT

public:
    // The animation of a picture at a size, made on first use and kept for the program's life.
    static LoadingAnimation *shared(const QString &path, const QSize &size);

    QMovie *movie() const { return m_movie; }
    // The label shows the animation (at once, and each new frame while it can be seen).
    void show(QLabel *label);
    // The label shows it no longer; its picture is left to the caller.
    void release(QLabel *label);
    int labelCount() const { return m_labels.size(); }

private:
    LoadingAnimation(const QString &path, const QSize &size, QObject *parent);
    void showFrame();

    QMovie *m_movie = nullptr;
    QSet<QLabel *> m_labels;
};
