// The page grab of a playing web element while the operator works around it: modal
// editors and message boxes open and close over it, the theme and the language change,
// the main window minimises and restores, the browser window is centred, resized and
// parked again. Every grab the zone gets is the whole page area in the page's colour,
// and painting never complains of a second painter.
#include "webviewtestsupport.h"

#include "../../zvrender/elements/zonescene.h"
#include "../usetheme.h"

#include "app/common/shellvalues.h"
#include "app/common/zvmessagebox.h"
#include "app/editors/clockeditorwidget.h"
#include "app/webview/viewgrabber.h"
#include "app/webview/webview2widget.h"
#include "app/webview/webview2window.h"
#include "app/webview/webview2windowform.h"
#include "app/webview/webviewmanager.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/element/signalemitter.h"
#include "zvrender/elements/zvcapturewindow.h"
#include "zvrender/elements/zvtimeelement.h"
#include "zvrender/elements/zvwebelement.h"
#include "zvrender/gpu/zvtexturemanager.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMutex>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <utility>

using testenv::waitServing;

namespace {

// Warnings of painting gone wrong: a second painter on one device, a paint inside a paint.
QtMessageHandler previousHandler = nullptr;
QAtomicInt paintWarnings;
QMutex paintWarningMutex;
QString firstPaintWarning;

void watchPaintWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg &&
        (message.contains(QLatin1String("QPainter")) || message.contains(QLatin1String("Recursive repaint")) ||
         message.contains(QLatin1String("paint device")))) {
        paintWarnings.fetchAndAddRelaxed(1);
        QMutexLocker lock(&paintWarningMutex);
        if (firstPaintWarning.isEmpty()) firstPaintWarning = message;
    }
    if (previousHandler) previousHandler(type, context, message);
}

// Counts paints of the page area inside its own painting, and runs what it is given
// inside the next one: something in the painting that runs an event loop of its own (a
// modal box, a wait on the browser), in which the grabber's timer comes due.
class PaintWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
        if (depth > 0) ++nestedPaints;
        ++depth;
        if (depth == 1 && inside) {
            const std::function<void()> run = keepRunning ? inside : std::exchange(inside, nullptr);
            run();
        }
        --depth;
        return QObject::eventFilter(watched, event);
    }
    int depth = 0;
    int nestedPaints = 0;
    std::function<void()> inside;
    bool keepRunning = false;
};

class ViewGrabberStress : public testing::Test
{
protected:
    void SetUp() override
    {
        webtest::dataRoot();
        ZvTextureManager::instance().start();
        static std::once_flag hooks;
        std::call_once(hooks, installEngineHooks);
        signalEmitterInstance->setWebViewHost(&WebViewManager::getInstance());
        paintWarnings.storeRelaxed(0);
        previousHandler = qInstallMessageHandler(watchPaintWarnings);
        main.resize(800, 600);
        main.move(100, 100);
        main.show();
        mainWindowInstance = &main;
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        qApp->setStyleSheet(QString());
        mainWindowInstance = nullptr;
        WebViewManager::getInstance().destroyAllWebViews();
        signalEmitterInstance->setWebViewHost(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the modal dialog until the grabber has grabbed twice more inside its loop (or
    // limitMs passed), then rejects it as the operator would with Escape.
    static int grabsInside(QDialog &dialog, ViewGrabber &grabber, int limitMs = 20000)
    {
        const int before = grabber.grabCount();
        QElapsedTimer waited;
        waited.start();
        QTimer closer;
        closer.setInterval(5);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!dialog.isVisible()) return;
            if (grabber.grabCount() - before >= 2 || waited.elapsed() > limitMs) QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        closer.start();
        dialog.exec(); // a dialog that deletes itself on close is gone after this
        closer.stop();
        return grabber.grabCount() - before;
    }

    QWidget main;
};

constexpr int kCycles = 100;

TEST_F(ViewGrabberStress, GrabsWholePagesThroughDialogsThemesLanguagesAndMinimising)
{
    const QUrl page = webtest::solidPage("stress-blue.html", "rgb(20, 40, 230)");
    auto element = std::make_shared<ZvWebElement>(page.toString().toStdWString());
    element->init();
    element->setWidth(400);
    element->setHeight(300);
    ZoneScene scene;
    scene.show(element);
    auto clock = std::make_shared<ZvTimeElement>(400, 100);
    element->play(0);
    ASSERT_TRUE(waitServing([&] { return WebViewManager::getInstance().hasWebView(element->guid()); }));
    Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
    ASSERT_TRUE(waitServing([&] { return window->webWidget()->currentUrl() == page.toString(); }, 60000));
    ASSERT_TRUE(waitServing([&] { return window->grabber() != nullptr; }, 60000));
    ViewGrabber &grabber = *window->grabber();
    const std::shared_ptr<ZvCaptureWindow> capture = grabber.captureWindow();
    QWidget *area = window->webWidget();

    const auto isBlue = [](QRgb c) {
        return std::abs(qBlue(c) - 230) <= 2 && std::abs(qGreen(c) - 40) <= 2 && std::abs(qRed(c) - 20) <= 2;
    };
    // The newest grab covers the page area as it stands, blue from corner to corner.
    const auto wholePage = [&] {
        const ZvCaptureWindow::Picture picture = capture->newest();
        if (!picture.image || picture.image->size() != area->size()) return false;
        const QImage &image = *picture.image;
        const int w = image.width() - 1, h = image.height() - 1;
        return isBlue(image.pixel(0, 0)) && isBlue(image.pixel(w / 2, h / 2)) && isBlue(image.pixel(w, h)) &&
               isBlue(image.pixel(w, 0)) && isBlue(image.pixel(0, h));
    };
    // Grabbed anew after a change, showing the whole page.
    const auto regrabbed = [&](const char *after, int cycle) {
        const uint64_t seen = capture->newestNumber();
        EXPECT_TRUE(waitServing([&] { return capture->newestNumber() > seen + 1 && wholePage(); }, 60000))
            << "no whole page grabbed after " << after << " in cycle " << cycle;
    };
    ASSERT_TRUE(waitServing(wholePage, 60000)) << "the page is grabbed before the stress starts";

    PaintWatch watch;
    area->installEventFilter(&watch);
    QTranslator translator;
    ASSERT_TRUE(translator.load(catalogueFor(1)));
    QComboBox *presets = window->form().comboBox_reslotion;
    const int small = presets->count() - 1; // 800 x 600
    const int larger = presets->count() - 2; // 1024 x 768
    int inside = 0;
    for (int cycle = 0; cycle < kCycles && !HasFailure(); ++cycle) {
        {
            ZvMessageBox box(QMessageBox::Information, QStringLiteral("Notice"), QStringLiteral("Saved"),
                             QMessageBox::Ok, &main);
            inside += grabsInside(box, grabber);
        }
        {
            // The editor deletes itself when it closes, as from a double-click on a clock zone.
            QPointer<ClockEditorWidget> editor = new ClockEditorWidget(&main);
            editor->initData(clock);
            editor->updateStyle();
            inside += grabsInside(*editor, grabber);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(editor.isNull());
        }
        // A box that opens while the window paints the page, its loop inside the painting.
        bool boxed = false;
        watch.inside = [&] {
            ZvMessageBox box(QMessageBox::Warning, QStringLiteral("Notice"), QStringLiteral("Busy"), QMessageBox::Ok,
                             &main);
            // Open for several of the grabber's 16 ms: none of them may grab here.
            grabsInside(box, grabber, 80);
            boxed = true;
        };
        area->repaint();
        EXPECT_TRUE(waitServing([&] { return boxed; }, 60000)) << "cycle " << cycle;
        regrabbed("the dialogs closed", cycle);

        useTheme(cycle % 2 ? QStringLiteral("Dark") : QStringLiteral("Light"));
        qApp->setStyleSheet(cycle % 2 ? QString() : QStringLiteral("QWidget { background: #182029; color: white; }"));
        if (cycle % 2)
            QCoreApplication::removeTranslator(&translator);
        else
            QCoreApplication::installTranslator(&translator);
        regrabbed("the theme and language changed", cycle);

        main.showMinimized();
        QTest::qWait(20);
        main.showNormal();
        regrabbed("the main window was minimised and restored", cycle);

        if (cycle % 10 == 0) {
            WebViewManager::getInstance().showCentred(element);
            presets->setCurrentIndex(cycle % 20 ? small : larger);
            QTest::qWait(20);
            window->moveToEdge();
            EXPECT_TRUE(window->isParked());
            regrabbed("the window was centred, resized and parked", cycle);
        }
    }
    area->removeEventFilter(&watch);
    EXPECT_GT(inside, 0) << "the page is grabbed while a modal dialog is open";
    EXPECT_EQ(watch.nestedPaints, 0) << "the page was painted inside its own painting";
    EXPECT_EQ(paintWarnings.loadRelaxed(), 0) << firstPaintWarning.toStdString();
    element->stop(0, true, true);
    EXPECT_TRUE(waitServing([&] { return !WebViewManager::getInstance().hasWebView(element->guid()); }));
}

TEST_F(ViewGrabberStress, NeverGrabsWhileThePageIsBeingPainted)
{
    const QUrl page = webtest::solidPage("nested-blue.html", "rgb(20, 40, 230)");
    auto element = std::make_shared<ZvWebElement>(page.toString().toStdWString());
    element->init();
    element->setWidth(400);
    element->setHeight(300);
    Webview2Window *window = WebViewManager::getInstance().openWebView(element->guid(), element);
    window->show();
    ASSERT_TRUE(waitServing([&] { return window->webWidget()->currentUrl() == page.toString(); }, 60000));
    ASSERT_TRUE(waitServing([&] { return window->grabber() != nullptr; }, 60000));
    ViewGrabber &grabber = *window->grabber();
    grabber.setWanted([] { return true; });
    PaintWatch watch;
    watch.keepRunning = true;
    watch.inside = [] {
        QEventLoop loop;
        QTimer::singleShot(40, &loop, &QEventLoop::quit);
        loop.exec();
    };
    window->webWidget()->installEventFilter(&watch);
    const int before = grabber.grabCount();
    // The window paints its page; the grabber's timer comes due inside.
    for (int i = 0; i < 20; ++i) {
        window->webWidget()->repaint();
        QTest::qWait(5);
    }
    watch.inside = nullptr;
    EXPECT_TRUE(waitServing([&] { return grabber.grabCount() > before + 2; }, 60000)) << "grabbing goes on";
    window->webWidget()->removeEventFilter(&watch);
    EXPECT_EQ(watch.nestedPaints, 0) << "the page was painted inside its own painting";
    EXPECT_EQ(paintWarnings.loadRelaxed(), 0) << firstPaintWarning.toStdString();
}

} // namespace
