#pragma once

#include "playback/zvvideoplayer.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class MDKPlayerControl;

// The video player of the video, capture and stream elements on one canvas index: plays
// through an MDKPlayerControl, turns the element's play settings into the player's
// volume, sound card, channel gains and loop count, reports play states back to the
// element, and draws the current picture into a zone with the shader of its format.
class ZvMDKPlayer : public ZvVideoPlayer
{
public:
    ZvMDKPlayer(const std::wstring &adapterName, int canvasIndex);
    ~ZvMDKPlayer() override;

    bool init(const std::shared_ptr<ZvElement> &element, const std::wstring &url) override;
    bool open(const std::string &url) override;
    bool Resume() override;
    bool stop(bool resetCounters, bool releaseDecoder) override;
    bool pause() override;
    bool seek(int ms) override;
    void setVolume(int percent) override;
    bool setRotation(int degrees) override;
    bool setLoop(int count) override;
    int frameFormat() const override;
    void setProperty(const std::string &name, const std::string &value) override;
    void currentFrameTexture(std::shared_ptr<ZvD3DTexture> &out) override;
    void setAudioDevice(const std::wstring &deviceName) override;
    void setChannelMatrix() override;
    void setCaptureFormat(int width, int height, int frameRate) override;
    bool draw(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
              int alpha, int brightness, int contrast, int saturation) override;
    bool isPlaying() const override;

    std::shared_ptr<MDKPlayerControl> control() const;
    std::string audioDevice() const;

private:
    std::shared_ptr<MDKPlayerControl> controlLocked() const;
    // A control's word that it stopped marks the element stopped only while that control
    // is still this player's own.
    void controlStopped(const MDKPlayerControl *control, const std::shared_ptr<ZvElement> &element);

    int m_captureHeight = 0;
    int m_captureWidth = 0;
    int m_captureFrameRate = 0;
    std::shared_ptr<MDKPlayerControl> m_control;
    std::shared_ptr<ZvD3DTexture> m_frameTexture;
    // Lock order: m_openLock (ZvVideoPlayer's) before m_frameTextureMutex, under which the
    // control's own locks may be taken; m_deviceMutex is a leaf, never held with it.
    mutable std::mutex m_frameTextureMutex; // frame texture and the release of the control
    std::wstring m_adapterName;
    mutable std::mutex m_deviceMutex;
    std::string m_audioDevice;
    int32_t m_colorStandard[4] = {1, 0, 0, 0};
};
