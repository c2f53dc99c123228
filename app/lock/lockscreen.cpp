/*
 * Keeps one cover and one prompt for the program and switches them between shown and hidden.
 * Showing builds whichever widget is gone, sets the locked flag, places both from the main
 * window's current geometry and brings the prompt to the front last. Hiding clears the flag first,
 * after which showUnlockRefused() does nothing.
 */
#include "app/lock/lockscreen.h"

#include "app/common/shellvalues.h"
#include "app/lock/lockcoverwidget.h"
#include "app/lock/lockui.h"
#include "zvrender/foundation/settingsstore.h"

#include <QPointer>

namespace {

// QPointer turns null once the parent window deletes the widget, so the null checks below hold and
// the next lock builds a new one.
QPointer<lockcoverwidget> coverWidget;
QPointer<lockui> promptWidget;
bool screenLocked = false;

constexpr int kPromptWidth = 400;
constexpr int kPromptHeight = 240;

} // namespace

void showLockScreen()
{
    if (screenLocked || !mainWindowInstance) return;
    if (!coverWidget) coverWidget = new lockcoverwidget(mainWindowInstance);
    if (!promptWidget) {
        promptWidget = new lockui(mainWindowInstance);
        promptWidget->setFixedSize(kPromptWidth, kPromptHeight);
    }
    screenLocked = true;
    const QRect r = mainWindowInstance->geometry();
    coverWidget->setCoverOpacity(settingsInstance().opacity());
    // The cover hides the title row too: the window manager's frame where it draws one,
    // and nothing above the window where none does (a fixed 33 px hung over the screen).
    coverWidget->setGeometry(mainWindowInstance->frameGeometry());
    // A 1000 px wide window at x = 100 puts the prompt at 100 + (1000 - 400) / 2 = 400.
    promptWidget->setGeometry(r.x() + (r.width() - kPromptWidth) / 2, r.y() + (r.height() - kPromptHeight) / 2,
                              kPromptWidth, kPromptHeight);
    coverWidget->show();
    promptWidget->show();
    promptWidget->updateStyle();
    promptWidget->raise();
    promptWidget->activateWindow();
    promptWidget->repaint();
}

void showUnlockRefused()
{
    if (screenLocked && promptWidget) promptWidget->showWrongPassword();
}

void hideLockScreen()
{
    screenLocked = false;
    if (promptWidget && promptWidget->isVisible()) {
        promptWidget->hide();
        // The prompt is reused, so text left in the field would be there again at the next lock.
        promptWidget->clearPassword();
    }
    if (coverWidget && coverWidget->isVisible()) coverWidget->hide();
}

bool isScreenLocked()
{
    return screenLocked;
}

lockcoverwidget *lockCover()
{
    return coverWidget;
}

lockui *lockPrompt()
{
    return promptWidget;
}
