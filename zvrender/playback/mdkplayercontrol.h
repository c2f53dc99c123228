#pragma once

#include "gpu/sharedframering.h"
#include "gpu/zvd3dtypes.h"
#include "media/zvavplayer.h"
#include "media/zvrenderapi.h"
#include "playback/zvplayerowner.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZvAudioPlayer;
class ZvD3DResource;
class ZvD3DTexture;
class ZvVideoPlayer;

// Wraps one media player (ZvAVPlayer) for one ZvMDKPlayer or ZvAudioPlayer: the player,
// a device of its own, the decoder choice and the decoder side of the hand-over of
// pictures to the render loops. Two ways, chosen per medium when it has loaded:
// - copy mode: every picture goes into a texture of the control's device and is recorded
//   in the frame ring; semi-planar pictures (what hardware decoders give, NV12 or P010)
//   into a ring of two keyed-mutex textures, planar 4:2:0 pictures into one one-plane
//   YUV texture;
// - player drawing (the drawByMDK setting, and always for capture and stream elements):
//   the player converts each picture to B8G8R8A8 into the control's render texture.
// How a medium opens and draws is its owner's to say (ZvPlayerOwner).
class MDKPlayerControl : public std::enable_shared_from_this<MDKPlayerControl>
{
    struct Made
    {
        explicit Made() = default;
    };

public:
    // Live media (streams, capture devices): how long opening and each read may block,
    // and the pause before a source that is missing or dropped is opened again. A user
    // may set the player's "live.timeout_ms" and "live.reconnect_ms" before opening.
    static constexpr int kLiveTimeLimitMs = 10000;
    static constexpr int kLiveReconnectMs = 2000;

    // mediaType 0 video, 1 audio. The player's callbacks hold the control only while they
    // run: its last owner may let it go inside one, on one of the player's threads, and
    // it then ends once that callback is over.
    static std::shared_ptr<MDKPlayerControl> make(const std::wstring &adapterName, int canvasIndex, int mediaType);
    MDKPlayerControl(Made, const std::wstring &adapterName, int canvasIndex, int mediaType);
    ~MDKPlayerControl();
    MDKPlayerControl(const MDKPlayerControl &) = delete;
    MDKPlayerControl &operator=(const MDKPlayerControl &) = delete;

    void setVideoPlayer(const std::weak_ptr<ZvVideoPlayer> &player) { m_videoPlayer = player; }
    void setAudioPlayer(const std::weak_ptr<ZvAudioPlayer> &player) { m_audioPlayer = player; }
    // The element played for; none: a medium opened and drawn with no special needs.
    void setOwner(const std::weak_ptr<ZvPlayerOwner> &owner);
    void setCaptureFormat(int width, int height, int frameRate);

    void setStateCallback(std::function<void(int state)> callback);
    bool open(const std::string &url);
    bool play();
    bool pause();
    bool stop();
    bool seek(int64_t ms);
    void setLoop(int count);
    void setVolume(float volume);
    float volume() const { return m_volume.load(); }
    void rotate(int degrees);
    void setChannelMatrix(const float *matrix, int rows, int columns);
    void setProperty(const std::string &name, const std::string &value);
    bool isPlaying() const;
    // The medium opened and not stopped since (a live one also while it waits to open
    // again); empty when none.
    std::string openedUrl() const { return m_player->url(); }
    void currentTexture(std::shared_ptr<ZvD3DTexture> &out);
    void setupRendering();
    int frameFormat() const { return m_frameFormat.load(); }
    // True when the player draws into the render texture (no keyed mutex).
    bool drawsItself() const { return m_drawsItself.load(); }
    int state() const;

    // The decoder list of this control: the setting's decoder on the adapter, "FFmpeg", "dav1d".
    static std::vector<std::string> decoderList(int decodeListIndex, int adapterIndex);

    // Callbacks of the player.
    void OnVideoFrame(const ZvVideoFrame &frame);
    bool onMediaStatus(uint32_t status);
    void onRender();
    void onLoop(int64_t count);

    std::shared_ptr<ZvAVPlayer> player() const { return m_player; }
    std::shared_ptr<ZvD3DResource> device() const { return m_device; }
    std::shared_ptr<ZvD3DTexture> renderTexture() const;

private:
    bool makeRenderTexture(int width, int height);
    void countFrame(bool storePosition);

    std::weak_ptr<ZvVideoPlayer> m_videoPlayer;
    std::weak_ptr<ZvAudioPlayer> m_audioPlayer;
    const int m_mediaType;
    std::shared_ptr<ZvAVPlayer> m_player;
    mutable std::mutex m_textureMutex;
    std::shared_ptr<ZvD3DTexture> m_renderTexture;
    std::shared_ptr<ZvD3DResource> m_device;
    ZvRenderApi m_renderApi;
    bool m_renderApiSet = false;
    std::atomic<int> m_videoWidth{0};
    std::atomic<int> m_videoHeight{0};
    const int m_canvasIndex;
    std::vector<std::shared_ptr<ZvD3DTexture>> m_decoderRing;
    int m_ringWriteIndex = 0;
    const int m_ringSize = 2;
    std::atomic<bool> m_ringMade{false};
    std::atomic<int> m_frameFormat{ZV_FORMAT_B8G8R8A8_UNORM};
    SharedFrameRing m_frameRing{2};
    int m_captureWidth = 0;
    int m_captureHeight = 0;
    int m_captureFrameRate = 0;
    // What the owner said when it was set (it does not change while it plays).
    std::weak_ptr<ZvPlayerOwner> m_owner;
    std::atomic<bool> m_localFileOnly{false};
    std::atomic<bool> m_usesCaptureFormat{false};
    std::atomic<bool> m_drawsInMediaSize{false};
    std::atomic<bool> m_drawnByPlayer{false};
    std::atomic<float> m_volume{1.0f};
    std::atomic<bool> m_drawsItself{false};
    std::vector<uint8_t> m_packed; // one picture's planes, tightly packed
};
