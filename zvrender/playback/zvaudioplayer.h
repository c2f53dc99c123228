#pragma once

#include "foundation/relaxedatomic.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class MDKPlayerControl;
class ZvElement;

// Plays the sound of an audio file or audio capture device for one audio element on one
// canvas index through an MDKPlayerControl made for sound. Picks the sound card by name,
// maps the medium's channels onto the card's with a gain matrix, and keeps the loop count
// and position the element ends playback by. Only the real-time canvas sounds.
class ZvAudioPlayer : public std::enable_shared_from_this<ZvAudioPlayer>
{
public:
    ZvAudioPlayer() = default;
    virtual ~ZvAudioPlayer();
    ZvAudioPlayer(const ZvAudioPlayer &) = delete;
    ZvAudioPlayer &operator=(const ZvAudioPlayer &) = delete;

    void setElement(const std::shared_ptr<ZvElement> &element) { m_element = element; }
    void setCanvasIndex(int index) { m_canvasIndex = index; }
    int canvasIndex() const { return m_canvasIndex; }

    virtual bool init(const std::shared_ptr<ZvElement> &element, const std::wstring &url);
    virtual void setAudioDevice(const std::wstring &deviceName);
    virtual void applyChannelMatrix();
    virtual bool setLoopForever();

    bool open(const std::string &url);
    bool play();
    bool pause();
    bool stop(bool resetCounters, bool releaseDecoder);
    bool seek(int ms);
    // -1: the element's volume.
    void setVolume(int percent);
    void copyPositionFrom(const std::shared_ptr<ZvAudioPlayer> &other);
    void clearPlayCounter() { m_completedLoops = 0; }
    // The element's planned play time in ms (64 bits); 0 when the element is gone.
    int64_t totalPlayTime() const;

    bool isPlaying() const { return m_playing.load(); }
    void setPlaying(bool playing) { m_playing.store(playing); }
    int completedLoops() const { return m_completedLoops.load(); }
    void addCompletedLoop() { m_completedLoops.fetch_add(1); }
    int position() const { return m_position.load(); }
    void setPosition(int ms) { m_position.store(ms); }
    std::string currentUrl() const;
    std::string audioDevice() const;
    std::shared_ptr<MDKPlayerControl> control() const;

    // Callback of a control: its state changed. Only the player's current control speaks
    // for the element; one it replaced may stop later, wherever its last holder lets it go.
    void onStateChanged(const MDKPlayerControl *control, int state);

private:
    int mediaLength() const;

    mutable std::mutex m_mutex; // control and texts
    std::shared_ptr<MDKPlayerControl> m_control;
    std::string m_currentUrl;
    std::weak_ptr<ZvElement> m_element;
    int m_canvasIndex = 0;
    RelaxedAtomic<bool> m_playing{false};
    RelaxedAtomic<int> m_completedLoops{0};
    RelaxedAtomic<int> m_position{0};
    std::string m_initialUrl;
    std::wstring m_adapterName;
    std::string m_audioDevice;
};
