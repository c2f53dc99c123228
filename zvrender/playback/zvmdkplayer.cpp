/*
 * Plays the picture and sound of one element on one canvas index and draws the picture into a
 * zone. Init makes the control and binds the element but does not load anything; open loads the
 * medium and makes the control first if there is none. The decoder side raises the decoded picture
 * count, and draw uses it to choose between the element's cached texture and the control's current
 * one. m_frameTextureMutex guards m_control and m_frameTexture, and methods work on their own
 * shared pointer to the control, so it outlives a release or replacement that happens meanwhile.
 */
#include "playback/zvmdkplayer.h"

#include "element/zvelement.h"
#include "foundation/debuglog.h"
#include "foundation/engineconfig.h"
#include "foundation/stringconversion.h"
#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvkeyedmutex.h"
#include "playback/mdkplayercontrol.h"
#include "playback/zvplayerowner.h"
#include "playback/zvplayervolume.h"
#include "playback/zvsoundrouting.h"

#include <QDebug>

#include <algorithm>
#include <vector>

ZvMDKPlayer::ZvMDKPlayer(const std::wstring &adapterName, int canvasIndex)
    : ZvVideoPlayer(2, canvasIndex), m_adapterName(adapterName)
{
}

ZvMDKPlayer::~ZvMDKPlayer()
{
    // Declared outside the locked block, so the control ends only after the mutex is free.
    std::shared_ptr<MDKPlayerControl> control;
    {
        std::lock_guard<std::mutex> lock(m_frameTextureMutex);
        m_frameTexture.reset();
        control.swap(m_control);
    }
}

// Takes the lock itself, so it must not be called with m_frameTextureMutex held. The returned copy
// keeps the control alive for the caller even if stop or init removes it from the player right
// after.
std::shared_ptr<MDKPlayerControl> ZvMDKPlayer::controlLocked() const
{
    std::lock_guard<std::mutex> lock(m_frameTextureMutex);
    return m_control;
}

std::shared_ptr<MDKPlayerControl> ZvMDKPlayer::control() const
{
    return controlLocked();
}

std::string ZvMDKPlayer::audioDevice() const
{
    std::lock_guard<std::mutex> lock(m_deviceMutex);
    return m_audioDevice;
}

bool ZvMDKPlayer::init(const std::shared_ptr<ZvElement> &element, const std::wstring &url)
{
    // Playback in progress keeps its decoder; so does the medium this control is still
    // opening: a live stream can take seconds to deliver its first picture, and a prepare
    // that came meanwhile (a canvas starting to draw after its program was played)
    // destroyed the one control that had opened it, and nothing opened it again.
    if (const std::shared_ptr<MDKPlayerControl> current = controlLocked()) {
        if (position() != 0) return false;
        // No picture yet and the same URL means that the medium is still opening. Another URL, or
        // a control that has decoded pictures but stands at position 0, gets a new control.
        if (decodedFrames() == 0 && current->openedUrl() == Unicode2Utf8(url)) return false;
    }
    auto control = MDKPlayerControl::make(m_adapterName, canvasIndex(), 0);
    // The capture format is handed over here only, before anything is opened.
    control->setCaptureFormat(m_captureWidth, m_captureHeight, m_captureFrameRate);
    control->setOwner(std::dynamic_pointer_cast<ZvPlayerOwner>(element));
    bindElement(element);
    setUrl(Unicode2Utf8(url));
    // With the count at 0, draw falls back to the element's cached texture until the new control
    // has delivered more than one picture.
    clearDecodedFrames();
    setCompletedLoops(0);
    control->setVideoPlayer(std::static_pointer_cast<ZvVideoPlayer>(shared_from_this()));
    std::weak_ptr<ZvElement> weakElement = element;
    // Both pointers are weak: the player owns the control, which owns this callback, so a strong
    // one would keep the player alive for good. The raw reporter serves for comparison only.
    const std::weak_ptr<ZvMDKPlayer> weakPlayer = std::static_pointer_cast<ZvMDKPlayer>(shared_from_this());
    const MDKPlayerControl *reporter = control.get();
    control->setStateCallback([weakElement, weakPlayer, reporter](int state) {
        if (state != 0) return;
        const std::shared_ptr<ZvMDKPlayer> player = weakPlayer.lock();
        const std::shared_ptr<ZvElement> e = weakElement.lock();
        if (player && e) player->controlStopped(reporter, e);
    });
    // Outlives the locked block, so a replaced control that ends here does so with the mutex free;
    // its stop report runs into controlStopped, which locks it.
    std::shared_ptr<MDKPlayerControl> old;
    {
        std::lock_guard<std::mutex> lock(m_frameTextureMutex);
        old.swap(m_control);
        m_control = control;
    }
    return true;
}

// The control this one replaces stops when its last holder lets it go: a render loop that
// read it for the frame it draws, after the element has been prepared and plays with the
// new one. Its stop said the element had stopped, and the zone stayed black while the new
// control played. Tested and set under the lock that init and stop hold to change the
// control, so that no control is replaced in between.
void ZvMDKPlayer::controlStopped(const MDKPlayerControl *control, const std::shared_ptr<ZvElement> &element)
{
    std::lock_guard<std::mutex> lock(m_frameTextureMutex);
    // The element is told under the lock, so setPlayState must not call back into a method that
    // takes m_frameTextureMutex.
    if (m_control.get() == control) element->setPlayState(ZV_PLAY_STOPPED, canvasIndex());
}

bool ZvMDKPlayer::open(const std::string &url)
{
    // Serialises opening, so that two callers cannot both find no control and each make one. Stop
    // does not take this lock and may remove the control while the medium loads; the local pointer
    // below keeps it alive.
    std::lock_guard<std::mutex> openLock(m_openLock);
    const std::shared_ptr<ZvElement> element = this->element();
    if (!element) return false;
    if (!controlLocked()) init(element, Utf82Unicode(url));
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    if (!control) return false;
    // Looping is set before the medium loads: a short medium may reach its end at once.
    control->setLoop(-1);
    const bool opened = control->open(url);
    if (opened) {
        setVolume(-1);
        resetCounters();
        element->setPlayState(ZV_PLAY_PLAYING, canvasIndex());
        element->playSettings(canvasIndex())->endHandled = false;
    }
    return opened;
}

// Does not make a control: after a stop that released the decoder it returns false until init or
// open has run.
bool ZvMDKPlayer::Resume()
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    if (!control) return false;
    const bool result = control->play();
    const std::shared_ptr<ZvElement> element = this->element();
    if (result && element) {
        const auto settings = element->playSettings(canvasIndex());
        // Card and gains are applied only when the element has a sound map; otherwise those the
        // control already has stay in force.
        if (const SoundChannelMapPtr map = settings->soundMap()) {
            setAudioDevice(map->soundCardName());
            setChannelMatrix();
        }
        element->setPlayState(ZV_PLAY_PLAYING, canvasIndex());
    } else {
        qDebug() << "ZvMDKPlayer::Resume result" << result;
    }
    return result;
}

bool ZvMDKPlayer::pause()
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    if (!control) return false;
    const bool paused = control->pause();
    const std::shared_ptr<ZvElement> element = this->element();
    if (paused && element) element->setPlayState(ZV_PLAY_PAUSED, canvasIndex());
    return paused;
}

bool ZvMDKPlayer::stop(bool resetCounters, bool releaseDecoder)
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    const std::shared_ptr<ZvElement> element = this->element();
    if (!control || !element) return false;
    // The open state goes first, and the counters are reset once the control no longer
    // counts: whoever sees the element stopped sees what the stop made of it.
    element->setOpenState(resetCounters ? 20 : 22, canvasIndex());
    control->stop();
    if (resetCounters) this->resetCounters();
    element->setPlayState(ZV_PLAY_STOPPED, canvasIndex());
    if (releaseDecoder) {
        // Declared before the lock, so its reference is dropped after unlocking. The frame texture
        // goes with the control, as it would otherwise keep a picture of the released decoder.
        std::shared_ptr<MDKPlayerControl> released;
        std::lock_guard<std::mutex> lock(m_frameTextureMutex);
        m_frameTexture.reset();
        released.swap(m_control);
    }
    return true;
}

bool ZvMDKPlayer::seek(int ms)
{
    const std::shared_ptr<ZvElement> element = this->element();
    if (!element) return false;
    const auto *owner = dynamic_cast<const ZvPlayerOwner *>(element.get());
    const int length = owner ? owner->mediaLength() : 0;
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    int within = ms;
    // A medium without a length (a live stream) has no loops to count.
    if (length > 0) {
        // With a length of 4000, ms 9000 counts as 2 completed loops and seeks to 1000. Without a
        // length, ms goes to the control unchanged.
        setCompletedLoops(ms / length);
        within = ms - completedLoops() * length;
    }
    return control ? control->seek(within) : false;
}

bool ZvMDKPlayer::setRotation(int degrees)
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    if (!control) return false;
    // The angle is clamped, not wrapped: 360 becomes 359 and -90 becomes 0, so a caller has to
    // reduce full turns and negative angles itself.
    control->rotate(std::max(0, std::min(359, degrees)));
    return true;
}

bool ZvMDKPlayer::setLoop(int count)
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    if (!control) return false;
    control->setLoop(count);
    return true;
}

void ZvMDKPlayer::setVolume(int percent)
{
    // The last argument tells whether a sound card is named. The computed percentage becomes a
    // factor for the control, 50 giving 0.5.
    const int v = ZvPlayerVolume::compute(element(), canvasIndex(), percent, !audioDevice().empty());
    if (const std::shared_ptr<MDKPlayerControl> control = controlLocked()) control->setVolume(float(v) / 100.0f);
}

int ZvMDKPlayer::frameFormat() const
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    return control ? control->frameFormat() : 0;
}

void ZvMDKPlayer::setProperty(const std::string &name, const std::string &value)
{
    if (const std::shared_ptr<MDKPlayerControl> control = controlLocked()) control->setProperty(name, value);
}

void ZvMDKPlayer::currentFrameTexture(std::shared_ptr<ZvD3DTexture> &out)
{
    std::lock_guard<std::mutex> lock(m_frameTextureMutex);
    // The texture is fetched under the lock, so the control cannot be swapped meanwhile; the
    // control's own lock nests inside, as the lock order allows. Without a control, out stays as
    // the caller passed it.
    if (m_control) m_control->currentTexture(out);
}

void ZvMDKPlayer::setAudioDevice(const std::wstring &deviceName)
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    if (!control) return;
    if (!deviceName.empty()) {
        const std::string name = Unicode2Utf8(deviceName);
        {
            // Released before setVolume, which locks m_deviceMutex again through audioDevice().
            // The name must be stored or cleared by then, since the volume depends on it.
            std::lock_guard<std::mutex> lock(m_deviceMutex);
            m_audioDevice = name;
        }
        control->setProperty("audio.device", name);
        setVolume(-1);
    } else {
        {
            std::lock_guard<std::mutex> lock(m_deviceMutex);
            m_audioDevice.clear();
        }
        setVolume(0);
    }
}

void ZvMDKPlayer::setChannelMatrix()
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    std::vector<float> matrix;
    int outputs = 0, inputs = 0;
    // The gains go over with the card's outputs as rows and the medium's inputs as columns. When
    // gains returns false, the control keeps the matrix it has.
    if (control && ZvSoundRouting::gains(element(), canvasIndex(), matrix, outputs, inputs))
        control->setChannelMatrix(matrix.data(), outputs, inputs);
}

// Only stored: init copies the values into the control it makes, so a change reaches the next
// control and not the present one.
void ZvMDKPlayer::setCaptureFormat(int width, int height, int frameRate)
{
    m_captureWidth = width;
    m_captureHeight = height;
    m_captureFrameRate = frameRate;
}

bool ZvMDKPlayer::isPlaying() const
{
    const std::shared_ptr<MDKPlayerControl> control = controlLocked();
    return control && control->isPlaying();
}

// Returns false when nothing was drawn: an argument or the element is missing, or there is no
// texture to show yet.
bool ZvMDKPlayer::draw(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                       int alpha, int brightness, int contrast, int saturation)
{
    const std::shared_ptr<ZvElement> element = this->element();
    if (!element || !renderData || !renderData->m_D3DResource || !vertexBuffer) return false;
    const std::shared_ptr<ZvD3DResource> &device = renderData->m_D3DResource;
    device->setTopology(ZV_TOPOLOGY_TRIANGLESTRIP);
    // Saturation comes before contrast here, unlike in the argument list. Alpha 100 gives 1;
    // brightness 0, 50 and 100 give -1, 0 and 1; saturation and contrast of 50 give 1, and 100
    // gives 2.
    const float params[4] = {float(alpha) / 100.0f, 2.0f * float(brightness) / 100.0f - 1.0f,
                             2.0f * float(saturation) / 100.0f, 2.0f * float(contrast) / 100.0f};
    if (decodedFrames() > 1) {
        // One look at the control per frame: its texture, format and drawing mode.
        std::shared_ptr<ZvD3DTexture> texture;
        // Declared outside the locked block because this draw may be the control's last holder: it
        // then stops here on return, and its report needs the mutex.
        std::shared_ptr<MDKPlayerControl> control;
        {
            std::lock_guard<std::mutex> lock(m_frameTextureMutex);
            control = m_control;
            if (control) control->currentTexture(texture);
            m_frameTexture = texture;
        }
        if (!texture) return false;
        const int format = control->frameFormat();
        vertexBuffer->bind(0, 0);
        switch (format) {
        // All planes of a planar 4:2:0 picture lie in one single-channel texture, so this shader
        // takes yuvInfo as a third constant besides the picture settings and the colour standard.
        case ZV_FORMAT_R8_UNORM: {
            static const float yuvInfo[4] = {0.0f, 0.5f, 0.75f, 2.0f};
            renderData->m_PS_YUV420P->setConstants(0, params);
            renderData->m_PS_YUV420P->setConstants(1, m_colorStandard);
            renderData->m_PS_YUV420P->setConstants(2, yuvInfo);
            renderData->m_PS_YUV420P->bind();
            break;
        }
        // Pictures the player has converted itself arrive here as well; they are RGB already, so
        // no colour standard is set.
        case ZV_FORMAT_B8G8R8A8_UNORM:
            renderData->m_PS_General->setConstants(0, params);
            renderData->m_PS_General->bind();
            break;
        case ZV_FORMAT_NV12:
        case ZV_FORMAT_P010: {
            // Both formats are semi-planar and take the same constants; only the shader differs.
            ZvPixelShader *shader =
                format == ZV_FORMAT_NV12 ? renderData->m_PS_NV12.get() : renderData->m_PS_P010.get();
            shader->setConstants(0, params);
            shader->setConstants(1, m_colorStandard);
            shader->bind();
            break;
        }
        default: break;
        }
        renderData->m_VS_General->bind();
        // The control's own choice (not the setting of now): a picture it draws itself has
        // no keyed mutex.
        if (control->drawsItself()) {
            texture->bind(device->device(), device->context(), 0);
            vertexBuffer->draw(0, 0);
        } else {
            // The mutex taken by the bind is held across the draw and released after it, so the
            // decoder side cannot write the texture in between. Left unreleased, it would block
            // the next one to acquire it. A null result means that there is nothing to release.
            const std::shared_ptr<ZvKeyedMutex> keyed = texture->bindLocked(device->device(), device->context(), 0);
            vertexBuffer->draw(0, 0);
            if (keyed) keyed->ReleaseSync(0);
        }
        return true;
    }
    // Reached with no picture or just one decoded: the element's cached texture bridges the time
    // until the decoder runs. It is drawn with the general shader and bound without a keyed mutex.
    const std::shared_ptr<ZvD3DTexture> cached = element->getCurrentTexture(device);
    if (!cached) return false;
    vertexBuffer->bind(0, 0);
    renderData->m_PS_General->setConstants(0, params);
    renderData->m_PS_General->bind();
    renderData->m_VS_General->bind();
    cached->bind(device->device(), device->context(), 0);
    vertexBuffer->draw(0, 0);
    return true;
}
