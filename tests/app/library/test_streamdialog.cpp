// The stream source dialog: address checks, the transport, where the element goes, and
// the probe against a live ffmpeg stream on loopback and against a silent address.
#include "app/common/streamurl.h"
#include "app/library/streamingmedia.h"
#include "tooltestsupport.h"

#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/elements/zvstreamingmediaelement.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QUdpSocket>

#include <condition_variable>
#include <mutex>

using namespace librarytools;

namespace {

TEST(StreamUrl, TheDialogsAddressCheck)
{
    struct Case
    {
        const char *url;
        bool valid;
    };
    for (const Case &c : {Case{"rtsp://192.168.1.20:554/live/main", true},
                          Case{"rtsp://192.168.300.20:554/live", false},
                          Case{"rtmp://localhost/live/key", true},
                          Case{"http://media-01.example.org/x.m3u8", true},
                          Case{"udp://127.0.0.1:0", false},
                          Case{"udp://127.0.0.1:65536", false},
                          Case{"udp://127.0.0.1:65535", true},
                          Case{"rtsp://user:secret@10.0.0.1/live", false},
                          Case{"http://host/a b", false},
                          Case{"RTSP://CAMERA.LOCAL/LIVE", true},
                          Case{"file://C:/video.ts", true},
                          Case{"file://C:video.ts", false},
                          Case{"file://1:/video.ts", false},
                          Case{"ftp://host/file", false},
                          Case{"rtsp://", false},
                          Case{"udp://:1234", false},
                          Case{"abc", false},
                          Case{"http://-host/x", false},
                          Case{"udp://127.0.0.1:99999999999999999999", false}})
        EXPECT_EQ(isValidStreamUrl(c.url), c.valid) << c.url;
}

class StreamDialog : public LibraryToolTest
{
protected:
    void TearDown() override
    {
        delete dialog.data();
        LibraryToolTest::TearDown();
    }

    // A dialog opened as the panel opens it.
    void open(bool intoFolder = false)
    {
        dialog = new streamingmedia;
        dialog->setPanel(&panel);
        dialog->setTree(&tree);
        dialog->setIntoFolder(intoFolder);
        dialog->show();
        dialog->prepare();
        dialog->applyTheme();
    }
    void fill(const QString &name, const QString &url, const QString &mode = "UDP")
    {
        dialog->findChild<QLineEdit *>("lineEdit_MaterialName")->setText(name);
        dialog->findChild<QLineEdit *>("lineEdit_weburl")->setText(url);
        dialog->findChild<QComboBox *>("comboBox")->setCurrentText(mode);
    }
    // A probe that answers at once and keeps what it was asked.
    void answerWith(int width, int height)
    {
        dialog->setProber([this, width, height](const std::string &url, bool udp) {
            std::lock_guard<std::mutex> lock(probed);
            probes.emplace_back(url, udp);
            return StreamProbeSize{width, height};
        });
    }
    bool closed() { return waitFor([&] { return dialog.isNull(); }); }
    std::vector<std::pair<std::string, bool>> askedProbes()
    {
        std::lock_guard<std::mutex> lock(probed);
        return probes;
    }

    FakePanel panel;
    QTreeWidget tree;
    QPointer<streamingmedia> dialog;
    std::mutex probed;
    std::vector<std::pair<std::string, bool>> probes;
};

TEST_F(StreamDialog, PreparedWithADefaultNameAndTheTwoModes)
{
    open();
    auto *modes = dialog->findChild<QComboBox *>("comboBox");
    ASSERT_EQ(modes->count(), 2);
    EXPECT_EQ(modes->itemText(0), "UDP");
    EXPECT_EQ(modes->itemText(1), "TCP");
    EXPECT_EQ(modes->currentIndex(), 0);
    ASSERT_TRUE(dialog->element());
    EXPECT_EQ(dialog->element()->getType(), ZV_ELEMENT_STREAM);
    EXPECT_EQ(dialog->findChild<QLineEdit *>("lineEdit_MaterialName")->text().toStdWString(),
              dialog->element()->getName());
    EXPECT_FALSE(dialog->element()->getName().empty());
}

TEST_F(StreamDialog, EmptyAndInvalidAddressesAreRefusedWithTheirOwnWarning)
{
    open();
    answerWith(1, 1);
    BoxWatcher boxes;
    fill("Cam", "");
    dialog->on_pushButton_OK_clicked();
    fill("Cam", "abc");
    dialog->on_pushButton_OK_clicked();
    // Schemes the stream element never opens are refused here already.
    fill("Cam", "file:///etc/passwd");
    dialog->on_pushButton_OK_clicked();
    EXPECT_EQ(boxes.texts(), QStringList({"The streaming media source address cannot be empty.",
                                          "Invalid streaming source address.", "Invalid streaming source address."}));
    EXPECT_EQ(boxes.titles(), QStringList({"Add Error", "Add Error", "Add Error"}));
    EXPECT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(askedProbes().empty());
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
}

TEST_F(StreamDialog, TheModeChoosesTheTransportOfPlayerAndProbe)
{
    struct Case
    {
        QString mode;
        int transport;
        bool probeUdp;
    };
    for (const Case &c : {Case{"TCP", 1, false}, Case{"UDP", 0, true}}) {
        probes.clear();
        open();
        answerWith(1920, 1080);
        fill("Camera " + c.mode, "rtsp://127.0.0.1:8554/live", c.mode);
        auto stream = std::dynamic_pointer_cast<ZvStreamingMediaElement>(dialog->element());
        ASSERT_TRUE(stream);
        dialog->on_pushButton_OK_clicked();
        ASSERT_TRUE(closed()) << c.mode.toStdString();
        EXPECT_EQ(stream->rtspTransport(), c.transport);
        ASSERT_EQ(askedProbes().size(), 1u);
        EXPECT_EQ(askedProbes()[0], std::make_pair(std::string("rtsp://127.0.0.1:8554/live"), c.probeUdp));
        EXPECT_EQ(stream->getPath(), L"rtsp://127.0.0.1:8554/live");
        EXPECT_EQ(stream->getName(), ("Camera " + c.mode).toStdWString());
        EXPECT_EQ(stream->getWidth(), 1920);
        EXPECT_EQ(stream->getHeight(), 1080);
    }
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 2u);
    EXPECT_EQ(tree.topLevelItemCount(), 2);
}

TEST_F(StreamDialog, IntoAFolderOrAtTheTopLevel)
{
    auto folder = addTopFolder(L"Cameras");
    QTreeWidgetItem *folderRow = panel.addRow(&tree, folder);

    // From a folder's menu, without a current row: nothing happens and nothing is probed.
    open(true);
    answerWith(640, 360);
    fill("Door", "rtmp://localhost/live/door");
    dialog->on_pushButton_OK_clicked();
    EXPECT_TRUE(dialog && dialog->isVisible());
    EXPECT_FALSE(dialog->isProbing());
    EXPECT_TRUE(askedProbes().empty());

    tree.setCurrentItem(folderRow);
    dialog->on_pushButton_OK_clicked();
    ASSERT_TRUE(closed());
    ASSERT_EQ(folder->children.size(), 1u);
    ASSERT_EQ(folderRow->childCount(), 1);
    EXPECT_EQ(panel.rows[folderRow->child(0)], folder->children.front());
    EXPECT_TRUE(folderRow->child(0)->isSelected());
    ASSERT_EQ(panel.notices.size(), 1u);
    EXPECT_EQ(panel.notices[0].first, QString::fromStdWString(folder->guid()));
    EXPECT_EQ(panel.tab, 0);

    // From the blank area: a top-level row, whatever row is current.
    open(false);
    answerWith(640, 360);
    fill("Gate", "rtmp://localhost/live/gate");
    dialog->on_pushButton_OK_clicked();
    ASSERT_TRUE(closed());
    EXPECT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 2u);
    ASSERT_EQ(panel.notices.size(), 2u);
    EXPECT_EQ(panel.notices[1].first, QString());
    EXPECT_TRUE(tree.topLevelItem(1)->isSelected());
    EXPECT_FALSE(folderRow->child(0)->isSelected());
}

TEST_F(StreamDialog, CancelWhileProbingAddsNothing)
{
    open();
    std::mutex gateMutex;
    std::condition_variable gate;
    bool released = false;
    bool answered = false;
    dialog->setProber([&](const std::string &, bool) {
        std::unique_lock<std::mutex> lock(gateMutex);
        gate.wait(lock, [&] { return released; });
        answered = true;
        return StreamProbeSize{640, 360};
    });
    fill("Slow", "rtsp://127.0.0.1:8554/slow");
    dialog->on_pushButton_OK_clicked();
    ASSERT_TRUE(dialog->isProbing());
    EXPECT_FALSE(dialog->findChild<QPushButton *>("pushButton_OK")->isEnabled());
    dialog->findChild<QPushButton *>("pushButton_Cancel")->click();
    ASSERT_TRUE(closed());
    {
        std::lock_guard<std::mutex> lock(gateMutex);
        released = true;
    }
    gate.notify_all();
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(gateMutex);
        return answered;
    }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ZvElementManager::GetInstance().m_Collections.empty());
    EXPECT_TRUE(panel.notices.empty());
}

// A port on loopback that nothing listens on at the moment.
quint16 freeUdpPort()
{
    QUdpSocket socket;
    if (!socket.bind(QHostAddress(QHostAddress::LocalHost), 0)) return 0;
    return socket.localPort();
}

TEST_F(StreamDialog, ProbesALiveLoopbackStream)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    ASSERT_FALSE(ffmpeg.isEmpty());
    const quint16 port = freeUdpPort();
    ASSERT_NE(port, 0);
    const QString url = QString("udp://127.0.0.1:%1").arg(port);
    // Sent at four times its rate: the probe reads a few seconds of stream before it
    // names the size, and on a loaded machine a stream at its own pace took longer than
    // the probe's time limit.
    QProcess sender;
    sender.start(ffmpeg, {"-hide_banner", "-loglevel", "error", "-readrate", "4", "-f", "lavfi", "-i",
                          "testsrc=size=320x240:rate=25", "-c:v", "mpeg2video", "-g", "10", "-f", "mpegts",
                          url + "?pkt_size=1316"});
    ASSERT_TRUE(sender.waitForStarted(10000));
    // On a loaded machine the sender can take longer to send its first packet than the
    // probe waits for a silent address: the probe starts once the stream flows.
    {
        QUdpSocket listener;
        ASSERT_TRUE(listener.bind(QHostAddress(QHostAddress::LocalHost), port));
        ASSERT_TRUE(waitFor([&] { return listener.hasPendingDatagrams() || listener.waitForReadyRead(100); }, 60000))
            << "the sender never sent";
    }

    open();
    fill("Live", url);
    dialog->on_pushButton_OK_clicked();
    std::shared_ptr<ZvElement> element = dialog->element();
    EXPECT_TRUE(dialog->isProbing()) << "the probe runs beside the user interface";
    ASSERT_TRUE(waitFor([&] { return dialog.isNull(); }, 60000));
    sender.kill();
    sender.waitForFinished(5000);

    ASSERT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 1u);
    EXPECT_EQ(ZvElementManager::GetInstance().m_Collections.front(), element);
    EXPECT_EQ(element->getWidth(), 320);
    EXPECT_EQ(element->getHeight(), 240);
}

TEST_F(StreamDialog, ASilentAddressEndsWithinTheTimeLimitAndIsAddedWithoutSize)
{
    const quint16 port = freeUdpPort();
    ASSERT_NE(port, 0);
    open();
    fill("Silent", QString("udp://127.0.0.1:%1").arg(port));
    dialog->on_pushButton_OK_clicked();
    std::shared_ptr<ZvElement> element = dialog->element();
    // The call returned while the probe waits: the window keeps handling events.
    ASSERT_TRUE(dialog->isProbing());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    EXPECT_TRUE(waitFor([&] { return ticks >= 5; }, 30000));
    EXPECT_TRUE(dialog && dialog->isProbing());
    // The probe's own limits (two ffprobe runs of 7 s and 5 s) are far inside this one.
    ASSERT_TRUE(waitFor([&] { return dialog.isNull(); }, 60000));
    ASSERT_EQ(ZvElementManager::GetInstance().m_Collections.size(), 1u);
    EXPECT_EQ(element->getWidth(), 0);
    EXPECT_EQ(element->getHeight(), 0);
}

} // namespace
