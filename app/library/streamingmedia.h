#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <string>

class LibraryPanelHost;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;
class ZvCustomTitleBar;
class ZvElement;

// The picture size a stream probe found; 0 x 0 when it found none.
struct StreamProbeSize
{
    int width = 0;
    int height = 0;
};
// Asks a stream for its picture size; runs on a pool thread and must end by itself within
// its time limit.
using StreamProber = std::function<StreamProbeSize(const std::string &url, bool udp)>;

// The dialog that adds a network stream to the media library: its name, its address and
// the RTSP transport. The address is checked, the stream's picture size is probed off the
// GUI thread (the dialog stays responsive and can be cancelled meanwhile), and the element
// joins the library at the top level or in the folder of the Material tree's current row.
class streamingmedia : public QWidget
{
    Q_OBJECT

public:
    explicit streamingmedia(QWidget *parent = nullptr);
    ~streamingmedia() override;

    void setPanel(LibraryPanelHost *panel) { m_panel = panel; }
    void setTree(QTreeWidget *tree) { m_tree = tree; }
    void setIntoFolder(bool intoFolder) { m_intoFolder = intoFolder; }
    // Replaces the ffprobe probe (tests).
    void setProber(StreamProber prober);

    void prepare();
    void applyTheme();

    std::shared_ptr<ZvElement> element() const { return m_element; }
    bool isProbing() const { return m_probing; }

signals:
    // The element joined the library (its row is shown).
    void elementAdded(std::shared_ptr<ZvElement> element);

public slots:
    void on_pushButton_OK_clicked();
    void on_pushButton_Cancel_clicked();

private:
    void setProbing(bool probing);
    void finishAdding(StreamProbeSize size);

    struct Form
    {
        QGridLayout *gridLayout_2 = nullptr;
        QVBoxLayout *verticalLayout = nullptr;
        QHBoxLayout *horizontalLayout_title = nullptr;
        QWidget *widget = nullptr;
        QGridLayout *gridLayout = nullptr;
        QLabel *label_material = nullptr;
        QLineEdit *lineEdit_MaterialName = nullptr;
        QLabel *label_Weburl = nullptr;
        QLineEdit *lineEdit_weburl = nullptr;
        QLabel *label_comMode = nullptr;
        QComboBox *comboBox = nullptr;
        QPushButton *pushButton_OK = nullptr;
        QPushButton *pushButton_Cancel = nullptr;
    } ui;

    std::shared_ptr<ZvElement> m_element;
    QTreeWidget *m_tree = nullptr;
    LibraryPanelHost *m_panel = nullptr;
    bool m_intoFolder = false;
    ZvCustomTitleBar *m_titleBar = nullptr;
    StreamProber m_prober;
    bool m_probing = false;
    // Each probe's answer is taken only while it is the latest one.
    int m_probeGeneration = 0;
};
