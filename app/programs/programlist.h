#pragma once

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class ScrollLabel;
class ZoneCommandSink;
class ZvScence;

// One program tile: thumbnail, number badge, name (static, scrolling while a canvas
// shows the program, or an editor while renaming), volume icon and play button. The
// tile neither plays nor pauses: its play button only asks through emitPlay.
class ProgramList : public QWidget
{
    Q_OBJECT

public:
    explicit ProgramList(QWidget *parent = nullptr);

    void setProgram(const std::shared_ptr<ZvScence> &program) { m_program = program; }
    std::shared_ptr<ZvScence> program() const { return m_program; }
    void setCommandSink(ZoneCommandSink *sink) { m_sink = sink; }

    void setThumbnail(const QPixmap &picture);
    void reloadThumbnail();
    QImage thumbnailImage() const;
    const QPixmap &thumbnail() const { return m_thumbnail; }
    void updateVolumeIcon();
    void initPlayButton();
    void setNumberText(const QString &text);
    QString numberText() const { return m_numberText; }
    void showNumber(bool on);
    void updateNumberStyle();
    void showNameLabel();
    void showScrollingName();
    void startRename();
    void setScenceName(const QString &name);
    void applyPlayState();
    void retranslate();

    QLabel *numberBadge() const { return m_number; }
    QLabel *nameLabel() const { return m_name; }
    QLineEdit *nameEditor() const { return m_editor; }
    ScrollLabel *scrollingName() const { return m_scrolling; }
    QPushButton *volumeButton() const { return m_volume; }
    QPushButton *playButton() const { return m_play; }

    int playState = 0;  // 0 on no canvas, 1 real-time, 2 pre-compilation
    int dropMarker = 0; // 0 none, 1 before this tile, 2 after it
    bool selected = false;

signals:
    void emitPlay(ProgramList *tile);

public slots:
    void finishEditScenceName();
    void pbtnPlayPauseClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<ZvScence> m_program;
    ZoneCommandSink *m_sink;
    QString m_numberText;
    QPixmap m_thumbnail;
    int m_radius = 4;
    QPainterPath m_outline;
    QRect m_inner;
    QPushButton *m_volume;
    QPushButton *m_play;
    QLabel *m_number;
    QLabel *m_name;
    QLineEdit *m_editor;
    ScrollLabel *m_scrolling;
};
