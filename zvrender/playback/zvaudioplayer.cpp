/*
 * Plays one element's sound on one canvas index through a control that init makes, stores in
 * m_control and opens at once. Methods that need the control copy the pointer under m_mutex and
 * work on the copy without the lock, so a stop that releases the decoder cannot end the control
 * under them. Open, play, pause and stop write the play state to the element, while a stop
 * reported by the control itself comes back through onStateChanged. Loop count and position are
 * atomics outside the mutex, and a non-zero position also tells init to keep the control it has.
 */
#include "playback/zvaudioplayer.h"

#include "element/zvelement.h"
#include "foundation/stringconversion.h"
#include "playback/mdkplayercontrol.h"
#include "playback/zvplayerowner.h"
#include "playback/zvplayervolume.h"
#include "playback/zvsoundrouting.h"

#include <algorithm>
#include <vector>

ZvAudioPlayer::~ZvAudioPlayer()
{
    // Declared before the lock, so it is destroyed after the mutex is free again: letting the last
    // holder go stops the control, which is no work to do under m_mutex.
    std::shared_ptr<MDKPlayerControl> control;
    std::lock_guard<std::mutex> lock(m_mutex);
    control.swap(m_control);
}

std::shared_ptr<MDKPlayerControl> ZvAudioPlayer::control() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_control;
}

std::string ZvAudioPlayer::currentUrl() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_currentUrl;
}

std::string ZvAudioPlayer::audioDevice() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_audioDevice;
}

// 0 stands for an element that is gone or is no ZvPlayerOwner; seek takes it as a medium without a
// length.
int ZvAudioPlayer::mediaLength() const
{
    const std::shared_ptr<ZvElement> element = m_element.lock();
    const auto *owner = dynamic_cast<const ZvPlayerOwner *>(element.get());
    return owner ? owner->mediaLength() : 0;
}

void ZvAudioPlayer::onStateChanged(const MDKPlayerControl *control, int state)
{
    if (state != 0) return;
    // Tested and set under the lock that init and stop change the control under.
    std::lock_guard<std::mutex> lock(m_mutex);
    // The pointer is only compared, never dereferenced. The element is then told with m_mutex
    // still held, so setPlayState must not lead back into a method here that locks it.
    if (m_control.get() != control) return;
    m_playing = false;
    if (const std::shared_ptr<ZvElement> element = m_element.lock()) element->setPlayState(ZV_PLAY_STOPPED, m_canvasIndex);
}

// True means that a new control is in place, not that the medium opened: the result of open is
// dropped. False means that the present control has a position other than 0 and was left alone.
bool ZvAudioPlayer::init(const std::shared_ptr<ZvElement> &element, const std::wstring &url)
{
    if (control() && position() != 0) return false;
    auto control = MDKPlayerControl::make(m_adapterName, m_canvasIndex, 1);
    control->setOwner(std::dynamic_pointer_cast<ZvPlayerOwner>(element));
    m_element = element;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_initialUrl = Unicode2Utf8(url);
    }
    m_completedLoops = 0;
    // The callback holds the player weakly, because the player owns the control and the control
    // owns the callback; a strong pointer would close a cycle and neither would ever end.
    const std::weak_ptr<ZvAudioPlayer> self = shared_from_this();
    control->setAudioPlayer(self);
    const MDKPlayerControl *reporter = control.get();
    control->setStateCallback([self, reporter](int state) {
        if (const std::shared_ptr<ZvAudioPlayer> player = self.lock()) player->onStateChanged(reporter, state);
    });
    std::shared_ptr<MDKPlayerControl> old;
    std::string initial;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old.swap(m_control);
        // The control must be stored before open is called below, since open calls init when it
        // finds none.
        m_control = control;
        initial = m_initialUrl;
    }
    // Let go outside the lock and after the swap: the stop it may report takes m_mutex in
    // onStateChanged and is ignored there, as m_control is already the new one.
    old.reset();
    open(initial);
    return true;
}

bool ZvAudioPlayer::open(const std::string &url)
{
    const std::shared_ptr<ZvElement> element = m_element.lock();
    if (!element) return false;
    if (!control()) init(element, Utf82Unicode(url));
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    if (!control) return false;
    // Looping is set before the medium loads: a short medium may reach its end at once.
    control->setLoop(-1);
    const bool opened = control->open(url);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Kept even when opening failed, so that play can make a new control for the same medium
        // later.
        m_currentUrl = url;
    }
    if (opened) {
        setVolume(-1);
        // The old play state has to be read before PLAYING is written. Only a start from stopped
        // clears the loops; a medium reopened while the element plays or is paused goes on
        // counting.
        if (element->getPlayState(m_canvasIndex) == ZV_PLAY_STOPPED) m_completedLoops = 0;
        element->setPlayState(ZV_PLAY_PLAYING, m_canvasIndex);
        element->playSettings(m_canvasIndex)->endHandled = false;
        m_playing = true;
    }
    return opened;
}

bool ZvAudioPlayer::play()
{
    std::shared_ptr<ZvElement> element = m_element.lock();
    // After a stop that released the decoder there is no control, so one is made here from the
    // last URL; init also opens it.
    if (!control() && element && dynamic_cast<ZvPlayerOwner *>(element.get()))
        init(element, Utf82Unicode(currentUrl()));
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    if (!control) return false;
    const bool result = control->play();
    element = m_element.lock();
    if (result && element) {
        const auto settings = element->playSettings(m_canvasIndex);
        // The card is chosen before the gains are set. A map with an empty card name ends in
        // volume 0, see setAudioDevice.
        if (const SoundChannelMapPtr map = settings->soundMap()) {
            setAudioDevice(map->soundCardName());
            applyChannelMatrix();
        }
        element->setPlayState(ZV_PLAY_PLAYING, m_canvasIndex);
    }
    m_playing = result;
    return result;
}

bool ZvAudioPlayer::pause()
{
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    if (!control) return false;
    const bool paused = control->pause();
    const std::shared_ptr<ZvElement> element = m_element.lock();
    if (paused && element) element->setPlayState(ZV_PLAY_PAUSED, m_canvasIndex);
    m_playing = !paused;
    return paused;
}

bool ZvAudioPlayer::stop(bool resetCounters, bool releaseDecoder)
{
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    const std::shared_ptr<ZvElement> element = m_element.lock();
    if (!control || !element) return false;
    // A sound callback already past its check may store the position of the session being
    // torn down (0); the stop joins the session's threads, so the kept value is restored last.
    const int kept = position();
    // The open state goes first, and the counters are reset once the control no longer
    // counts: whoever sees the element stopped sees what the stop made of it.
    element->setOpenState(resetCounters ? 20 : 22, m_canvasIndex);
    control->stop();
    setPosition(kept);
    m_playing = false;
    if (resetCounters) m_completedLoops = 0;
    element->setPlayState(ZV_PLAY_STOPPED, m_canvasIndex);
    if (releaseDecoder) {
        // Declared before the lock so that the reference is dropped after unlocking, as a
        // control's last release can report a stop that needs m_mutex.
        std::shared_ptr<MDKPlayerControl> released;
        std::lock_guard<std::mutex> lock(m_mutex);
        released.swap(m_control);
    }
    return true;
}

bool ZvAudioPlayer::seek(int ms)
{
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    if (m_element.expired() || !control) return false;
    const int length = mediaLength();
    int within = ms;
    // A medium without a length has no loops to count.
    if (length > 0) {
        // With a length of 10000, ms 25000 gives 2 completed loops and 5000 within the medium; ms
        // 10000 gives 1 loop and 0.
        m_completedLoops = ms / length;
        within = ms - m_completedLoops.load() * length;
    }
    const bool stopped = control->state() == 0;
    const bool answered = control->seek(within);
    // Stopped, the control starts its next load there: the position shows it meanwhile,
    // and a new control is not made over it.
    if (answered && stopped) setPosition(within);
    return answered;
}

bool ZvAudioPlayer::setLoopForever()
{
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    if (m_element.expired() || !control) return false;
    control->setLoop(2147483646);
    return true;
}

void ZvAudioPlayer::setVolume(int percent)
{
    const int v = ZvPlayerVolume::compute(m_element.lock(), m_canvasIndex, percent, !audioDevice().empty());
    if (const std::shared_ptr<MDKPlayerControl> control = this->control()) control->setVolume(float(v) / 100.0f);
}

void ZvAudioPlayer::setAudioDevice(const std::wstring &deviceName)
{
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    if (!control) return;
    if (!deviceName.empty()) {
        const std::string name = Unicode2Utf8(deviceName);
        {
            // The lock ends before setVolume, which locks m_mutex again through audioDevice();
            // std::mutex is not recursive. The name is stored first because the volume is computed
            // from whether a card is named.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_audioDevice = name;
        }
        control->setProperty("audio.device", name);
        setVolume(-1);
    } else {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_audioDevice.clear();
        }
        setVolume(0);
    }
}

void ZvAudioPlayer::applyChannelMatrix()
{
    const std::shared_ptr<MDKPlayerControl> control = this->control();
    std::vector<float> matrix;
    int outputs = 0, inputs = 0;
    if (control && ZvSoundRouting::gains(m_element.lock(), m_canvasIndex, matrix, outputs, inputs))
        control->setChannelMatrix(matrix.data(), outputs, inputs);
}

// A copied position other than 0 makes init refuse to replace a control this player already has;
// without a control init still makes one.
void ZvAudioPlayer::copyPositionFrom(const std::shared_ptr<ZvAudioPlayer> &other)
{
    if (!other) return;
    m_completedLoops = other->completedLoops();
    m_position = other->position();
}

int64_t ZvAudioPlayer::totalPlayTime() const
{
    const std::shared_ptr<ZvElement> element = m_element.lock();
    if (!element) return 0;
    const int64_t length = mediaLength();
    const auto settings = element->playSettings(m_canvasIndex);
    switch (settings->playMode.load()) {
    case 0: return length;
    case 1: return settings->playDuration.load();
    // Multiplied in 64 bits: 1000 plays of 3600000 ms are 3600000000 ms, more than a 32-bit int
    // holds.
    default: return int64_t(settings->playTimes.load()) * length;
    }
}
