/*
 * Runs one media player and turns its pictures into Direct3D textures for the rest of the program.
 * The owner and capture format are set before open, which reads them; once the medium is loaded,
 * onMediaStatus learns the picture size and setupRendering chooses between two paths. Either the
 * player renders into m_renderTexture when onRender asks it to, or OnVideoFrame uploads each
 * decoded picture and records its shared handle in m_frameRing. currentTexture reads from
 * whichever path is active. The texture pointers are guarded by m_textureMutex, because player
 * callbacks replace them while others read.
 */
#include "playback/mdkplayercontrol.h"

#include "foundation/engineconfig.h"
#include "foundation/log.h"
#include "foundation/statictables.h"
#include "gpu/gpuadaptermanager.h"
#include "gpu/zvd3dresource.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvd3dtypes.h"
#include "playback/zvaudioplayer.h"
#include "playback/zvvideoplayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Decoders may hand surfaces padded to their block size (1920 x 1088 for a 1080-line H.264
// picture, blocks of up to 64 pixels): the textures take the picture's side and only it is
// copied, so the padding is never drawn. A side that differs by more is a stream whose
// picture size changed, and the surface's side is the picture's.
int pictureSide(int surface, int picture)
{
    // With a picture side of 1080, a surface of 1088 gives 1080, while one of 1440 is 360 larger
    // and stays 1440. An unknown side of 0, or a surface smaller than the picture, also gives the
    // surface's side.
    constexpr int kLargestPadding = 63;
    return picture > 0 && surface > picture && surface - picture <= kLargestPadding ? picture : surface;
}

} // namespace

// Builds the order of decoders to try. An index outside the table selects FFmpeg; the chosen name
// gets the adapter index appended, so adapter 1 gives "CUDA:hwdevice=1" for CUDA and ":adapter=1"
// after any other name. The two plain entries behind it are the fallbacks.
std::vector<std::string> MDKPlayerControl::decoderList(int decodeListIndex, int adapterIndex)
{
    std::string name = "FFmpeg";
    if (decodeListIndex >= 0 && decodeListIndex < int(videoDecoderNames.size()))
        name = videoDecoderNames[size_t(decodeListIndex)].toStdString();
    const std::string suffix = name == "CUDA" ? ":hwdevice=" : ":adapter=";
    return {name + suffix + std::to_string(adapterIndex), "FFmpeg", "dav1d"};
}

std::shared_ptr<MDKPlayerControl> MDKPlayerControl::make(const std::wstring &adapterName, int canvasIndex,
                                                        int mediaType)
{
    auto control = std::make_shared<MDKPlayerControl>(Made(), adapterName, canvasIndex, mediaType);
    // The player keeps these callbacks and the control owns the player, so a strong pointer here
    // would keep both alive for good. They are attached here and not in the constructor, where no
    // shared pointer to the control exists yet.
    const std::weak_ptr<MDKPlayerControl> self = control;
    control->m_player->onMediaStatus([self](uint32_t status) {
        const std::shared_ptr<MDKPlayerControl> control = self.lock();
        return control ? control->onMediaStatus(status) : true;
    });
    control->m_player->onLoop([self](int64_t count) {
        if (const std::shared_ptr<MDKPlayerControl> control = self.lock()) control->onLoop(count);
    });
    return control;
}

MDKPlayerControl::MDKPlayerControl(Made, const std::wstring &adapterName, int canvasIndex, int mediaType)
    : m_mediaType(mediaType), m_player(ZvAVPlayer::create()), m_canvasIndex(canvasIndex)
{
    m_player->setMediaType(mediaType == 1 ? ZvAVPlayer::AudioMedia : ZvAVPlayer::VideoMedia);
    // A sound-only control draws nothing: it needs no device.
    if (mediaType == 0) {
        m_device = std::make_shared<ZvD3DResource>();
        const std::shared_ptr<const GpuAdapter> adapter = GpuAdapterManager::instance().adapterByName(adapterName);
        // A failure is only logged and the control is still made; makeRenderTexture therefore
        // tests isCreated, and the drawing methods test makeCurrent.
        if (!m_device->createDevice(nullptr, 0, 0, ZV_DEVICE_OFFSCREEN, adapter.get())) {
            logStdout("创建m_pD3DResource失败\n");
        }
        m_device->doneCurrent(); // the player's threads take it
    }
    m_player->setProperty("decoder.ffmpeg.threads", "2");
    // The sound of the real-time canvas is what the level meter shows.
    if (canvasIndex == 0) m_player->setProperty("audio.levelmeter", "1");
    // The decoder index is read at construction, so a later change of the setting reaches controls
    // made after it.
    const std::vector<std::string> decoders =
        decoderList(EngineConfig::instance().decoderListIndex.load(),
                    GpuAdapterManager::instance().indexOfAdapter(adapterName));
    m_player->setDecoders(mediaType == 1 ? ZvAVPlayer::AudioMedia : ZvAVPlayer::VideoMedia, decoders);
}

MDKPlayerControl::~MDKPlayerControl()
{
    // Playback is stopped and the callbacks are taken off first, so that the player is let go
    // before the textures its callbacks fill.
    stop();
    m_player->onStateChanged(nullptr);
    m_player->onMediaStatus(nullptr);
    m_player->onLoop(nullptr);
    m_player->onVideoFrame(nullptr);
    m_player->onAudioFrame(nullptr);
    m_player->setRenderCallback(nullptr);
    // Last here on one of the player's threads, the player ends on a thread of its own
    // (see ZvAVPlayer::create).
    m_player.reset();
    std::lock_guard<std::mutex> lock(m_textureMutex);
    m_decoderRing.clear();
    m_renderTexture.reset();
}

void MDKPlayerControl::setOwner(const std::weak_ptr<ZvPlayerOwner> &owner)
{
    // The owner's answers are copied once, so a later change in the owner is not seen until this
    // is called again. Without a living owner all four are false.
    m_owner = owner;
    const std::shared_ptr<ZvPlayerOwner> o = owner.lock();
    m_localFileOnly = o && o->opensLocalFileOnly();
    m_usesCaptureFormat = o && o->usesCaptureFormat();
    m_drawsInMediaSize = o && o->drawsInMediaSize();
    m_drawnByPlayer = o && o->drawnByPlayer();
}

void MDKPlayerControl::setCaptureFormat(int width, int height, int frameRate)
{
    // Only stored here: open passes the values to the input, and onMediaStatus uses them as the
    // drawing size when the owner does not draw in the medium's size.
    m_captureWidth = width;
    m_captureHeight = height;
    m_captureFrameRate = frameRate;
}

void MDKPlayerControl::setStateCallback(std::function<void(int state)> callback)
{
    // An empty function is handed on as null; wrapped in the lambda below it would throw on the
    // first state change.
    if (!callback) {
        m_player->onStateChanged(nullptr);
        return;
    }
    m_player->onStateChanged([callback](ZvAVPlayer::State state) { callback(int(state)); });
}

int MDKPlayerControl::state() const
{
    return int(m_player->state());
}

bool MDKPlayerControl::open(const std::string &url)
{
    if (url.empty()) return false;
    stop();
    // Media files are read as local files only; streams and devices open as they are,
    // within a time limit, and again after they fail or drop while they are wanted.
    if (m_localFileOnly) {
        m_player->setProperty("avformat.protocol_whitelist", "file,pipe");
    } else if (!m_owner.expired()) {
        // A value already set through setProperty is kept. A control whose owner is gone gets
        // neither default.
        if (m_player->property("live.timeout_ms").empty())
            m_player->setProperty("live.timeout_ms", std::to_string(kLiveTimeLimitMs));
        if (m_player->property("live.reconnect_ms").empty())
            m_player->setProperty("live.reconnect_ms", std::to_string(kLiveReconnectMs));
    }
    if (m_usesCaptureFormat && m_captureWidth > 0 && m_captureHeight > 0) {
        // A capture size of 1280 by 720 is passed as "1280x720". The frame rate is sent only along
        // with a valid size.
        m_player->setProperty("avformat.video_size",
                              std::to_string(m_captureWidth) + "x" + std::to_string(m_captureHeight));
        if (m_captureFrameRate > 0) m_player->setProperty("avformat.framerate", std::to_string(m_captureFrameRate));
    }
    m_player->setMedia(url.c_str());
    m_player->prepare(
        1,
        [](int64_t, bool *boost) {
            if (boost) *boost = true;
            return true;
        },
        2);
    // True means that loading was requested, not that the medium opened; the outcome arrives
    // through onMediaStatus and the player's state.
    return true;
}

bool MDKPlayerControl::play()
{
    // Read before the request because it decides the wait: a paused medium is ready to resume,
    // whereas one that is not may still have to load, so that wait is limited to 1000.
    const ZvAVPlayer::State state = m_player->state();
    if (state == ZvAVPlayer::Playing) return true;
    m_player->set(ZvAVPlayer::Playing);
    m_player->waitFor(ZvAVPlayer::Playing, state == ZvAVPlayer::Paused ? -1 : 1000);
    // Playing, or still loading toward it; a medium that failed to start is not playing.
    return m_player->state() == ZvAVPlayer::Playing || m_player->requestedState() == ZvAVPlayer::Playing;
}

bool MDKPlayerControl::pause()
{
    const ZvAVPlayer::State state = m_player->state();
    // False tells the caller that nothing was playing to pause, which includes a player that is
    // already paused.
    if (state == ZvAVPlayer::Paused || state == ZvAVPlayer::Stopped) return false;
    m_player->set(ZvAVPlayer::Paused);
    m_player->waitFor(ZvAVPlayer::Paused, -1);
    return true;
}

bool MDKPlayerControl::stop()
{
    // Stopping leaves the volume at 0, and open stops first, so a caller who wants sound sets the
    // volume after opening.
    setVolume(0);
    // Clears the queued medium before the stop, so that none is left to follow the current one.
    m_player->setNextMedia(nullptr, 0, 2);
    m_player->set(ZvAVPlayer::Stopped);
    // The medium is dropped and the recorded frames are invalidated only after the wait for the
    // stopped state.
    m_player->waitFor(ZvAVPlayer::Stopped, -1);
    m_player->setMedia(nullptr);
    // Makes the next medium's first decoded frame build new textures, even when its size and
    // format are the same.
    m_ringMade = false;
    m_frameRing.invalidate();
    return true;
}

bool MDKPlayerControl::seek(int64_t ms)
{
    return m_player->seek(ms, 2, nullptr);
}

void MDKPlayerControl::setLoop(int count)
{
    m_player->setLoop(count);
}

void MDKPlayerControl::setVolume(float volume)
{
    m_volume = volume;
    m_player->setVolume(volume);
}

void MDKPlayerControl::rotate(int degrees)
{
    m_player->rotate(degrees);
}

void MDKPlayerControl::setChannelMatrix(const float *matrix, int rows, int columns)
{
    m_player->setChannelMatrix(matrix, rows, columns);
}

void MDKPlayerControl::setProperty(const std::string &name, const std::string &value)
{
    m_player->setProperty(name, value);
}

bool MDKPlayerControl::isPlaying() const
{
    return m_player->state() == ZvAVPlayer::Playing;
}

std::shared_ptr<ZvD3DTexture> MDKPlayerControl::renderTexture() const
{
    std::lock_guard<std::mutex> lock(m_textureMutex);
    return m_renderTexture;
}

void MDKPlayerControl::currentTexture(std::shared_ptr<ZvD3DTexture> &out)
{
    if (m_drawsItself) {
        out = renderTexture();
        return;
    }
    // With fewer than two recorded frames, out is left as the caller passed it, so a texture from
    // an earlier call stays in place.
    if (m_frameRing.frameCount() < 2) return;
    m_frameRing.current(out);
}

bool MDKPlayerControl::makeRenderTexture(int width, int height)
{
    if (!m_device || !m_device->isCreated() || width < 1 || height < 1) return false;
    // Created outside the lock, so readers of the current texture do not wait for the allocation.
    // If it fails, the former texture is dropped as well and readers get null.
    auto texture = std::make_shared<ZvD3DTexture>(0);
    const bool made = texture->init(m_device, nullptr, width, height, false, false, ZV_FORMAT_B8G8R8A8_UNORM);
    std::lock_guard<std::mutex> lock(m_textureMutex);
    m_renderTexture = made ? texture : nullptr;
    return made;
}

bool MDKPlayerControl::onMediaStatus(uint32_t status)
{
    if (status != ZvAVPlayer::Loaded) return true;
    if (m_mediaType == 1) {
        std::weak_ptr<ZvAudioPlayer> audio = m_audioPlayer;
        // A plain pointer, since a shared one would make the player hold itself through its own
        // callback. The destructor removes the callback before it releases the player.
        ZvAVPlayer *player = m_player.get();
        m_player->onAudioFrame([audio, player](const ZvAudioFrame &frame) {
            // A frame without samples does not move the position.
            if (frame.samplesPerChannel <= 0) return;
            const std::shared_ptr<ZvAudioPlayer> owner = audio.lock();
            if (owner && player->state() != ZvAVPlayer::Stopped) owner->setPosition(int(player->position()));
        });
        return true;
    }
    const ZvMediaInfo info = m_player->mediaInfo();
    // Rendering is set up once per picture size: a following medium of the same size keeps the
    // callbacks and drawing size already in place.
    if (!info.hasVideo || (info.videoWidth == m_videoWidth && info.videoHeight == m_videoHeight)) return true;
    m_videoWidth = info.videoWidth;
    m_videoHeight = info.videoHeight;
    const bool drawsItself = EngineConfig::instance().drawByMDK.load() || m_drawnByPlayer;
    if (m_drawsInMediaSize) {
        m_player->setVideoSurfaceSize(info.videoWidth, info.videoHeight);
        // The texture has to exist before setupRendering, which takes it as the render target and
        // needs its shared handle.
        if (drawsItself) makeRenderTexture(info.videoWidth, info.videoHeight);
        if (const std::shared_ptr<ZvPlayerOwner> owner = m_owner.lock())
            owner->mediaSizeKnown(info.videoWidth, info.videoHeight);
    } else {
        m_player->setVideoSurfaceSize(m_captureWidth, m_captureHeight);
        // The check avoids a division by zero when no capture format was set; 1920 by 1080 gives
        // about 1.78.
        if (m_captureHeight > 0) m_player->setAspectRatio(float(m_captureWidth) / float(m_captureHeight));
        m_player->setFrameRate(float(m_captureFrameRate));
        if (drawsItself) makeRenderTexture(m_captureWidth, m_captureHeight);
    }
    setupRendering();
    if (m_device) m_device->doneCurrent(); // this thread is done with the device
    return true;
}

void MDKPlayerControl::setupRendering()
{
    const bool drawsItself = EngineConfig::instance().drawByMDK.load() || m_drawnByPlayer;
    // Remembered so that currentTexture reads from the path set up here, even if the global
    // setting changes later.
    m_drawsItself = drawsItself;
    m_renderApiSet = false;
    if (drawsItself) {
        const std::shared_ptr<ZvD3DTexture> texture = renderTexture();
        if (texture && texture->sharedHandle()) {
            // Held weakly so that this target does not keep a replaced texture alive. updatePixels
            // is given no size, so a picture that does not match the texture's sides has to be
            // dropped.
            std::weak_ptr<ZvD3DTexture> target = texture;
            m_renderApi.target = [target](const uint8_t *bgra, int width, int height) {
                const std::shared_ptr<ZvD3DTexture> t = target.lock();
                if (t && t->width() == width && t->height() == height) t->updatePixels(bgra);
            };
            m_renderApi.buffers = 3;
            m_renderApiSet = true;
            m_player->setRenderCallback([self = weak_from_this()] {
                if (const std::shared_ptr<MDKPlayerControl> control = self.lock()) control->onRender();
            });
        }
        // Only one of the two callbacks stays attached: both end in countFrame, and together they
        // would count each picture twice.
        m_player->onVideoFrame(nullptr);
    } else {
        m_player->setRenderCallback(nullptr);
        m_player->onVideoFrame([self = weak_from_this()](const ZvVideoFrame &frame) {
            if (const std::shared_ptr<MDKPlayerControl> control = self.lock()) control->OnVideoFrame(frame);
        });
    }
    if (m_renderApiSet) m_player->setRenderAPI(&m_renderApi);
    m_player->setBackgroundColor(-1, -1, -1, -1);
}

void MDKPlayerControl::countFrame(bool storePosition)
{
    const std::shared_ptr<ZvVideoPlayer> player = m_videoPlayer.lock();
    // Frames that still arrive after the stop must not change the counters or the position.
    if (!player || m_player->state() == ZvAVPlayer::Stopped) return;
    player->addDecodedFrame();
    player->sampleFrameRate();
    if (storePosition) player->setPosition(int(m_player->position()));
}

void MDKPlayerControl::OnVideoFrame(const ZvVideoFrame &frame)
{
    // A frame that cannot be drawn is still counted, so the frame rate and position keep moving.
    if (!m_device || !m_device->makeCurrent()) {
        countFrame(true);
        return;
    }
    const int width = pictureSide(frame.width(), m_videoWidth.load());
    const int height = pictureSide(frame.height(), m_videoHeight.load());
    // Seconds are rounded to the nearest millisecond, not cut off: 0.0399999 becomes 40. The time
    // is the one within the medium, so it starts over with each loop.
    const int64_t timestamp = std::llrint(frame.timestamp() * 1000);
    if (frame.planeCount() == 2) {
        // Semi-planar (hardware decoded): into the ring of two keyed-mutex textures.
        const int format = frame.format();
        std::shared_ptr<ZvD3DTexture> target; // the ring's slot for this frame
        {
            std::lock_guard<std::mutex> lock(m_textureMutex);
            const bool sameKind = !m_decoderRing.empty() && m_decoderRing[0]->width() == width &&
                                  m_decoderRing[0]->height() == height && m_decoderRing[0]->format() == format;
            if (!m_ringMade || !sameKind) {
                // A new medium, or a stream whose picture size changed: new textures.
                m_decoderRing.clear();
                for (int i = 0; i < m_ringSize; ++i) {
                    auto texture = std::make_shared<ZvD3DTexture>(0);
                    // A texture that fails leaves the ring short: m_ringMade stays false, this
                    // frame is not uploaded, and the next frame tries to build the ring again.
                    if (!texture->init(m_device, nullptr, width, height, true, false, format)) break;
                    m_decoderRing.push_back(texture);
                }
                m_ringWriteIndex = 0;
                m_frameFormat = format;
                m_ringMade = int(m_decoderRing.size()) == m_ringSize;
            }
            // The shared pointer keeps the slot alive after the lock is released, so the slow copy
            // and upload below run without blocking readers.
            if (int(m_decoderRing.size()) == m_ringSize) target = m_decoderRing[size_t(m_ringWriteIndex)];
        }
        if (target) {
            const int bytesPerSample = format == ZV_FORMAT_P010 ? 2 : 1;
            const size_t rowBytes = size_t(width) * bytesPerSample;
            // Chroma has half the rows and half the sample pairs, both rounded up so that odd
            // sides keep their last row and column. A 5 by 3 NV12 picture takes 5 x 3 = 15 luma
            // bytes and 2 rows of 3 pairs, 12 bytes, 27 in all; P010 doubles this.
            const int chromaRows = (height + 1) / 2;
            const size_t chromaRowBytes = size_t((width + 1) / 2) * 2 * bytesPerSample;
            m_packed.resize(rowBytes * height + chromaRowBytes * chromaRows);
            uint8_t *out = m_packed.data();
            // Copied row by row because the decoder's rows may be longer than the picture, while
            // the packed buffer has no gaps. Luma comes first and the interleaved chroma follows
            // directly.
            for (int y = 0; y < height; ++y, out += rowBytes)
                std::memcpy(out, frame.plane(0) + size_t(y) * frame.lineSize(0), rowBytes);
            for (int y = 0; y < chromaRows; ++y, out += chromaRowBytes)
                std::memcpy(out, frame.plane(1) + size_t(y) * frame.lineSize(1), chromaRowBytes);
            target->updatePixels(m_packed.data()); // under the texture's keyed mutex, fenced
            // Recorded only after the upload, so that a reader does not get the handle before the
            // picture is in. The index then moves on, and the next frame is written to another
            // slot than the one just published.
            m_frameRing.record(target->sharedHandle(), width, height, format, timestamp, 0);
            m_ringWriteIndex = (m_ringWriteIndex + 1) % m_ringSize;
        }
        m_device->doneCurrent();
        countFrame(true);
        return;
    }
    if (frame.planeCount() == 3) {
        // Planar 4:2:0 decoded on the processor: the one-plane YUV texture.
        std::shared_ptr<ZvD3DTexture> texture = renderTexture();
        // A cleared m_ringMade forces a new texture for the first frame after a stop, whatever its
        // size.
        if (!m_ringMade || !texture || texture->width() != width || texture->height() != height) {
            texture = std::make_shared<ZvD3DTexture>(0);
            // Creation takes the planes as well, so a new texture needs no separate update for
            // this frame.
            const bool made = texture->initYUV420p(m_device, frame.plane(0), frame.lineSize(0), frame.plane(1),
                                                   frame.lineSize(1), frame.plane(2), frame.lineSize(2), width,
                                                   height, true, false);
            {
                std::lock_guard<std::mutex> lock(m_textureMutex);
                m_renderTexture = made ? texture : nullptr;
            }
            m_ringMade = made;
            // Resetting the pointer skips the recording below; as m_ringMade is now false too, the
            // next frame tries again.
            if (!made) texture.reset();
        } else {
            texture->updateYUV420p(frame.plane(0), frame.lineSize(0), frame.plane(1), frame.lineSize(1),
                                   frame.plane(2), frame.lineSize(2));
        }
        if (texture) {
            m_frameFormat = texture->format();
            m_frameRing.record(texture->sharedHandle(), width, height, texture->format(), timestamp, 0);
        }
        m_device->doneCurrent();
        countFrame(true);
        return;
    }
    // Reached when the frame reports neither two nor three planes: nothing is uploaded, but the
    // frame counts.
    m_device->doneCurrent();
    countFrame(true);
}

void MDKPlayerControl::onRender()
{
    m_ringMade = true;
    if (m_drawsInMediaSize) {
        // A stream whose picture size changed gets a texture of the new size.
        const ZvVideoFramePtr frame = m_player->currentFrame();
        const std::shared_ptr<ZvD3DTexture> texture = renderTexture();
        if (frame && texture && (texture->width() != frame->width() || texture->height() != frame->height())) {
            m_player->setVideoSurfaceSize(frame->width(), frame->height());
            makeRenderTexture(frame->width(), frame->height());
            // The render target still refers weakly to the replaced texture and would drop
            // pictures of the new size, so it is built again after the new texture is in place.
            setupRendering();
        }
    }
    if (m_device && m_device->makeCurrent()) {
        m_player->renderVideo();
        m_device->doneCurrent();
    }
    countFrame(true);
}

void MDKPlayerControl::onLoop(int64_t)
{
    // Each notification adds one loop, whatever count the player passes. The control may serve a
    // video or an audio player, and one that is gone is skipped.
    if (const std::shared_ptr<ZvVideoPlayer> video = m_videoPlayer.lock()) video->addCompletedLoop();
    if (const std::shared_ptr<ZvAudioPlayer> audio = m_audioPlayer.lock()) audio->addCompletedLoop();
}
