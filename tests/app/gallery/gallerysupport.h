#pragma once

// The gallery: the main program's windows opened as a person opens them, in one language
// and one theme per test, each window's picture saved under the build's
// test-output/gallery/<language>-<theme>/ and its texts measured (support/textfit.h).

#include "app/mainwindow/shelltestsupport.h"
#include "support/textfit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QTranslator>

#include <functional>
#include <memory>

class MainWindow;
class QMenu;
class QWidget;

namespace gallery {

struct Look
{
    int language; // 0 English, 1 Chinese, 2 Korean, 3 Vietnamese
    const char *theme;
};

// Named in test lists and failures by its language and theme.
void PrintTo(const Look &look, std::ostream *out);

// The eight looks, named for the test's name ("English_Dark").
const std::vector<Look> &allLooks();
std::string lookName(const ::testing::TestParamInfo<Look> &info);

// One gallery test: the data root seeded with the language and theme, the interface's
// catalogue installed, the main window made; openProject opens a project that holds
// every element kind.
class GalleryTest : public ::testing::TestWithParam<Look>
{
protected:
    void SetUp() override;
    void TearDown() override;

    bool openProject();
    // Measures the window's texts, saves its picture and keeps the findings.
    void look(QWidget *window, const QString &name);
    // Opens the menu as a pop-up, measures its entries and closes it again.
    void lookAtMenu(QMenu *menu, const QString &name);
    // Waits until a new top-level window of type T shows and returns it.
    template <class T>
    T *waitForWindow(int limitMs = 30000)
    {
        T *found = nullptr;
        shelltest::waitFor(
            [&] {
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) found = t;
                return found != nullptr;
            },
            limitMs);
        return found;
    }
    // Runs action, which opens a modal message box (and may wait in it); looks at the box
    // and leaves it with the button whose text is answer (or rejects it). False when no
    // box showed.
    bool lookAtBox(const std::function<void()> &action, const QString &name, const QString &answer = QString());
    // Looks at the top-level window of type T that action opens, then closes it.
    template <class T>
    void lookAtWindow(const std::function<void()> &action, const QString &name)
    {
        action();
        T *opened = waitForWindow<T>();
        QStringList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown << QString::fromLatin1(w->metaObject()->className());
        EXPECT_TRUE(opened) << name.toStdString() << " did not open; shown: " << shown.join(", ").toStdString();
        if (!opened) return;
        look(opened, name);
        opened->close();
        QCoreApplication::processEvents();
    }
    // Chooses (or, with a double click, opens) the zone of the real-time canvas whose
    // element is of that type, by a click on it as a person does.
    void clickZone(int elementType, bool doubleClick = false);
    // Fails the test with every finding kept so far.
    void expectNoFindings();

    QString shotFolder() const;
    void keep(textfit::Finding finding, const QString &where);
    // Texts the program asked the catalogue for that it does not hold.
    QStringList uncatalogued() const;

    shelltest::ShellEnvironment env;
    std::unique_ptr<MainWindow> window;
    textfit::Rules rules;
    QList<textfit::Finding> findings;
    QStringList looked;
    std::unique_ptr<QTranslator> watch;
    std::unique_ptr<QTimer> unexpectedBoxes;
    bool expectingBox = false;
};

} // namespace gallery
