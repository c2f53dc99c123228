#pragma once

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

class FBaseListWidget;
class GroupButton;
class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class ProgramList;
class ZoneCommandSink;
class ZvMenu;
class ZvScence;
class ZvScheme;

// The "Program management" dock panel: the program groups of the open project as a
// row of group buttons (the first group on every page, six more per page) and the
// programs of the shown group as tiles. Edits change the project first, then the rows;
// program edits are mirrored as commands, group edits are local. GUI thread only.
class programManagementWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kGroupsPerPage = 6;

    explicit programManagementWidget(QWidget *parent = nullptr);
    ~programManagementWidget() override;

    // Where commands go: the program's command client unless replaced (tests).
    void setCommandSink(ZoneCommandSink &sink);
    // The project whose programs the panel shows and edits (not owned); the opener hands
    // each project that is made current.
    void setScheme(const std::shared_ptr<ZvScheme> &scheme);

    void loadProgramGroups();
    bool selectProgram(const QString &guid);
    QImage programImage(const QString &guid);
    void updateStyle();
    void translateUi();
    void refreshProgramVolumeIcon();
    void refreshPlayMarks();
    int programPlayState(const std::shared_ptr<ZvScence> &program) const;

    // Other clients' notices: no command goes back.
    QString addProgram(const std::wstring &groupName, const std::wstring &guid);
    void removePrograms(const std::set<std::wstring> &guids, const QString &groupName);
    void renameProgram(const QString &guid, const QString &newName);
    void movePrograms(const std::wstring &groupName, const std::wstring &targetGuid,
                      const std::vector<std::wstring> &guids);
    void updateProgram(const QString &guid);

    // For the shell's tests and the menus.
    QString currentGroup() const { return m_currentGroup; }
    FBaseListWidget *currentList() const;
    FBaseListWidget *groupList(const QString &name) const;
    QListWidget *groupRow() const { return m_groupRow; }
    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }
    int iconMode() const { return m_iconMode; }
    bool numbersShown() const { return m_showNumber; }
    bool clipboardEmpty() const { return m_clipboard.isEmpty(); }
    QPushButton *insertButton() const { return m_insert; }
    QPushButton *forthButton() const { return m_forth; }
    QPushButton *backButton() const { return m_back; }
    static QSize tileSize(int mode);
    QString nextProgramName() const;

    // The menus as a right click builds them (not shown): program, empty tile, empty space.
    ZvMenu *buildProgramMenu(ProgramList *tile);
    ZvMenu *buildEmptyTileMenu();
    ZvMenu *buildEmptySpaceMenu();
    ZvMenu *buildGroupMenu(int row);

signals:
    // A program is put on a canvas: that canvas's drawing stops meanwhile and starts
    // again with the new content (which prepares and plays it).
    void emitStopDraw(int canvasType);
    void emitStartDraw(int canvasType);

public slots:
    void createProgram();
    void slot_CopyScence();
    void slot_CutScence();
    void slot_PasteScence();
    void slot_DeleteScence();
    void slot_RenameScence();
    void slot_PlayProgram(ProgramList *tile);
    void slot_ProgramMenu();
    void slot_SetZoneSettings();
    void slot_NullProgramMenu();
    void slot_GroupMenu(int row, int code);
    void slot_RenameGroup(const QString &oldName, const QString &newName, GroupButton *button);
    void on_pbtn_insert_clicked();
    void on_pbtn_forth_clicked();
    void on_pbtn_back_clicked();
    void on_pbtn_settings_clicked();
    void on_setProgramIconSize(int mode);
    void on_listWidget_program_itemClicked(QListWidgetItem *item);
    void on_listWidget_program_itemDoubleClicked(QListWidgetItem *item);
    void on_listWidget_group_itemClicked(QListWidgetItem *item);
    void on_listWidget_program_customContextMenuRequested(const QPoint &pos);
    void on_listWidget_group_customContextMenuRequested(const QPoint &pos);
    void onSelectdChanged();
    void updateScenceNumbers(QListWidget *list);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void showGroup(const QString &name, bool force);
    void showGroupPage(int page, bool force);
    int addGroupButton(const QString &name);
    void selectGroupButton(const QString &name);
    void refreshGroupButtonByName(const QString &name);
    void refreshGroupButton(int row, GroupButton *button, const QString &name);
    int insertProgramTile(const std::shared_ptr<ZvScence> &program, FBaseListWidget *list, int row);
    ProgramList *makeTile(const std::shared_ptr<ZvScence> &program, FBaseListWidget *list);
    int findProgramItem(const QString &groupName, const std::shared_ptr<ZvScence> &program) const;
    ZvMenu *createZoomLevelMenu(QWidget *parent);
    void pastePrograms(int targetRow);
    QString takeProgram(int row, const QString &groupName);
    void sendAddScence(const std::wstring &guid, const QString &groupName, const QString &programName);
    void relayoutList(FBaseListWidget *list);
    void dropList(const QString &name);

    QMap<QString, FBaseListWidget *> m_groupLists;
    QPointer<FBaseListWidget> m_currentList;
    QString m_currentGroup;
    int m_iconMode = 1;
    bool m_showNumber = true;
    // Copied or cut programs by guid: rows and their tiles do not outlive a rebuild.
    QStringList m_clipboard;
    QString m_clipboardGroup;
    bool m_clipboardIsCut = false;
    int m_currentPage = 0;
    int m_pageCount = 1;
    ZoneCommandSink *m_sink;
    std::weak_ptr<ZvScheme> m_scheme;

    QGroupBox *groupBox = nullptr;
    QPushButton *m_insert = nullptr;
    QListWidget *m_groupRow = nullptr;
    QPushButton *m_forth = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_schedule = nullptr;
    QPushButton *m_settings = nullptr;
    QHBoxLayout *m_listArea = nullptr;
};
