#pragma once

#include <QMainWindow>

class QAction;
class QActionGroup;
class QComboBox;
class QStackedWidget;
class ZvMenu;

namespace ads {
class CDockManager;
}

// The base of the main window: the docking area (with the start page in its place until
// a project is open), the application style and theme, the "Auto Save" switch that
// decides whether the appearance is kept in config/ZvShow.ini, and the tool-bar and
// panel layout files. GUI thread only.
class DemoDockWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum StyleType { StyleDefault = 0, StyleFusion = 1, StyleBlue = 2, StyleDark = 3, StyleLight = 4 };

    explicit DemoDockWindow(QWidget *parent = nullptr);
    ~DemoDockWindow() override;

    ads::CDockManager *dockPanelManager() const { return m_dockManager; }

    // The widget shown in place of the docking area (the start page), or the docking area.
    void setStartPage(QWidget *page);
    void showStartPage(bool on);
    bool isStartPageShown() const;

    void addAutoSaveEntry(ZvMenu *menu);
    void addStyleMenu(ZvMenu *menu);

    void restoreAppearance();
    void saveAppearance();

    int styleType() const { return m_styleType; }
    void setStyleType(int type);
    bool autoSaveEnabled() const;

    // A suffix after the first dot that contains "xml" (any case) means XML text, else
    // the compact binary form.
    static bool isXmlLayoutFile(const QString &path);
    bool saveToolBarLayout(const QString &path) const;
    bool loadToolBarLayout(const QString &path);
    bool savePanelLayout(const QString &path) const;
    bool loadPanelLayout(const QString &path);

    QAction *autoSaveAction() const { return m_autoSaveAction; }
    QAction *darkAction() const { return m_darkAction; }
    QAction *lightAction() const { return m_lightAction; }

public slots:
    void ChangeAutoSaveStatus(bool checked);
    void styleChanged(QAction *action);
    void styleIndexChanged(int index);
    void saveToolBarToXML();
    void loadToolBarFromXML();
    void savePanelToXML();
    void loadPanelFromXML();
    void about();

protected:
    // The main window restyles itself and its panels for the new theme.
    virtual void updateStyle() {}
    QStackedWidget *centre() const { return m_centre; }

private:
    void createActions();
    void applyThemePalette(bool dark);
    QString layoutFileName(bool save, const char *title, const QString &proposed);

    int m_styleType = StyleDefault;
    QString m_defaultStyleName;
    QComboBox *m_styleChooser = nullptr;
    QStackedWidget *m_centre = nullptr;
    QWidget *m_startPage = nullptr;
    ads::CDockManager *m_dockManager = nullptr;

    QAction *m_saveToolBarAction = nullptr;
    QAction *m_loadToolBarAction = nullptr;
    QAction *m_savePanelAction = nullptr;
    QAction *m_loadPanelAction = nullptr;
    QAction *m_autoSaveAction = nullptr;
    QAction *m_aboutAction = nullptr;
    QAction *m_defaultAction = nullptr;
    QAction *m_fusionAction = nullptr;
    QAction *m_blueAction = nullptr;
    QAction *m_lightAction = nullptr;
    QAction *m_darkAction = nullptr;
    QActionGroup *m_styleGroup = nullptr;
};

// True once a theme has been applied, so that later switches show the waiting message.
extern bool themeSwitchSeen;
