#pragma once

#include <QWidget>

#include <memory>

class D3DOutputWidget;
class QPushButton;
class ZvScence;
class ZvScheme;

// The panel of the main window's "Output" dock: what the outputs show, live, with play,
// pause and stop for the open project's real-time scene.
class OutputManagement : public QWidget
{
    Q_OBJECT

public:
    explicit OutputManagement(QWidget *parent = nullptr);
    ~OutputManagement() override;

    // The project whose real-time scene the buttons play (not owned); the opener hands
    // each project that is made current.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }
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
    std::shared_ptr<ZvScence> realScene() const;

    std::weak_ptr<ZvScheme> m_scheme;
    D3DOutputWidget *m_output;
    QPushButton *m_pause;
    QPushButton *m_play;
    QPushButton *m_stop;
};
