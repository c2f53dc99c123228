// The "Output Management" dialog on a project of its own: Apply copies and Cancel keeps
// what was applied, the lists and the panels following the selection, rows that remove
// their areas, the toggles, adding a display from the monitor table, the display marks,
// and splitting by grid and by size with the splits that are refused.
#include "layouttestsupport.h"

#include "app/canvas/d3dvirtualwidget.h"
#include "app/layout/customdisplay.h"
#include "app/layout/customsplitscreen.h"
#include "app/layout/displaymarkwidget.h"
#include "app/layout/displayvirtualwidget.h"
#include "app/layout/screenmanagement.h"
#include "app/layout/screenmanagementform.h"
#include "app/layout/screenmanagementlist.h"
#include "app/layout/screenoutput.h"

#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvdisplay.h"
#include "zvrender/scene/zvscreenstencil.h"

#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>

using namespace layouttest;
using shelltest::BoxAnswerer;
using shelltest::waitFor;

namespace {

// Reads the texts from the row widgets, not from the list items. An item without a row widget is
// skipped, so the result can be shorter than the list.
QStringList rowTexts(QListWidget *list, const ScreenManagement &dialog)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (const ScreenManagementList *row = dialog.rowOf(list->item(i))) texts << row->text();
    return texts;
}

// One display or screen as the project held it at a moment. The address is part of the comparison,
// so a copy with equal values still counts as a change. It is compared and not dereferenced, so
// the area may be gone by then.
struct AreaState
{
    const void *object;
    ZvRectValues rect;
    std::wstring name;
    bool operator==(const AreaState &o) const
    {
        return object == o.object && rect.x == o.rect.x && rect.y == o.rect.y && rect.width == o.rect.width &&
               rect.height == o.rect.height && name == o.name;
    }
};

// Takes the project's own lists, not the temporary ones the dialog edits. Displays come first and
// then screens, each in list order, so a changed order also makes two states differ.
std::vector<AreaState> stateOf(const ZvScheme &scheme)
{
    std::vector<AreaState> out;
    for (const auto &d : scheme.getDisplays()) out.push_back({d.get(), d->rectSnapshot().getRect(), d->getName()});
    for (const auto &s : scheme.getScreens()) out.push_back({s.get(), s->rectSnapshot().getRect(), s->getName()});
    return out;
}

// Every line of the debug log files below the data root.
QString debugLog(const shelltest::ShellEnvironment &env)
{
    QString text;
    const QDir folder(env.dataRoot() + "log");
    for (const QString &name : folder.entryList({"Debug_*.txt"}, QDir::Files))
        text += QString::fromUtf8(testenv::readFile(folder.filePath(name)));
    return text;
}

} // namespace

// Follows one edit through Apply, further edits and Cancel. The state taken right after Apply is
// the reference: it must survive the later edits unchanged, down to the object addresses.
TEST_F(LayoutTest, ApplyCommitsCopiesSoEditsAfterItAreDroppedByCancel)
{
    addDisplay(0, 0, 1920, 1080);
    addScreen(0, 0, 960, 1080);
    open();
    ScreenManagementForm &ui = dialog->form();
    EXPECT_EQ(rowTexts(ui.listWidget_output, *dialog), QStringList{"Output(1920*1080)"});
    EXPECT_EQ(rowTexts(ui.listWidget_screen, *dialog), QStringList{"Screen1(960*1080)"});
    EXPECT_FALSE(dialog->outputPanel->isEnabled()) << "nothing selected yet";

    // An edit, then Apply: the project holds copies of the edited lists, one notice goes.
    ui.pushButton_sceen_add->click();
    // The dialog works on the temporary lists, so the added screen shows up there before the
    // project has it.
    ASSERT_EQ(scheme->getTempScreens().size(), 2u);
    EXPECT_EQ(dialog->panelKind, 1) << "the new screen is selected and shown";
    ui.pushButton_8->click();
    // Adding the screen sent nothing; the single command comes from Apply and carries both
    // screens.
    ASSERT_EQ(commands.sent.size(), 1);
    EXPECT_EQ(commands.sent[0].value("method").toString(), "screenchange");
    EXPECT_EQ(commands.sent[0].value("params").toObject().value("screens").toArray().size(), 2);
    const std::vector<AreaState> applied = stateOf(*scheme);
    // One display and two screens make three entries.
    ASSERT_EQ(applied.size(), 3u);
    // Compares every temporary screen with every project screen by pointer. One shared object
    // would let a later edit reach the project without Apply.
    for (const auto &temp : scheme->getTempScreens())
        for (const auto &screen : scheme->getScreens()) EXPECT_NE(temp, screen) << "the project keeps copies";

    // Edits after the Apply: a name, a size, a removed display, one more screen.
    const auto edited = scheme->getTempScreens().front();
    dialog->form().listWidget_screen->setCurrentRow(0);
    // setCurrentRow does not emit itemClicked, so the slot is called directly to select the screen
    // behind the row.
    dialog->on_listWidget_screen_itemClicked(ui.listWidget_screen->item(0));
    ASSERT_EQ(dialog->screenPanel->screen(), edited);
    dialog->screenPanel->findChild<QLineEdit *>("lineEdit_name")->setText("Renamed");
    dialog->screenPanel->findChild<QSpinBox *>("spinBox_w")->setValue(500);
    // The panel writes at once into the temporary screen, so there is a real edit for Cancel to
    // drop.
    EXPECT_EQ(edited->getName(), L"Renamed");
    dialog->removeOutputRow(scheme->getTempDisplays().front());
    ui.pushButton_sceen_add->click();
    EXPECT_TRUE(scheme->getTempDisplays().empty());

    cancel();
    // cancel() runs the deferred deletion, and the Destruct handler in open() has cleared the
    // pointer by now.
    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(stateOf(*scheme) == applied) << "Cancel keeps the applied objects and values";
    EXPECT_EQ(commands.sent.size(), 1) << "nothing more was sent";

    // The next opening starts from what was applied.
    open();
    EXPECT_EQ(rowTexts(dialog->form().listWidget_output, *dialog), QStringList{"Output(1920*1080)"});
    // The first screen is back at 960 wide under its old name, not 500 and "Renamed". The second
    // one is the screen added before Apply; the one added afterwards is gone.
    EXPECT_EQ(rowTexts(dialog->form().listWidget_screen, *dialog), (QStringList{"Screen1(960*1080)", "Screen2(1920*1080)"}));
}

// Separates two kinds of state: areas are edited in temporary lists and vanish on Cancel, while
// the three toggles act on the project directly and keep their new values.
TEST_F(LayoutTest, CancelWithoutApplyChangesNothingButTheTogglesStay)
{
    addDisplay(0, 0, 1920, 1080);
    open();
    const std::vector<AreaState> before = stateOf(*scheme);
    ScreenManagementForm &ui = dialog->form();
    dialog->addOutput(1920, 0, 1280, 720, "Side", "");
    ui.pushButton_sceen_add->click();
    // The toggles are compared with their starting values, so the test holds whichever way they
    // stand at first.
    const bool preview = scheme->isPreviewDisplay(), names = scheme->isScreenNameDisplay(),
               linkage = scheme->isScreenLinkage();
    ui.pushButton_real_previewDisplay->click();
    ui.pushButton_real_screenNameDisplay->click();
    ui.pushButton_virtual_screenLinkage->click();
    // The linkage button also reaches the temporary screens: the one just added takes the new
    // value of the toggle.
    EXPECT_EQ(scheme->getTempScreens().front()->isOutputLinked(), !linkage);
    cancel();
    EXPECT_TRUE(stateOf(*scheme) == before);
    // Without Apply no screen change is announced, although two areas were added and three toggles
    // switched.
    EXPECT_TRUE(commands.sent.isEmpty());
    EXPECT_NE(scheme->isPreviewDisplay(), preview);
    EXPECT_NE(scheme->isScreenNameDisplay(), names);
    EXPECT_NE(scheme->isScreenLinkage(), linkage);
    EXPECT_EQ(scheme->getCurrentDisplay(), nullptr) << "closing leaves nothing selected";
    EXPECT_EQ(scheme->getCurrentScreen(), nullptr);
}

// The log files are read whole after each close, so the counts add up: one line of each kind after
// the first close and two after the second. A close handled twice would show as a higher count.
TEST_F(LayoutTest, EachCloseWritesItsCloseLinesOnce)
{
    addDisplay(0, 0, 1920, 1080);
    for (int close = 1; close <= 2; ++close) {
        open();
        dialog->form().pushButton_7->click();
        // Carries out the deletion that the Destruct handler posted, so the second round opens a
        // fresh dialog.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(dialog, nullptr);
        const QString log = debugLog(env);
        EXPECT_EQ(log.count("ScreenManagement::closeEvent start"), close) << log.toStdString();
        EXPECT_EQ(log.count("ScreenManagement::closeEvent finished"), close);
    }
}

// Walks from selecting rows to deleting them, checking each time that the list, the panel and the
// temporary lists agree. The display covers both screens, so removing it would show any wrong
// removal of what lies inside it.
TEST_F(LayoutTest, RowsSelectTheirAreaAndRemoveOnlyTheirOwn)
{
    const auto display = addDisplay(0, 0, 1920, 1080);
    addScreen(0, 0, 960, 540);
    addScreen(960, 0, 960, 540);
    open();
    ScreenManagementForm &ui = dialog->form();
    // The slots are called directly with the item, standing in for a click on the row.
    dialog->on_listWidget_output_itemClicked(ui.listWidget_output->item(0));
    EXPECT_EQ(dialog->panelKind, 0);
    EXPECT_TRUE(dialog->outputPanel->isVisible());
    EXPECT_TRUE(dialog->outputPanel->isEnabled());
    EXPECT_EQ(ui.listWidget_output->currentRow(), 0);
    dialog->on_listWidget_screen_itemClicked(ui.listWidget_screen->item(1));
    EXPECT_EQ(dialog->panelKind, 1);
    // The two panels take turns: selecting a screen hides the output panel that the display row
    // had brought up.
    EXPECT_FALSE(dialog->outputPanel->isVisible());
    EXPECT_EQ(ui.listWidget_screen->currentRow(), 1);
    // Deselected: the panel in use is disabled but keeps what it shows.
    scheme->selectAreaQuiet(nullptr);
    EXPECT_FALSE(dialog->screenPanel->isEnabled());
    EXPECT_TRUE(dialog->screenPanel->isVisible());

    // The delete button of the output row removes the display alone; its screens stay.
    dialog->rowOf(ui.listWidget_output->item(0))->deleteButton()->click();
    EXPECT_EQ(ui.listWidget_output->count(), 0);
    EXPECT_TRUE(scheme->getTempDisplays().empty());
    EXPECT_EQ(ui.listWidget_screen->count(), 2);
    EXPECT_EQ(scheme->getTempScreens().size(), 2u);
    // An area without a row changes nothing.
    dialog->removeScreenRow(std::make_shared<ZvScreenStencil>(0, 0, 10u, 10u, 1, 1));
    EXPECT_EQ(scheme->getTempScreens().size(), 2u);
    // After this deletion the second screen is left, in the list and in the temporary list alike.
    dialog->rowOf(ui.listWidget_screen->item(0))->deleteButton()->click();
    EXPECT_EQ(ui.listWidget_screen->count(), 1);
    EXPECT_EQ(scheme->getTempScreens().size(), 1u);
    (void)display;
}

// Each fake monitor is written as width x height, then its x and y, so the second one lies at
// -1280, -720. The display added here carries the id of the first monitor, which is what makes
// that row read as bound.
TEST_F(LayoutTest, TheAddDisplayTableListsTheMonitorsAndRefusesASizeWithoutArea)
{
    FakeMonitors monitors("1920x1080+0+0,1280x720+-1280+-720");
    addDisplay(0, 0, 1920, 1080, L"FAKE-1|||");
    open();
    dialog->form().pushButton_output_add->click();
    auto *add = dialog->findChild<CustomDisplay *>();
    ASSERT_NE(add, nullptr);
    QStandardItemModel *model = add->model();
    // The custom row comes first and the two monitors follow, so monitor 1 is in row 1.
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->item(0, 0)->text(), "Custom");
    EXPECT_EQ(model->item(1, 0)->text(), "Display1/Primary screen");
    EXPECT_EQ(model->item(2, 0)->text(), "Display2/Auxiliary screen");
    EXPECT_EQ(model->item(2, 1)->text(), "-1280,-720");
    EXPECT_EQ(model->item(2, 2)->text(), "1280*720");
    EXPECT_EQ(model->item(1, 3)->text(), "Binding");
    EXPECT_EQ(model->item(2, 3)->text(), "Not yet bound");

    QList<QList<QVariant>> announced;
    // Records every announcement with its arguments, so a refused size can be told from an
    // accepted one by the empty list.
    QObject::connect(add, &CustomDisplay::AddDisplayFunc, [&](int x, int y, int w, int h, QString name, QString id) {
        announced << QList<QVariant>{x, y, w, h, name, id};
    });
    // The custom row: 1920, 1080 as its place, the typed size, no id. A size of 0 is refused.
    add->table()->setCurrentIndex(model->index(0, 0));
    // Setting the current index does not emit clicked, so the slot is called as well; it fills the
    // size fields, as the 1920 below shows.
    add->on_tableView_clicked(model->index(0, 0));
    EXPECT_EQ(add->widthEdit()->text(), "1920");
    add->widthEdit()->setText("0");
    {
        // The answerer is set up before the click and asked after it, because the warning comes
        // and goes while the click is being handled. The block ends its life before the next
        // click, which must bring no box.
        BoxAnswerer box("OK");
        add->findChild<QPushButton *>("pushButtonAdd")->click();
        EXPECT_TRUE(box.answered());
    }
    EXPECT_TRUE(announced.isEmpty());
    add->widthEdit()->setText("800");
    add->heightEdit()->setText("600");
    add->findChild<QPushButton *>("pushButtonAdd")->click();
    ASSERT_EQ(announced.size(), 1);
    // The typed 800 x 600 changes the size alone; the place stays 1920, 1080. The empty last value
    // means that no monitor is bound.
    EXPECT_EQ(announced[0], (QList<QVariant>{1920, 1080, 800, 600, "Custom", ""}));
    // The display joins the list at its end, selected, with the output panel on it.
    const QStringList rows = rowTexts(dialog->form().listWidget_output, *dialog);
    EXPECT_EQ(rows.back(), "Custom(800*600)");
    EXPECT_EQ(dialog->form().listWidget_output->currentRow(), rows.size() - 1);
    EXPECT_EQ(dialog->panelKind, 0);
    // The panel must hold the same object as the temporary list, or edits made in it would be
    // lost.
    EXPECT_EQ(dialog->outputPanel->display(), scheme->getTempDisplays().back());
}

// A mark is 160 x 200 and stands 20 pixels in from the right and bottom edges. On the first
// monitor x is 100 + 800 - 180 = 720, and 720 + 160 = 880 leaves 20 up to the edge at 900.
TEST_F(LayoutTest, DisplayMarksStandInTheCornerOfEveryMonitorUntilHiddenOrClosed)
{
    FakeMonitors monitors("800x600+100+100,640x480+900+100");
    open();
    QPushButton *mark = dialog->form().pushButton_mark;
    EXPECT_EQ(mark->text(), "Show Display Marks");
    mark->click();
    EXPECT_EQ(mark->text(), "Hide Display Marks");
    ASSERT_EQ(dialog->marks().size(), 2u);
    EXPECT_EQ(dialog->marks()[0]->geometry(), QRect(100 + 800 - 180, 100 + 600 - 220, 160, 200));
    EXPECT_EQ(dialog->marks()[0]->text(), "1");
    // Here x is 900 + 640 - 180 = 1360 and y is 100 + 480 - 220 = 360, so each mark follows its
    // own monitor's place and size.
    EXPECT_EQ(dialog->marks()[1]->geometry(), QRect(900 + 640 - 180, 100 + 480 - 220, 160, 200));
    EXPECT_EQ(dialog->marks()[1]->text(), "2");
    EXPECT_TRUE(dialog->marks()[0]->isVisible());
    mark->click();
    EXPECT_TRUE(dialog->marks().empty());
    // The marks are shown once more so that the dialog is cancelled with them up; the next opening
    // must start without them and with the first button text.
    mark->click();
    EXPECT_EQ(dialog->marks().size(), 2u);
    cancel();
    open();
    EXPECT_TRUE(dialog->marks().empty());
    EXPECT_EQ(dialog->form().pushButton_mark->text(), "Show Display Marks");
}

// Goes through the panel in the order bind, unbind, edit, split. Each split selects its last new
// screen, so the display has to be selected again before the panel can act on it once more.
TEST_F(LayoutTest, TheDisplayPanelBindsAMonitorAndSplitsByItsButtons)
{
    FakeMonitors monitors("1920x1080+0+0,1280x720+-1920+-1080");
    addDisplay(0, 0, 1920, 1080, L"FAKE-2|||");
    open();
    const auto display = scheme->getTempDisplays().front();
    // A deliberately stale value: selecting the display must replace it with the monitor's -1920.
    display->setRealX(5);
    scheme->selectArea(display);
    DisplayVirtualWidget *panel = dialog->outputPanel;
    auto *port = panel->findChild<QComboBox *>("comboBox_displayport");
    // Entry 0 stands for no monitor and the two monitors follow, so FAKE-2 is entry 2.
    EXPECT_EQ(port->count(), 3);
    EXPECT_EQ(port->itemText(2), "2,1280*720/Auxiliary screen");
    EXPECT_EQ(port->currentIndex(), 2);
    // While a monitor is bound its rectangle decides, so the fields for the physical place are
    // locked until the display is unbound.
    EXPECT_FALSE(panel->findChild<QWidget *>("widget_Physicaldisplay")->isEnabled());
    // Bound: the monitor's desktop rectangle is copied in, negative place and all.
    EXPECT_EQ(display->getRealX(), -1920);
    EXPECT_EQ(display->getRealY(), -1080);
    EXPECT_EQ(display->getRealW(), 1280);
    port->setCurrentIndex(0);
    EXPECT_EQ(display->getDeviceId(), L"");
    EXPECT_TRUE(panel->findChild<QWidget *>("widget_Physicaldisplay")->isEnabled());
    EXPECT_EQ(display->getRealW(), 1280) << "unbinding keeps the rectangle";
    // Geometry from a canvas does not write back.
    panel->setGeometryValues(1, 2, 3, 4);
    EXPECT_EQ(display->rectSnapshot().getRect().width, 1920u);
    // A change made in the field itself does reach the display, unlike the call above.
    panel->findChild<QSpinBox *>("spinBox_w")->setValue(1000);
    EXPECT_EQ(display->rectSnapshot().getRect().width, 1000u);
    // Back to the full width, so that the split below gives columns of 960.
    panel->findChild<QSpinBox *>("spinBox_w")->setValue(1920);

    // Two by two: four screens in reading order, each listed, the last selected.
    panel->findChild<QPushButton *>("pushButton_2bg2yr")->click();
    ASSERT_EQ(scheme->getTempScreens().size(), 4u);
    std::vector<ZvRectValues> cells;
    for (const auto &screen : scheme->getTempScreens()) cells.push_back(screen->rectSnapshot().getRect());
    // Half of 1920 is 960 and half of 1080 is 540. Cell 1 being the right one and cell 2 the lower
    // left one proves the reading order.
    EXPECT_EQ(cells[1].x, 960);
    EXPECT_EQ(cells[2].y, 540);
    EXPECT_EQ(cells[3].width, 960u);
    EXPECT_EQ(dialog->form().listWidget_screen->count(), 4);
    EXPECT_EQ(scheme->getCurrentScreen(), scheme->getTempScreens().back());
    // Four stacked bands make four rows.
    scheme->selectArea(display);
    panel->findChild<QPushButton *>("pushButton_1b1g1rleft")->click();
    // The four new screens join the four from the first split; a split does not replace earlier
    // screens.
    ASSERT_EQ(scheme->getTempScreens().size(), 8u);
    // 1080 divided by four rows gives 270.
    EXPECT_EQ(scheme->getTempScreens().back()->rectSnapshot().getRect().height, 270u);

    // A display three units high cannot hold four rows: refused with a warning.
    scheme->selectArea(display);
    panel->findChild<QSpinBox *>("spinBox_h")->setValue(3);
    // Must exist before the click, since the warning is answered while the click is handled.
    BoxAnswerer box("OK");
    panel->findChild<QPushButton *>("pushButton_1b1g1rleft")->click();
    EXPECT_TRUE(box.answered());
    EXPECT_EQ(box.text(), "The number of rows and columns must not exceed the display width and height.");
    // A refused split adds nothing, not even the rows that would have fitted.
    EXPECT_EQ(scheme->getTempScreens().size(), 8u);
}

// Mixes both ways of making screens, four from a split and one from the add button, and looks at
// the ids in the first command sent after them.
TEST_F(LayoutTest, TheFirstScreenChangeAfterASplitNamesEveryNewScreenByItsOwnId)
{
    addDisplay(0, 0, 1920, 1080);
    open();
    scheme->selectArea(scheme->getTempDisplays().front());
    dialog->outputPanel->findChild<QPushButton *>("pushButton_2bg2yr")->click();
    dialog->form().pushButton_sceen_add->click();
    ASSERT_EQ(scheme->getTempScreens().size(), 5u);
    dialog->form().pushButton_8->click();
    ASSERT_EQ(commands.sent.size(), 1);
    const QJsonArray screens = commands.sent[0].value("params").toObject().value("screens").toArray();
    ASSERT_EQ(screens.size(), 5);
    // Lower-case hex digits in groups of 8, 4, 4, 4 and 12, without braces. The anchors refuse
    // anything before or after.
    const QRegularExpression uuid(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    QSet<QString> ids;
    for (const QJsonValue &screen : screens) {
        const QString id = screen.toObject().value("id").toString();
        EXPECT_TRUE(uuid.match(id).hasMatch()) << id.toStdString();
        // A set drops duplicates, so five entries at the end mean five different ids.
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 5) << "each screen its own id";
}

// Tries the refused sizes first, while no screens exist, then one split of each kind that fits.
// The order matters: a successful split leaves a screen current, and the last case relies on that.
TEST_F(LayoutTest, TheSplitDialogCutsByGridAndBySizeAndRefusesTooManyCells)
{
    addDisplay(0, 0, 800, 600);
    open();
    const auto display = scheme->getTempDisplays().front();
    scheme->selectArea(display);
    std::list<std::shared_ptr<ZvScreenStencil>> last;
    // Opens a split dialog wired to two receivers: the virtual canvas, which adds the screens to
    // the project's temporary list, and a lambda that keeps the latest batch for the checks.
    auto openSplit = [&] {
        auto *split = new CustomSplitScreen(scheme, nullptr);
        QObject::connect(split, &CustomSplitScreen::AddScreens, dialog->virtualCanvas, &D3DVirtualWidget::AddScreens);
        QObject::connect(split, &CustomSplitScreen::AddScreens,
                         [&](std::list<std::shared_ptr<ZvScreenStencil>> screens) { last = screens; });
        split->show();
        // The dialog may delete itself when it closes; a QPointer turns null then instead of
        // dangling.
        return QPointer<CustomSplitScreen>(split);
    };
    struct Refused
    {
        int rows, columns;
        const char *text;
    };
    // Each row breaks one rule alone. 33 x 32 is 1056 cells, over 1024, yet fits 800 x 600. 801
    // columns or 601 rows stay below 1024 cells but are one more than the display has units.
    const Refused refused[] = {
        {33, 32, "The number of screens is greater than 1024, exceeding the limit."},
        {1, 801, "The number of rows and columns must not exceed the display width and height."},
        {601, 1, "The number of rows and columns must not exceed the display width and height."},
    };
    for (const Refused &row : refused) {
        QPointer<CustomSplitScreen> split = openSplit();
        EXPECT_EQ(split->pages()->currentIndex(), CustomSplitScreen::GridPage);
        split->rowBox()->setValue(row.rows);
        split->columnBox()->setValue(row.columns);
        BoxAnswerer box("OK");
        split->findChild<QPushButton *>("pushButton_ok")->click();
        EXPECT_TRUE(box.answered());
        EXPECT_EQ(box.text(), row.text) << row.rows << "x" << row.columns;
        EXPECT_TRUE(split->isVisible()) << "stays open after a warning";
        // Closed by hand because a refusal leaves it open, and the next round opens its own.
        split->close();
    }
    // None of the three refusals may have left screens behind.
    EXPECT_TRUE(scheme->getTempScreens().empty());

    // 1 x 800 fits an 800-wide display.
    QPointer<CustomSplitScreen> split = openSplit();
    // The largest count of columns that fits: every cell is one unit wide, and 800 cells stay
    // below the limit of 1024.
    split->rowBox()->setValue(1);
    split->columnBox()->setValue(800);
    split->findChild<QPushButton *>("pushButton_ok")->click();
    EXPECT_EQ(last.size(), 800u);
    // isNull is asked first, since the dialog may already be deleted and must not be touched then.
    EXPECT_TRUE(split.isNull() || !split->isVisible()) << "closed after the split";
    EXPECT_EQ(dialog->form().listWidget_screen->count(), 800);
    EXPECT_EQ(scheme->getCurrentScreen(), last.back());

    // By size: W 500 on an 800-wide display is one per row; three stack downwards.
    scheme->selectArea(display);
    // The split before this left its last screen current, which is why the display was selected
    // again.
    split = openSplit();
    split->findChild<QRadioButton *>("radioButton_2")->click();
    EXPECT_EQ(split->pages()->currentIndex(), CustomSplitScreen::SizePage);
    split->widthBox()->setValue(500);
    split->heightBox()->setValue(200);
    split->countBox()->setValue(3);
    split->findChild<QPushButton *>("pushButton_ok")->click();
    // The batch holds the new screens alone, so the 800 from the grid split do not count here.
    ASSERT_EQ(last.size(), 3u);
    // The three screens start at 0, 200 and 400, and the last one ends at 600, exactly the
    // display's height.
    EXPECT_EQ(last.back()->rectSnapshot().getRect().y, 400);
    EXPECT_EQ(last.back()->rectSnapshot().getRect().x, 0);

    // With a screen current, OK does nothing.
    split = openSplit();
    // The split by size has just left its last screen selected, so no display is current for this
    // click.
    split->findChild<QPushButton *>("pushButton_ok")->click();
    EXPECT_TRUE(split->isVisible());
    split->close();
}

// Moves, resizes and turns the output rectangle away from the screen, then brings it back with the
// three reset buttons. The screen's own 300, 200 and 1280 x 720 are the values to return to.
TEST_F(LayoutTest, TheScreenPanelResetsTheOutputRectangleOntoTheScreen)
{
    const auto screen = addScreen(300, 200, 1280, 720);
    open();
    const auto edited = scheme->getTempScreens().front();
    scheme->selectArea(edited);
    ScreenOutput *panel = dialog->screenPanel;
    // Linking is switched off first, so the output rectangle can take values of its own while the
    // screen keeps its place.
    edited->setOutputLinked(false);
    panel->findChild<QSpinBox *>("spinBox_realX")->setValue(100);
    panel->findChild<QSpinBox *>("spinBox_realY")->setValue(50);
    panel->findChild<QSpinBox *>("spinBox_realW")->setValue(800);
    panel->findChild<QSpinBox *>("spinBox_realH")->setValue(600);
    panel->findChild<QSpinBox *>("spinBox_angleReset")->setValue(90);
    EXPECT_EQ(edited->outputRectSnapshot().angle, 90);
    // Resets the angle alone; the row text checked next still shows the changed 800 x 600.
    panel->findChild<QPushButton *>("pushButton_angleReset")->click();
    EXPECT_EQ(edited->outputRectSnapshot().angle, 0);
    // The turn told the dialog: the screen's row shows the output size.
    EXPECT_EQ(dialog->rowOf(dialog->form().listWidget_screen->item(0))->text(), "Screen1(800*600)");
    // Place and size have a button each, so both are needed before the output matches the screen
    // again.
    panel->findChild<QPushButton *>("pushButton_posRest")->click();
    panel->findChild<QPushButton *>("pushButton_sizeReset")->click();
    EXPECT_EQ(edited->getOutputX(), 300);
    EXPECT_EQ(edited->getOutputY(), 200);
    EXPECT_EQ(edited->getOutputWidth(), 1280u);
    EXPECT_EQ(edited->getOutputHeight(), 720u);
    // The fields must follow the reset too, or the panel would go on showing 100 and the old
    // angle.
    EXPECT_EQ(panel->findChild<QSpinBox *>("spinBox_realX")->value(), 300);
    EXPECT_EQ(panel->findChild<QSpinBox *>("spinBox_angleReset")->value(), 0);
    // Loading writes nothing back.
    panel->setArea(edited);
    EXPECT_EQ(edited->getOutputWidth(), 1280u);
    (void)screen;
}
