#pragma once

#include <QDialog>

#include <list>
#include <memory>
#include <vector>

class DisplayVirtualWidget;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;
class ScreenManagementForm;
class ScreenManagementList;
class ScreenOutput;
class ZoneCommandSink;
class ZvAreaBase;
class ZvScheme;
class ZvScreenStencil;
class D3DRealOutputWidget;
class D3DVirtualWidget;
class displayMarkWidget;

// "Output Management": the displays of the PC and the screens cut out of them, in two
// lists, on the mapping canvas and on the screen layout canvas, with the property panel
// of the selected one. Every edit goes to the project's temporary lists, which each
// opening refills from the project; Apply and OK commit copies of them and send
// "screenchange", while closing in any other way commits nothing. Application-modal,
// GUI thread only; destroyed each time it closes (Destruct asks the opener to delete it).
class ScreenManagement : public QDialog
{
    Q_OBJECT

public:
    // Edits that project's displays and screens (not owned: it goes with the project).
    explicit ScreenManagement(const std::shared_ptr<ZvScheme> &scheme, QWidget *parent = nullptr);
    ~ScreenManagement() override;

    // Shows the dialog as the tool bar opens it: shown, sized, its tool buttons wired once,
    // its texts, the lists refilled from the project, the panel column fixed and styled.
    // The opener places it and starts the canvases once control is back in the event loop.
    void openFromProject();
    // The opening steps, in the opener's order.
    void initToolButtons();
    void translateUi();
    void loadOutputList();
    void startCanvases();
    void fixPanelWidth();
    void updateStyle();

    // Zone signal codes 4 to 7 from the model.
    void updateFromModel(int code);
    void removeOutputRow(const std::shared_ptr<ZvAreaBase> &area);
    void removeScreenRow(const std::shared_ptr<ZvAreaBase> &area);
    void addOutput(int x, int y, int width, int height, const QString &name, const QString &deviceId);
    void addScreenRow(const std::shared_ptr<ZvScreenStencil> &screen);
    void addScreenRows(const std::list<std::shared_ptr<ZvScreenStencil>> &screens);

    void showDisplayMarks();
    void clearDisplayMarks();
    void sendScreenChange();
    // Where "screenchange" goes: the program's command client unless replaced (tests).
    void setCommandSink(ZoneCommandSink &sink) { m_sink = &sink; }

    ScreenManagementForm &form() const { return *ui; }
    D3DVirtualWidget *virtualCanvas = nullptr;
    D3DRealOutputWidget *realCanvas = nullptr;
    DisplayVirtualWidget *outputPanel = nullptr;
    ScreenOutput *screenPanel = nullptr;
    int panelKind = 2;
    const std::vector<displayMarkWidget *> &marks() const { return markWindows; }
    // The row widget of an item of either list (null for an item without one).
    ScreenManagementList *rowOf(QListWidgetItem *item) const;

signals:
    void Destruct();

public slots:
    void on_pushButton_output_add_clicked();
    void on_pushButton_sceen_add_clicked();
    void on_pushButton_8_clicked();
    void on_pushButton_6_clicked();
    void on_pushButton_7_clicked();
    void on_pushButton_mark_clicked();
    void on_listWidget_output_itemClicked(QListWidgetItem *item);
    void on_listWidget_screen_itemClicked(QListWidgetItem *item);
    void on_pushButton_virtual_screenLinkage_clicked();
    void on_pushButton_real_previewDisplay_clicked();
    void on_pushButton_real_screenNameDisplay_clicked();
    void updateVirtualScrollBars();
    void updateRealScrollBars();
    void onVirtualWheelVertical(int step);
    void onVirtualWheelHorizontal(int step);
    void onRealWheelVertical(int step);
    void onRealWheelHorizontal(int step);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void connectButtons();
    void switchPanel(int kind);
    void selectCurrentOutputRow();
    void selectCurrentScreenRow();
    void selectRowOf(QListWidget *list, const std::shared_ptr<ZvAreaBase> &area);
    void appendRow(QListWidget *list, int kind, const std::shared_ptr<ZvAreaBase> &area, const QString &text);
    bool takeRowOf(QListWidget *list, const std::shared_ptr<ZvAreaBase> &area);
    void updateCurrentScreenRowText(const QString &name, uint32_t width, uint32_t height);
    void syncBoth(bool virtualFromOther, bool realFromOther);
    void refreshToggleIcons();

    ScreenManagementForm *ui;
    QVBoxLayout *panelLayout = nullptr;
    int marksHidden = 1;
    std::vector<displayMarkWidget *> markWindows;
    bool toolButtonsReady = false;
    // The close lines go to the debug log once per close: a dialog closed by the user
    // has written them before the main window destroys it.
    bool closeLogged = false;
    ZoneCommandSink *m_sink;
    std::weak_ptr<ZvScheme> m_scheme;
};
