#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QLabel;
class QPushButton;

// The title row of the program's frameless dialogs: the title, an optional help button,
// a maximise button when asked for, and the close button; dragging it moves the window.
class ZvCustomTitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit ZvCustomTitleBar(QWidget *parent = nullptr);
    ~ZvCustomTitleBar() override;

    // The title row of a frameless window: a bar with that title moving the window,
    // added to the row, which loses its margins.
    static ZvCustomTitleBar *addTo(QBoxLayout *row, QWidget *window, const QString &title);

    void setTitle(const QString &title);
    QString title() const;
    void setTargetWindow(QWidget *window);
    void setHelpText(const QString &text);
    void setMaximizeButtonVisible(bool visible);
    void applyTheme();

    QPushButton *helpButton() const { return m_helpButton; }
    QPushButton *maximizeButton() const { return m_maximizeButton; }
    QPushButton *closeButton() const { return m_closeButton; }

public slots:
    void onCloseButtonClicked();
    void onHelpButtonClicked();
    void onMinimizeButtonClicked();
    void onMaxmizeButtonClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPointer<QWidget> m_target;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_minimizeButton = nullptr;
    QPushButton *m_maximizeButton = nullptr;
    QString m_helpText;
    bool m_dragging = false;
    QPoint m_dragOffset;
    QPointer<QWidget> m_owner;
};

// Gives a pop-up the object name "popWindow" and the theme's border.
void applyPopWindowStyle(QWidget *widget);
