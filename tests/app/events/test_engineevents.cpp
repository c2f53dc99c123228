// The engine's reports as the main window hands them on: panel signals, the play-end
// rules and what peers hear of them, on the sample project.
#include "../mainwindow/peerclient.h"
#include "../mainwindow/shelltestsupport.h"

#include "app/mainwindow/engineevents.h"
#include "app/mainwindow/mainwindow.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/foundation/settingsstore.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QSignalSpy>
#include <QtTest>

#include <gtest/gtest.h>

using namespace shelltest;

namespace {

const std::wstring kSampleProgram = L"5a3e1e00-0000-4000-8000-000000000010";

bool inScene(const std::shared_ptr<ZvScence> &scene, const std::shared_ptr<ZvZone> &zone)
{
    for (const auto &z : scene->getDrawList())
        if (z == zone) return true;
    return false;
}

class EngineEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        env.seedSettings({"language=0", "autosave=true", "style=4", "showFPS=false"});
        setCurScheme(nullptr);
        settingsInstance().setCanvasPlayDefault(false);
        window = makeMainWindow();
        events = window->engineEvents();
        ASSERT_TRUE(window->openProject(env.copySampleProject()));
        ASSERT_TRUE(peer.connectAndLogin());
    }
    // As the program ends: a program taken to the real-time canvas keeps its players
    // running, and one still opening its sound card as the process ends meets Qt's
    // multimedia already gone.
    void TearDown() override { closeProjectAndWindow(window); }
    // Everything the peer heard up to the window's own "loginout" "1", sent as a marker.
    QList<QJsonObject> heardUntilMarker()
    {
        window->sendLoginOut(1);
        bool found = false;
        QList<QJsonObject> heard = peer.until([](const QJsonObject &m) {
            return m.value("method").toString() == "loginout"
                   && m.value("params").toObject().value("result").toString() == "1";
        }, &found);
        EXPECT_TRUE(found);
        return heard;
    }
    static QList<QJsonObject> named(const QList<QJsonObject> &messages, const QString &method)
    {
        QList<QJsonObject> found;
        for (const QJsonObject &m : messages)
            if (m.value("method").toString() == method) found << m;
        return found;
    }

    ShellEnvironment env;
    PeerClient peer;
    std::unique_ptr<MainWindow> window;
    EngineEvents *events = nullptr;
};

} // namespace

TEST_F(EngineEventsTest, AZoneWhosePlayEndRemovesItLeavesTheSceneAndPeersHearOneDeleteArea)
{
    std::shared_ptr<ZvElement> element;
    for (const auto &e : ZvElementManager::GetInstance().m_Collections)
        if (e->getType() != ZV_ELEMENT_FOLDER && e->getType() != ZV_ELEMENT_COLLECTION) element = e;
    ASSERT_TRUE(element);
    const auto scene = getCurScheme()->getRealScence();
    const auto zone = scene->placeElement(element, 10, 10, 1, 0, false, false, 64, 48, L"");
    ASSERT_TRUE(zone);
    ASSERT_TRUE(inScene(scene, zone));

    // From an element thread, as the play-end rule reports it; an empty zone is ignored.
    std::thread([scene, zone] {
        emit signalEmitterInstance->sendZoneEvent(scene, nullptr, EVENT_REMOVE_ZONE);
        emit signalEmitterInstance->sendZoneEvent(scene, zone, EVENT_REMOVE_ZONE);
    }).join();
    ASSERT_TRUE(waitFor([&] { return !inScene(scene, zone); }));

    const QList<QJsonObject> deletes = named(heardUntilMarker(), "deleteareanotify");
    ASSERT_EQ(deletes.size(), 1);
    const QJsonObject params = deletes.first().value("params").toObject();
    EXPECT_EQ(params.value("deleteall").toString(), "0");
    ASSERT_EQ(params.value("zones").toArray().size(), 1);
    EXPECT_EQ(params.value("zones").toArray().first().toObject().value("id").toString(),
              QString::fromStdWString(zone->guid));
}

TEST_F(EngineEventsTest, APlayEndThatTakesAnotherProgramTellsPeersOnlyForTheRealTimeCanvas)
{
    const auto program = getCurScheme()->findScence(kSampleProgram);
    ASSERT_TRUE(program);
    emit signalEmitterInstance->sendScenceEvent(program, EVENT_TAKE_PROGRAM, 1);
    emit signalEmitterInstance->sendScenceEvent(program, EVENT_TAKE_PROGRAM, 0);
    emit signalEmitterInstance->sendScenceEvent(nullptr, EVENT_TAKE_PROGRAM, 0);
    ASSERT_TRUE(waitFor([&] { return program->isUsed(); }));
    const QList<QJsonObject> actions = named(heardUntilMarker(), "scenceactionnotify");
    ASSERT_EQ(actions.size(), 1) << "the pre-compilation canvas sends nothing";
    const QJsonObject params = actions.first().value("params").toObject();
    EXPECT_EQ(params.value("type").toString(), "0");
    EXPECT_EQ(params.value("action").toString(), "1");
    EXPECT_EQ(params.value("id").toString(), QString::fromStdWString(kSampleProgram));
}

TEST_F(EngineEventsTest, ZoneAndSceneSignalsReachThePanelsThatShowThem)
{
    QSignalSpy zones(events, &EngineEvents::zoneSignal);
    QSignalSpy areas(events, &EngineEvents::outputAreaSignal);
    QSignalSpy scenes(events, &EngineEvents::scenceSignal);
    QSignalSpy elements(events, &EngineEvents::elementSignal);
    for (int code : {0, 1, 4, 7, 3, 9}) emit signalEmitterInstance->sendZoneSignal(code);
    EXPECT_EQ(zones.size(), 2);
    EXPECT_EQ(areas.size(), 2);
    emit signalEmitterInstance->sendElementSignal(nullptr, EVENT_CLOSE, 0);
    EXPECT_EQ(elements.size(), 0) << "an empty element is ignored";

    // Scene codes 0 and 1 go to the play-progress panel alone while one listens (the main
    // window's dock does); with no listener they go to the panels that show scenes.
    int progress = 0;
    QObject::connect(events, &EngineEvents::progressScenceSignal, [&](int) { ++progress; });
    for (int code : {0, 1, 2}) emit signalEmitterInstance->sendScenceSignal(code);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(scenes.size(), 1);
    QObject::disconnect(events, &EngineEvents::progressScenceSignal, nullptr, nullptr);
    emit signalEmitterInstance->sendScenceSignal(0);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(scenes.size(), 2);

    // The canvas keys act on the editing canvas while there is one; the page keys need a project.
    QKeyEvent undo(QEvent::KeyPress, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(events->handleKeyPress(&undo));
    events->setCanvases(nullptr, nullptr);
    EXPECT_FALSE(events->handleKeyPress(&undo));
    QKeyEvent pageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    EXPECT_TRUE(events->handleKeyPress(&pageDown));
    setCurScheme(nullptr);
    EXPECT_FALSE(events->handleKeyPress(&pageDown));
}
