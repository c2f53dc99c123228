// The attribute dock in the main window through a session of library drops, zone and
// program selections, theme and language switches and window resizes: no panel of the
// dock resizes itself, or one of its tables, from inside a resize event.
#include "../mainwindow/shelltestsupport.h"

#include "app/attributes/attributemanagement.h"
#include "app/attributes/programattributewidgetbase.h"
#include "app/attributes/programwidget.h"
#include "app/attributes/zoneattributewidget.h"
#include "app/attributes/zoneattributewidgetbase.h"
#include "app/canvas/d3dmainwidget.h"
#include "app/common/dragpayload.h"
#include "app/common/shellvalues.h"
#include "app/library/fbasetreewidget.h"
#include "app/library/medialibrarywidget.h"
#include "app/mainwindow/mainwindow.h"
#include "app/programeditor/programeditorwidget.h"
#include "app/programs/fbaselistwidget.h"
#include "app/programs/programmanagementwidget.h"
#include "zvrender/foundation/canvasselectors.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QTreeWidgetItemIterator>
#include <QtTest>

#include <gtest/gtest.h>

#include <set>

using namespace shelltest;

namespace {

// Watches the resize events of the dock's panels and tables. Each is delivered from here,
// so that the watch knows when its delivery ends; a resize of a watched widget that
// arrives while another one's is still being delivered is a fault, except the width a
// panel's layout gives its own tables.
class ResizeNesting : public QObject
{
public:
    ResizeNesting() { qApp->installEventFilter(this); }
    ~ResizeNesting() override { qApp->removeEventFilter(this); }

    QStringList faults;
    int delivered = 0;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Resize || m_delivering.count(event) || !isWatched(object)) return false;
        auto *widget = static_cast<QWidget *>(object);
        const auto *resize = static_cast<QResizeEvent *>(event);
        for (QWidget *open : m_open) {
            const bool laidOut = widget->parentWidget() == open &&
                                 (!resize->oldSize().isValid() || resize->oldSize().height() == resize->size().height());
            if (!laidOut)
                faults << QStringLiteral("%1 %2x%3 -> %4x%5 inside the resize of %6")
                              .arg(widget->objectName())
                              .arg(resize->oldSize().width())
                              .arg(resize->oldSize().height())
                              .arg(resize->size().width())
                              .arg(resize->size().height())
                              .arg(open->objectName());
        }
        ++delivered;
        m_delivering.insert(event);
        m_open.push_back(widget);
        QCoreApplication::sendEvent(object, event);
        m_open.pop_back();
        m_delivering.erase(event);
        return true;
    }

private:
    static bool isWatched(QObject *object)
    {
        return qobject_cast<ZoneAttributeWidget *>(object) || qobject_cast<ZoneAttributeWidgetBase *>(object) ||
               qobject_cast<ProgramWidget *>(object) || qobject_cast<ProgramAttributeWidgetBase *>(object);
    }

    std::set<QEvent *> m_delivering;
    std::vector<QWidget *> m_open;
};

class AttributeResizes : public WindowTest
{
protected:
    // The Material tree's row of the element with that name.
    QTreeWidgetItem *libraryRow(const QString &name) const
    {
        FBaseTreeWidget *tree = window->mediaLibrary()->materialTree();
        for (QTreeWidgetItemIterator it(tree); *it; ++it) {
            const auto element = tree->elementOfItem(*it);
            if (element && QString::fromStdWString(element->getName()) == name) return *it;
        }
        return nullptr;
    }
    // The row dragged from the library and dropped on the canvas at that point.
    void drop(QTreeWidgetItem *row, D3DMainWidget *canvas, const QPoint &at)
    {
        window->mediaLibrary()->materialTree()->setCurrentItem(row);
        QMimeData data;
        data.setData(libraryItemMimeType, QByteArray());
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &dropped);
        QCoreApplication::processEvents();
    }
    void chooseLanguage(int index)
    {
        if (QAction *language = entry(menuNamed(window->menuBarWidget(), "languageMenu"), index)) language->trigger();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(AttributeResizes, NoPanelResizesItselfFromInsideAResizeEvent)
{
    window = makeMainWindow();
    ASSERT_TRUE(window->openProject(env.copySampleProject()));
    D3DMainWidget *real = window->programEditor()->realCanvas();
    ASSERT_TRUE(waitFor([&] { return real->isRunning() && real->framesPresented() >= 2; }));
    auto *dock = window->findChild<AttributeManagement *>();
    ASSERT_TRUE(dock);
    // A known view: zoom 4 with the canvas point (0, 0) at the widget's corner, and drops
    // that make zones of 400 x 400 units at the point.
    real->canvas()->zoom = 4;
    real->canvas()->viewX = 0;
    real->canvas()->viewY = 0;
    real->canvas()->fitToScreen = false;
    const QStringList materials = {"sample.mp4", "sample.png", "sample.m4a"};
    std::vector<QTreeWidgetItem *> rows;
    for (const QString &name : materials) {
        rows.push_back(libraryRow(name));
        ASSERT_TRUE(rows.back()) << name.toStdString();
    }
    const QPoint spots[] = {QPoint(40, 40), QPoint(170, 40), QPoint(300, 40)};
    const QPoint inside(50, 50);

    ResizeNesting watch;
    const QRect geometry = window->geometry();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 3; ++i) {
            // Each spot gets another kind every round, and with it another set of tables.
            drop(rows[size_t((i + round) % 3)], real, spots[i]);
            QTest::mouseClick(real, Qt::LeftButton, Qt::NoModifier, spots[i] + inside);
            QCoreApplication::processEvents();
        }
        ASSERT_EQ(dock->displayMode, 1) << "a zone's tables are shown";
        // The program's tile: the program panel takes the dock's place.
        QListWidget *programs = window->programManagement()->currentList();
        ASSERT_TRUE(programs && programs->count() > 1);
        QTest::mouseClick(programs->viewport(), Qt::LeftButton, Qt::NoModifier,
                          programs->visualItemRect(programs->item(1)).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(dock->displayMode, 0) << "the program's tables are shown";
        (round % 2 ? window->lightAction() : window->darkAction())->trigger();
        QCoreApplication::processEvents();
        chooseLanguage(round % 2 ? 0 : 1);
        for (const QPoint &spot : spots) {
            QTest::mouseClick(real, Qt::LeftButton, Qt::NoModifier, spot + inside);
            QCoreApplication::processEvents();
        }
        window->setGeometry(geometry.adjusted(0, 0, -200 * (round + 1), -100));
        QCoreApplication::processEvents();
        window->setGeometry(geometry);
        for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    }
    EXPECT_GT(watch.delivered, 0) << "the watch saw the dock's resizes";
    EXPECT_TRUE(watch.faults.isEmpty()) << watch.faults.join("\n").toStdString();
}
