/*
 * Checks that a queued connection to the shared signal emitter delivers only once the event loop
 * runs, and that the queued arguments keep their object alive until then. Each test connects a
 * lambda through a local receiver, emits from the same thread, looks at the state before delivery,
 * then calls processEvents and looks again.
 */
#include "zvrender/foundation/signalemitter.h"
#include "zvrender/foundation/statictables.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vector>

TEST(SignalEmitter, QueuedEventsArriveAfterTheStepThatRaisedThem)
{
    // Qt stores the arguments of a queued call by their meta types, so registration comes before
    // the connection and the emit.
    SignalEmitter::registerMetaTypes();
    std::vector<int> order;
    // Declared after the vector, so it is destroyed first and takes the connection with it before
    // the captured reference dangles.
    QObject receiver;
    QObject::connect(signalEmitterInstance, &SignalEmitter::sendZoneEvent, &receiver,
                     [&](std::shared_ptr<ZvScence>, std::shared_ptr<ZvZone>, EVENT_ACTION action) {
                         order.push_back(static_cast<int>(action));
                     },
                     Qt::QueuedConnection);

    // A scene step on the GUI thread raises the event and goes on.
    emit signalEmitterInstance->sendZoneEvent({}, {}, EVENT_REMOVE_ZONE);
    order.push_back(-1);
    EXPECT_EQ(order, std::vector<int>{-1});
    QCoreApplication::processEvents();
    EXPECT_EQ(order, (std::vector<int>{-1, EVENT_REMOVE_ZONE}));
}

TEST(SignalEmitter, QueuedCopyKeepsItsObjectAlive)
{
    SignalEmitter::registerMetaTypes();
    auto owner = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owner;
    // An element handle sharing the owner's lifetime; the test needs no real element.
    std::shared_ptr<ZvElement> element(owner, reinterpret_cast<ZvElement *>(owner.get()));
    // The handle now holds the only strong reference; its cast pointer is compared with null but
    // never dereferenced.
    owner.reset();

    bool delivered = false;
    QObject receiver;
    QObject::connect(signalEmitterInstance, &SignalEmitter::sendElementSignal, &receiver,
                     [&](std::shared_ptr<ZvElement> e, EVENT_ACTION action, int index) {
                         delivered = e != nullptr && action == EVENT_CLOSE && index == 1 && !watch.expired();
                     },
                     Qt::QueuedConnection);
    emit signalEmitterInstance->sendElementSignal(element, EVENT_CLOSE, 1);
    element.reset(); // removed from the project while the notice is queued
    EXPECT_FALSE(watch.expired());
    QCoreApplication::processEvents();
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(watch.expired());
}
