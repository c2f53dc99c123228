#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

class ProgressbarList;
class ZoneCommandSink;
class ZvCanvas;
class ZvElement;
class ZvScheme;
class ZvZone;

// The painted bar of one progress row: name, thumbnail, position text, the progress
// track and its handle. It polls its element every 16 ms and seeks when the bottom
// band (or anywhere on the main row) is released.
class ProgressbarPainter : public QWidget
{
    Q_OBJECT

public:
    ProgressbarPainter(ProgressbarList *owner, QWidget *parent = nullptr);
    ~ProgressbarPainter() override;
    // The project whose canvases the row looks at (not owned).
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }

    void setZone(const std::shared_ptr<ZvZone> &zone) { m_zone = zone; }
    void setElement(const std::shared_ptr<ZvElement> &element) { m_element = element; }
    std::shared_ptr<ZvZone> zone() const { return m_zone; }
    std::shared_ptr<ZvElement> element() const { return m_element; }
    void setDuration(int ms) { m_duration = ms; }
    void setPosition(int ms) { m_position = ms; }
    void setItemIndex(int index) { m_itemIndex = index; }
    int duration() const { return m_duration; }
    int position() const { return m_position; }
    double barEnd() const { return m_barEnd; }
    void setBarEnd(double x) { m_barEnd = x; }
    void setCommandSink(ZoneCommandSink *sink) { m_sink = sink; }
    void loadThumbnail(const std::shared_ptr<ZvElement> &element);
    static QString formatTime(int ms);
    void setRowToolTip(const QString &name, const QString &durationText, const QString &loopText);
    void stopRefresh();
    bool isRefreshing() const { return m_timer.isActive(); }
    void sendSeek(int position, int index);
    // The fill colour for a share of the width.
    static QColor fillColour(double share);

    QString name;
    QString numberText;
    QString loopText;
    bool seekable = false;
    bool highlighted = false;
    bool header = false;
    bool subRow = false;
    bool mainRow = false;
    bool playing = false;
    int canvasIndex = 0;

signals:
    void playStatusChanged(bool isPlaying);
    void numberChanged(QString number);

public slots:
    void updatePainterProgressBars();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::weak_ptr<ZvScheme> m_scheme;

    bool inSeekBand(int y) const;
    int positionAt(int x) const;

    QString m_thumbnailPath;
    double m_barEnd = 0.0;
    int m_duration = 0;
    int m_position = 0;
    QTimer m_timer;
    QPixmap m_thumbnail;
    std::shared_ptr<ZvZone> m_zone;
    std::shared_ptr<ZvElement> m_element;
    std::shared_ptr<ZvCanvas> m_canvas;
    int m_itemIndex = 0;
    ProgressbarList *m_owner;
    ZoneCommandSink *m_sink;
};
