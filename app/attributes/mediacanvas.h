#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QAction;
class QHBoxLayout;
class QLabel;
class QToolButton;
class ZvMenu;
class ZvScence;
class ZvScheme;
class ZvZone;

// One zone of a program in the program panel: thumbnail, name, main-file mark, and the
// buttons that hide, mute or delete the zone, choose its play-end rule and its start
// mode. Everything goes to the program's and the zone's own operations; nothing is sent.
//
// The play-end actions and the program submenu are made once and updated in place: a
// row lives through every refresh that keeps the zone list.
class mediaCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit mediaCanvas(QWidget *parent = nullptr);

    void applyBorderlessStyle();
    void setZone(const std::shared_ptr<ZvZone> &zone, int thumbnailHeight);
    void setScence(const std::shared_ptr<ZvScence> &program);
    // The project whose programs the end rule offers (not owned).
    void setScheme(const std::shared_ptr<ZvScheme> &scheme) { m_scheme = scheme; }
    void buildEndModeMenu();
    void refreshControls();
    void setMainFileMark(bool lit);

    std::shared_ptr<ZvZone> zone;
    std::shared_ptr<ZvScence> scence;
    ZvMenu *endModeMenu = nullptr;
    ZvMenu *programMenu = nullptr;
    bool mainFileMarked = false;
    int rowWidth = 0;

    QLabel *label_mainFile = nullptr;
    QLabel *FileIconLabel = nullptr;
    QLabel *FileNameLabel = nullptr;
    QToolButton *toolButton_Hide = nullptr;
    QToolButton *toolButton_Volume = nullptr;
    QToolButton *toolButton_Delete = nullptr;
    QToolButton *toolButton = nullptr;
    QToolButton *toolButton_mode = nullptr;

    // The play-end rule a menu entry's data stands for (-1: none).
    static int modeEndForEntry(int data);

public slots:
    void on_toolButtonMenu_triggered(QAction *action);
    void specifiedProgramMenu_triggered(QAction *action);
    void on_toolButton_Hide_clicked();
    void on_toolButton_Volume_clicked();
    void on_toolButton_Delete_clicked();
    void on_toolButton_mode_clicked();
    void on_mediaCanvas_customContextMenuRequested(const QPoint &pos);
    void onContextActionTriggered();

    // The context menu as it would open now (for the menu itself and tests); the caller
    // owns it.
    ZvMenu *buildContextMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::weak_ptr<ZvScheme> m_scheme;

    void fillEndModeMenu();
    void fillProgramEntries(ZvMenu *menu);
    void chooseProgram(const QString &guid);

    // The five play-end rules as the button shows them, by modeEnd 0 to 4.
    std::array<QAction *, 5> m_buttonActions{};
    // The menu's entries with data 1 to 5.
    std::array<QAction *, 5> m_menuActions{};
};
