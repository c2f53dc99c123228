/*
 * Checks how engine events reach their listeners, and that the data start-up needs is built into
 * the program. The first two tests emit signals over queued connections and then run the event
 * loop by hand, to see when an event arrives and what keeps its arguments alive. The other two
 * call the engine's hooks, which pass on to the same emitter once installed, and read the style
 * table. The emitter and the hooks are globals shared by the tests, and the queued tests need a
 * running QCoreApplication.
 */
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/foundation/enginehooks.h"
#include "zvrender/foundation/statictables.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QXmlStreamReader>
#include <QSignalSpy>

#include <map>
#include <vector>

TEST(SignalEmitter, QueuedEventsArriveAfterTheStepThatRaisedThem)
{
    // A queued connection stores copies of the arguments until delivery, so Qt has to know their
    // types before the signal is emitted.
    SignalEmitter::registerMetaTypes();
    std::vector<int> order;
    // Ties the connection to this thread, whose events processEvents delivers. It is declared
    // after the vector and so destroyed first, which ends the connection while the vector still
    // exists.
    QObject receiver;
    QObject::connect(signalEmitterInstance, &SignalEmitter::sendZoneEvent, &receiver,
                     [&](std::shared_ptr<ZvScence>, std::shared_ptr<ZvZone>, EVENT_ACTION action) {
                         order.push_back(static_cast<int>(action));
                     },
                     Qt::QueuedConnection);

    // A scene step on the GUI thread raises the event and goes on.
    emit signalEmitterInstance->sendZoneEvent({}, {}, EVENT_REMOVE_ZONE);
    order.push_back(-1);
    // A direct connection would already have put the event in front of the -1.
    EXPECT_EQ(order, std::vector<int>{-1});
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{-1, EVENT_REMOVE_ZONE}));
}

// Follows the number of owners: the local handle is the last one after owner.reset(), the queued
// event adds a copy, element.reset() leaves that copy alone, and delivery releases it. The weak
// pointer watches without counting as an owner.
TEST(SignalEmitter, QueuedCopyKeepsItsObjectAlive)
{
    SignalEmitter::registerMetaTypes();
    auto owner = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owner;
    // An element handle sharing the owner's lifetime; the test needs no real element.
    std::shared_ptr<ZvElement> element(owner, reinterpret_cast<ZvElement *>(owner.get()));
    owner.reset();

    bool delivered = false;
    QObject receiver;
    QObject::connect(signalEmitterInstance, &SignalEmitter::sendElementSignal, &receiver,
                     [&](std::shared_ptr<ZvElement> e, EVENT_ACTION action, int index) {
                         delivered = e != nullptr && action == EVENT_CLOSE && index == 1 && !watch.expired();
                     },
                     Qt::QueuedConnection);
    // The handle really points at an int, so the receiver may compare it with null but must not
    // use it as an element.
    emit signalEmitterInstance->sendElementSignal(element, EVENT_CLOSE, 1);
    element.reset(); // removed from the project while the notice is queued
    EXPECT_FALSE(watch.expired());
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(watch.expired());
}

TEST(EngineHooks, EmptyUntilInstalledThenBoundToTheEmitter)
{
    EXPECT_NE(signalEmitterInstance, nullptr);
    // An earlier test of this program may have installed them already.
    zoneSignalHook = nullptr;
    // Calling an empty std::function throws, so a hook used before installation shows up as an
    // exception and not as a lost event.
    EXPECT_THROW(zoneSignalHook(1), std::bad_function_call);
    installEngineHooks();
    // The spies record from here on and are connected directly, so the counts can be read without
    // running the event loop.
    QSignalSpy zone(signalEmitterInstance, &SignalEmitter::sendZoneSignal);
    QSignalSpy scene(signalEmitterInstance, &SignalEmitter::sendScenceSignal);
    zoneSignalHook(5);
    scenceSignalHook(2);
    ASSERT_EQ(zone.size(), 1);
    EXPECT_EQ(zone[0][0].toInt(), 5);
    ASSERT_EQ(scene.size(), 1);
    EXPECT_EQ(scene[0][0].toInt(), 2);
    // 27 is also one of the child types the folder reader skips as something the factory cannot
    // make.
    EXPECT_EQ(elementTypeFromFile(L"/no/such/file.txt"), 27);
    // The check marks are built into the program.
    EXPECT_EQ(checkedMenuIcon.size(), QSize(16, 16));
    EXPECT_EQ(uncheckedMenuIcon.size(), QSize(16, 16));
    // Loading the same picture into both would pass the two size checks; this catches it.
    EXPECT_NE(checkedMenuIcon, uncheckedMenuIcon);
}

// The style table start-up reads: both themes, each with its keys and a style for each.
TEST(EngineHooks, StyleTableIsBuiltIn)
{
    initEngineResources();
    QFile file(styleFilePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, std::map<QString, QString>> table;
    QString group;
    QXmlStreamReader xml(&file);
    // Only start tags matter. A theme's tag switches the group, and later tags become keys in it;
    // whatever comes before the first theme, such as the root element, is skipped because the
    // group is still empty.
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const QString name = xml.name().toString();
        if (name == "Dark" || name == "Light") group = name;
        else if (!group.isEmpty()) table[group][name] = xml.attributes().value("style").toString();
    }
    // The loop also ends on malformed XML, so without this check a table cut short would show up
    // only as missing keys.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    ASSERT_EQ(table.size(), 2u);
    const QStringList shared = {"WindowBorder", "ScreenManagement", "DisplayTableView", "MedSearchLineEdit",
        "QStatusBar", "QPushButtonMenu", "QToolButtonMenu", "QPushButtonPlay", "QPushButtonPause", "QPushButtonStop",
        "QPushButtonInsert", "QPushButtonDelete", "QPushButtonModeSwitch", "TitleStyle", "menuStyle", "PlainTextEdit",
        "slider", "zoneAttrWidget", "QPushButton", "listWidget_group", "QScrollArea", "QScrollBarVertical",
        "QScrollBarHorizontal", "QCheckBox", "QTabbar_Normal", "QTreeWidget_Material", "treeWidget_Compilation",
        "listWidget_graphics", "listWidget_ToolWidget", "listWidget_VedioCaptureWidget", "listWidget_Material",
        "listWidget_program", "QPushButtonPreviewLeft", "QPushButtonPreviewRight", "ProjectManagementToolButton",
        "GroupButton", "mediaScrollArea", "ToolQPushButton"};
    const std::map<QString, QStringList> own = {{"Dark", {"QSpinBox", "ProgramAttrWidget"}},
                                                {"Light", {"GroupLabel", "programWidget"}}};
    for (const auto &[theme, extra] : own) {
        const auto &keys = table[theme];
        // 38 shared keys and 2 of the theme's own make 40, so an extra key fails here and a
        // missing one is named by the loop below.
        EXPECT_EQ(keys.size(), 40u) << theme.toStdString();
        // An absent key counts as a failure just like an empty style, and is tested first because
        // at() would throw.
        for (const QString &key : shared + extra)
            EXPECT_FALSE(keys.count(key) ? keys.at(key).isEmpty() : true) << theme.toStdString() << " " << key.toStdString();
    }
    EXPECT_EQ(table["Dark"]["TitleStyle"], "QWidget{border:none;padding:0px;background-color: #181e26;}");
    EXPECT_EQ(table["Light"]["TitleStyle"], "QWidget{border:none;padding:0px;background-color: #fafafa;}");
}
