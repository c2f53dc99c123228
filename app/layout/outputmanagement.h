#pragma once

#include <QWidget>

class D3DOutputWidget;
class QPushButton;

// The panel of the main window's "Output" dock: what the outputs show, live, with play,
// pause and stop for the open project's real-time scene.
class OutputManagement : public QWidget
{
    Q_OBJECT

public:
    explicit OutputManagement(QWidget *parent = nullptr);
    ~OutputManagement() override;

    D3DOutputWidget *outputWidget() const { return m_output; }
    void translateUi();
    void updateStyle();

    QPushButton *playButton() const { return m_play; }
    QPushButton *pauseButton() const { return m_pause; }
    QPushButton *stopButton() const { return m_stop; }

public slots:
    // Draws the open project while the panel is shown (its window exists only then).
    void startPreview();
    void on_pushButton_play_clicked();
    void on_pushButton_pause_clicked();
    void on_pushButton_stop_clicked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    D3DOutputWidget *m_output;
    QPushButton *m_pause;
    QPushButton *m_play;
    QPushButton *m_stop;
};
