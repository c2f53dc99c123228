#pragma once

#include <QTableWidget>

#include <memory>
#include <utility>
#include <vector>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;
class ZoneCommandSink;
class ZvScence;
class ZvZone;

// A table of the zone attribute frame: two columns whose cells hold widgets, every row
// appended at the end. The plain class is the header table (name, level, lock, pages);
// the other tables derive from it. All tables edit the one zone of the class.
//
// Controls follow the zone's lock state by setting enabled = !locked, never by flipping,
// so that a missed refresh cannot leave them inverted.
class ZoneAttributeWidgetBase : public QTableWidget
{
    Q_OBJECT

public:
    explicit ZoneAttributeWidgetBase(QWidget *parent = nullptr);
    ~ZoneAttributeWidgetBase() override;

    static void setCurrentZone(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvZone> &zone);
    static std::shared_ptr<ZvZone> currentZone;
    static std::shared_ptr<ZvScence> currentScence;

    // Where the tables' commands go; the program's own command client unless a test
    // installs a recorder. Null restores the command client.
    static void setCommandSink(ZoneCommandSink *sink);
    static ZoneCommandSink &commandSink();
    // The canvas type the commands carry: that of the scene holding the zone.
    static int commandType();

    virtual void initUi();
    virtual void updateUi();
    virtual void updateHeight();
    virtual void toggleEnabled();

    bool eventFilter(QObject *watched, QEvent *event) override;

    // The header table's controls, for the frame and tests.
    QLabel *nameLabel = nullptr;
    std::vector<QPushButton *> levelButtons; // top, bottom, bring forward, send backward
    QPushButton *lockButton = nullptr;
    QPushButton *pageUpButton = nullptr;
    QPushButton *pageDownButton = nullptr;
    QSpinBox *pageBox = nullptr;
    QTimer *pageTimer = nullptr;
    bool pageRowShown = false;
    bool collapsed = false;
    bool lastLocked = false;
    int rowHeight = 0;

signals:
    void translateUi();
    void lockAndUnlockWidgetSignal();

public slots:
    void PageValueChange(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;

    // Row building, the same for every table.
    QLabel *addTextLabel(const char *text, QWidget *parent = nullptr);
    int appendRow(const char *label, QWidget *value);
    int appendSpanRow(QWidget *value);
    static QWidget *valueContainer(int width, QHBoxLayout **layout, int spacing = -1);
    // Wheel turns reach the control only once it has focus.
    void filterWheel(QWidget *control);
    // Header row of a collapsible table: button, title and a spacer.
    QWidget *collapsibleHeader(const char *title, QPushButton **button, QLabel **titleLabel);
    void fitHeight(int rows);
    static void setCollapseIcon(QPushButton *button, bool collapsedIcon);

    // Re-sets every text made by addTextLabel; run by translateUi.
    void retranslateLabels();

    // The zone's lock state for setEnabled; true without a zone.
    static bool zoneLocked();

private:
    void adjustLevel(int kind);
    void switchLock();
    void pageUp();
    void pageDown();
    void showPageRow();
    void hidePageRow();
    void refreshPageBox();
    void updateName();

    std::vector<std::pair<QLabel *, const char *>> m_labels;
    std::vector<QLabel *> m_pageLabels;
    int m_pageRow = -1;

    friend class ZoneAttributeWidget;
};
