#include "gallerysupport.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/common/shellvalues.h"
#include "app/library/ndifinder.h"
#include "app/library/ndilayerfinder.h"
#include "app/mainwindow/mainwindow.h"
#include "app/mainwindow/shellstartup.h"
#include "app/programeditor/programeditorwidget.h"
#include "zvrender/element/collectionregistry.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/element/zvelementmanager.h"
#include "zvrender/element/zvfolderelement.h"
#include "platform/ndi/ndiruntime.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QTranslator>

namespace gallery {

namespace {

const char *const kLanguageNames[] = {"English", "Chinese", "Korean", "Vietnamese"};

// Asked first for every translation: passes the interface's catalogue on and notes each
// text of the "LanStr" context that the catalogue does not hold.
class CatalogueWatch : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        const QString found = appTranslator->translate(context, sourceText, disambiguation, n);
        if (found.isNull() && qstrcmp(context, "LanStr") == 0 && sourceText && *sourceText)
            missing.insert(QString::fromUtf8(sourceText));
        return found;
    }
    bool isEmpty() const override { return false; }
    mutable QSet<QString> missing;
};

// Names the project and the program keep as data, shown as they are in every language.
const QStringList kDataTexts = {QStringLiteral("主kv")};

} // namespace

const std::vector<Look> &allLooks()
{
    static const std::vector<Look> looks = {{0, "Dark"}, {0, "Light"}, {1, "Dark"}, {1, "Light"},
                                            {2, "Dark"}, {2, "Light"}, {3, "Dark"}, {3, "Light"}};
    return looks;
}

void PrintTo(const Look &look, std::ostream *out)
{
    *out << kLanguageNames[look.language] << " " << look.theme;
}

std::string lookName(const ::testing::TestParamInfo<Look> &info)
{
    return std::string(kLanguageNames[info.param.language]) + "_" + info.param.theme;
}

void GalleryTest::SetUp()
{
    const Look look = GetParam();
    env.seedSettings({QStringLiteral("language=%1").arg(look.language), QStringLiteral("autosave=true"),
                      QStringLiteral("style=%1").arg(QLatin1String(look.theme) == QLatin1String("Light") ? 4 : 3)});
    setCurScheme(nullptr);
    loadPathSettings();
    ASSERT_TRUE(installInterfaceLanguage()) << "catalogue of language " << look.language;
    watch = std::make_unique<CatalogueWatch>();
    QCoreApplication::installTranslator(watch.get());
    rules.englishOnly = look.language == 0;
    rules.dataTexts = kDataTexts;
    // As the program starts: the NDI layer (announcements stay on loopback), and a guard
    // that closes a box no step of the test expects, so that it fails instead of waiting.
    ndi::Runtime::initialize();
    setNdiFinderProvider(NdiLayerFinder::provider());
    unexpectedBoxes = std::make_unique<QTimer>();
    QObject::connect(unexpectedBoxes.get(), &QTimer::timeout, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || expectingBox) return;
        ADD_FAILURE() << "a box nobody asked for: " << box->windowTitle().toStdString() << ": "
                      << box->text().toStdString();
        this->look(box, QStringLiteral("unexpected-box"));
        box->reject();
    });
    unexpectedBoxes->start(200);
    window = shelltest::makeMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
}

void GalleryTest::TearDown()
{
    unexpectedBoxes.reset();
    shelltest::closeProjectAndWindow(window);
    QCoreApplication::removeTranslator(watch.get());
    QCoreApplication::removeTranslator(appTranslator);
    uiLanguage = 1;
}

QStringList GalleryTest::uncatalogued() const
{
    QStringList texts = static_cast<CatalogueWatch *>(watch.get())->missing.values();
    texts.sort();
    return texts;
}

bool GalleryTest::openProject()
{
    const QString sample = env.copySampleProject();
    const QString folder = QFileInfo(sample).absolutePath();
    const QString project = folder + QStringLiteral("/gallery.vlprj");
    QFile::remove(project);
    if (!QFile::copy(QString::fromUtf8(VELAMOR_GALLERY_DIR) + QStringLiteral("/gallery.vlprj"), project)) return false;
    // The one animated picture of the project.
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x36:rate=5:duration=1", "-y",
                  "file:" + folder + "/sources/spinner.gif"});
    ffmpeg.waitForFinished(60000);
    if (!window->openProject(project)) return false;
    // The canvas fits its view to the project before the first frame of the loop the open
    // started: a click placed by the view before that frame lands where nothing is (seen
    // under load: a double click on the caption opened nothing).
    D3DMainWidget *canvas = window->programEditor()->realCanvas();
    const long long before = canvas->framesPresented();
    return shelltest::waitFor([&] { return canvas->framesPresented() > before + 2; }, 60000);
}

QString GalleryTest::shotFolder() const
{
    const Look look = GetParam();
    return QStringLiteral("gallery/%1-%2").arg(QLatin1String(kLanguageNames[look.language]), QLatin1String(look.theme));
}

void GalleryTest::look(QWidget *target, const QString &name)
{
    ASSERT_TRUE(target);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(target->window()));
    // Layouts, queued restyling and the first frames of the canvases settle first.
    for (int i = 0; i < 10; ++i) QTest::qWait(30);
    textfit::saveShot(target, shotFolder(), name);
    for (const textfit::Finding &f : textfit::check(target, rules)) keep(f, name);
    looked << name;
}

void GalleryTest::lookAtMenu(QMenu *menu, const QString &name)
{
    ASSERT_TRUE(menu);
    menu->popup(window->mapToGlobal(QPoint(100, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    for (int i = 0; i < 5; ++i) QTest::qWait(20);
    textfit::saveShot(menu, shotFolder(), name);
    for (const textfit::Finding &f : textfit::checkMenu(menu, rules)) keep(f, name);
    menu->hide();
    looked << name;
}

void GalleryTest::keep(textfit::Finding finding, const QString &where)
{
    // The same text wrong the same way in the next picture of the same window is one finding.
    for (const textfit::Finding &f : findings)
        if (f.kind == finding.kind && f.where.endsWith(QStringLiteral(": ") + finding.where) && f.text == finding.text)
            return;
    finding.where = where + QStringLiteral(": ") + finding.where;
    findings << finding;
}

bool GalleryTest::lookAtBox(const std::function<void()> &action, const QString &name, const QString &answer)
{
    bool seen = false;
    expectingBox = true;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (seen || !box || !box->isVisible()) return;
        seen = true;
        poll.stop();
        look(box, name);
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer) {
                button->click();
                return;
            }
        box->reject();
    });
    poll.start(50);
    action();
    shelltest::waitFor([&] { return seen && !QApplication::activeModalWidget(); }, 30000);
    expectingBox = false;
    EXPECT_TRUE(seen) << name.toStdString() << ": no box showed";
    return seen;
}

void GalleryTest::clickZone(int elementType, bool doubleClick)
{
    D3DMainWidget *canvas = window->programEditor()->realCanvas();
    std::shared_ptr<ZvZone> zone;
    for (const auto &z : getCurScheme()->getRealScence()->getDrawList())
        if (z->getElement() && z->getElement()->getType() == elementType) zone = z;
    ASSERT_TRUE(zone) << "no zone of type " << elementType;
    const auto rect = zone->rectSnapshot();
    int x = 0, y = 0;
    canvas->canvasToWidget(int(rect.centerX), int(rect.centerY), &x, &y);
    ASSERT_TRUE(canvas->rect().contains(x, y)) << "zone of type " << elementType << " is out of sight";
    // The first click of a double click chooses the zone (QTest sends the second alone).
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    if (doubleClick) QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
    QCoreApplication::processEvents();
}

namespace {

// The names of the library's elements: data, which the usage dialog passes through the
// catalogue on purpose (a name that has a translation shows translated).
QSet<QString> libraryNames()
{
    QSet<QString> names;
    std::function<void(const std::list<std::shared_ptr<ZvElement>> &)> walk = [&](const auto &elements) {
        for (const auto &element : elements) {
            if (!element) continue;
            names.insert(QString::fromStdWString(element->getName()));
            if (const auto folder = std::dynamic_pointer_cast<ZvFolderElement>(element)) walk(folder->children);
        }
    };
    walk(ZvElementManager::GetInstance().m_Collections);
    return names;
}

} // namespace

void GalleryTest::expectNoFindings()
{
    const QSet<QString> names = libraryNames();
    for (const QString &text : uncatalogued())
        if (!names.contains(text))
            findings << textfit::Finding{textfit::Finding::Uncatalogued, QStringLiteral("LanStr"), text, QString()};
    EXPECT_TRUE(findings.isEmpty()) << findings.size() << " findings in " << looked.join(", ").toStdString()
                                    << " (pictures in test-output/" << shotFolder().toStdString() << "):\n"
                                    << textfit::describe(findings).toStdString();
}

} // namespace gallery
