/*
 * Declares a widget that keeps its drag state between mouse events and reports button use outward:
 * the three public slots only emit the matching signal, so what closing, minimizing or maximizing
 * does is up to whoever connects to them.
 */
#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;

// The top of the sender's frameless window: icon, name, version and close button; it
// drags the window.
class TitleBar : public QWidget
{
    Q_OBJECT

public:
    // The window is an argument apart from the parent, so the bar can sit inside some other widget
    // than that window.
    explicit TitleBar(QWidget *window, QWidget *parent = nullptr);
    void setVersionText(const QString &text);
    QString versionText() const;

signals:
    void closeClicked();
    void minimizeClicked();
    void maximizeClicked();

public slots:
    void onCloseClicked() { emit closeClicked(); }
    void onMinimizeClicked() { emit minimizeClicked(); }
    void onMaximizeClicked() { emit maximizeClicked(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_window = nullptr;
    bool m_dragging = false;
    QPoint m_offset;
    QPushButton *m_iconButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_minimizeButton = nullptr;
    QPushButton *m_maximizeButton = nullptr;
};
