/*
 * Builds what the attribute tests run on: a project made current for the life of one object,
 * elements whose media files need not exist, and helpers for rendering, message boxes and
 * screenshots. AttributeProject connects its own scheme and command recorder to the engine's and
 * the panels' global state, and undoes that when it goes. Tests make an element with one of the
 * factory functions, place it with addZone and select the zone, after which the panels react and
 * the recorder holds what they sent.
 */
#include "attributetestsupport.h"

#include "app/attributes/zoneattributewidgetbase.h"
#include "app/common/shellresources.h"
#include "app/common/styletable.h"
#include "zvrender/foundation/statictables.h"
#include "zvrender/element/elementfactory.h"
#include "zvrender/element/zvfolderelement.h"
#include "zvrender/element/installenginehooks.h"
#include "zvrender/elements/zvaudioelement.h"
#include "zvrender/elements/zvimageelement.h"
#include "zvrender/elements/zvvideoelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvcanvas.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/gpu/zvd3ddata.h"
#include "zvrender/gpu/zvd3dtexture.h"
#include "support/testenvironment.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace {

// Video and audio with a known channel layout, without a file to probe.
class StereoVideo : public ZvVideoElement
{
public:
    explicit StereoVideo(int channels)
        : ZvVideoElement(L"/nonexistent/clip.mp4", 640, 360, ZV_ELEMENT_VIDEO), m_channels(channels)
    {
    }
    // A count of 0 makes the clip silent, so one class covers media with and without sound.
    bool hasAudio() const override { return m_channels > 0; }
    int getChannelCount() const override { return m_channels; }

private:
    int m_channels;
};

class StereoAudio : public ZvAudioElement
{
public:
    explicit StereoAudio(int channels) : ZvAudioElement(L"/nonexistent/song.mp3", ZV_ELEMENT_AUDIO), m_channels(channels)
    {
    }
    bool hasAudio() const override { return m_channels > 0; }
    int getChannelCount() const override { return m_channels; }

private:
    int m_channels;
};

// One colour through the general pixel shader with the zone's colour values.
class ShadedElement : public ZvElement
{
public:
    explicit ShadedElement(QColor colour) : ZvElement(ZV_ELEMENT_IMAGE, L"/nonexistent/shaded.png"), m_colour(colour)
    {
    }
    int getWidth() const override { return 64; }
    int getHeight() const override { return 64; }
    ModeOptions getModeOptions() const override { return {{0, true}, {1, false}, {2, true}}; }
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &data, int,
                int transparency, int brightness, int saturation, int contrast) override
    {
        std::vector<uint8_t> pixels;
        // Sixteen pixels fill the 4 x 4 texture below. Each is written blue, green, red, alpha to
        // match the B8G8R8A8 format.
        for (int i = 0; i < 16; ++i)
            pixels.insert(pixels.end(), {uint8_t(m_colour.blue()), uint8_t(m_colour.green()),
                                         uint8_t(m_colour.red()), 255});
        ZvD3DTexture texture(0);
        if (!texture.init(data->m_D3DResource, pixels.data(), 4, 4, false, false, ZV_FORMAT_B8G8R8A8_UNORM))
            return false;
        // Percentages become shader factors: 50 gives brightness 0.0 and saturation and contrast
        // 1.0, while transparency 100 gives 1.0.
        const float constants[4] = {transparency / 100.0f, brightness * 2 / 100.0f - 1.0f, saturation * 2 / 100.0f,
                                    contrast * 2 / 100.0f};
        data->m_PS_General->setConstants(0, constants);
        vertexBuffer->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
        vertexBuffer->bind(0, 0);
        data->m_VS_General->bind();
        data->m_PS_General->bind();
        texture.bind(data->m_D3DResource->device(), data->m_D3DResource->context(), 0);
        // As a triangle strip, four vertices make the two triangles of one rectangle.
        vertexBuffer->draw(4, 0);
        return true;
    }

private:
    QColor m_colour;
};

} // namespace

namespace attrtest {

std::shared_ptr<ZvElement> shadedElement(QColor colour)
{
    return std::make_shared<ShadedElement>(colour);
}

QImage renderScene(const std::shared_ptr<ZvScence> &scene)
{
    // The picture passes through a file in this directory, so it is loaded into memory before the
    // directory object goes out of scope. A failed thumbnail gives a null image.
    testenv::TempDir dir;
    auto data = std::make_shared<ZvD3DData>();
    data->initOffscreen();
    const std::wstring path = dir.widePath("scene.png");
    if (!scene->makeThumbnail(std::make_shared<ZvCanvas>(), path, data)) return QImage();
    return QImage(QString::fromStdWString(path)).convertToFormat(QImage::Format_ARGB32);
}


// Members are constructed before this body runs, so the recorder already exists when its address
// is handed over. The panels keep that setting in static state, so only one such project should be
// alive at a time.
AttributeProject::AttributeProject() : scheme(std::make_shared<ZvScheme>())
{
    installEngineHooks();
    setCurScheme(scheme);
    ZoneAttributeWidgetBase::setCommandSink(&sink);
}

// The body runs before the members are destroyed, so the static sink is cleared while the recorder
// still exists. The current zone and scheme are reset too, so that nothing carries over into the
// next test.
AttributeProject::~AttributeProject()
{
    ZoneAttributeWidgetBase::setCommandSink(nullptr);
    ZoneAttributeWidgetBase::setCurrentZone(nullptr, nullptr);
    setCurScheme(nullptr);
}

std::shared_ptr<ZvScence> AttributeProject::scene() const
{
    return scheme->getRealScence();
}

std::shared_ptr<ZvZone> AttributeProject::addZone(const std::shared_ptr<ZvElement> &element, int x, int y, int w,
                                                  int h)
{
    const auto s = scene();
    auto zone = s->addZone(element, ZvAreaRect(x, y, uint32_t(w), uint32_t(h), 1), 1, s->getCanvasType(), false, false,
                           L"");
    // A null zone is passed on to the caller, so tests that depend on the zone should assert it
    // first.
    if (zone) {
        zone->setKeepProportion(false);
        zone->mediaAvailable = true; // the files are stand-ins
    }
    return zone;
}

// A null zone clears the selection.
void AttributeProject::select(const std::shared_ptr<ZvZone> &zone)
{
    scene()->setSelectedZone(zone);
}

std::shared_ptr<ZvElement> videoElement(int channels)
{
    return std::make_shared<StereoVideo>(channels);
}

std::shared_ptr<ZvElement> imageElement()
{
    return std::make_shared<ZvImageElement>(L"/nonexistent/picture.png", 640, 480, 1);
}

std::shared_ptr<ZvElement> audioElement(int channels)
{
    return std::make_shared<StereoAudio>(channels);
}

std::shared_ptr<ZvElement> folderElement()
{
    return makeFolderElement(L"Folder");
}

// Call this before the action that opens the box, since a modal box blocks its caller; the timer
// then fires from the box's own event loop. It goes on polling until a message box is the active
// modal widget, so use it only where one is expected, and keep the string alive until then.
void closeNextModalBox(QString *text)
{
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) return;
        if (text) *text = box->text();
        box->done(QMessageBox::Ok);
        timer->stop();
        // The timer is deleted later because this code runs inside its own signal.
        timer->deleteLater();
    });
    timer->start(20);
}

QString saveScreenshot(QWidget *widget, const QString &folder, const QString &name)
{
    const QString dir = qEnvironmentVariable("VELAMOR_BUILD_DIR") + "/test-output/" + folder;
    // Saving a picture does not create missing folders.
    QDir().mkpath(dir);
    const QString file = dir + "/" + name + ".png";
    widget->grab().save(file);
    // The path is returned whether or not the save worked; a caller finds out by loading the file.
    return file;
}

} // namespace attrtest
