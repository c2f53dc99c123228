/*
 * Creates the cover and the loading window as children of the main window, places them over it and
 * starts the animation. The QPointers turn null when either widget is deleted, by
 * hideLoadingWindow or along with its parent, so the next start makes a new one.
 */
#include "app/canvas/loadingui.h"

#include "app/canvas/loadcoverwidget.h"
#include "app/canvas/loadingwindow.h"
#include "app/common/lanstr.h"
#include "app/common/shellvalues.h"
#include "zvrender/foundation/debuglog.h"

#include <QPointer>

namespace {
QPointer<loadcoverwidget> s_cover;
QPointer<loadingwindow> s_window;
} // namespace

loadcoverwidget *loadingCover()
{
    return s_cover;
}

loadingwindow *loadingWindow()
{
    return s_window;
}

void StartLoadZvSchemeUI(const QString &text)
{
    WriteDebugLog("StartLoadZvSchemeUI begin, text:" + text.toStdString());
    if (!mainWindowInstance) return;
    if (!s_cover) s_cover = new loadcoverwidget(mainWindowInstance);
    if (!s_window) s_window = new loadingwindow(mainWindowInstance);
    // The size has to be set before prepareAnimation, which copies the window's width and height
    // into its canvas.
    const QRect r = mainWindowInstance->geometry();
    s_window->setGeometry((r.left() + r.right() - loadingwindow::kWidth) / 2,
                          (r.top() + r.bottom() - loadingwindow::kHeight) / 2, loadingwindow::kWidth,
                          loadingwindow::kHeight);
    s_cover->setGeometry(r);
    s_cover->show();
    s_window->show();
    // Must come before StartDraw, because beginDraw refuses an unprepared window.
    s_window->prepareAnimation(text.isEmpty() ? lanStr("The project is loading") : lanStr(text.toUtf8().constData()));
    s_window->StartDraw();
    WriteDebugLog("StartLoadZvSchemeUI end");
}

void hideLoadingWindow()
{
    if (s_window) {
        s_window->hide();
        // Deleting rather than just hiding matters: prepareAnimation works once per object, so a
        // reused window would keep its old text.
        delete s_window.data();
    }
    if (s_cover) {
        s_cover->hide();
        delete s_cover.data();
    }
}
