/*
 * Plays a sound through one player per canvas and draws a background picture made by one worker
 * per canvas. init() creates the players and ties both to the element; it must come before play(),
 * which does nothing without a player. play() opens and prepares a stopped sound, then starts
 * player and worker; pause() and close() pass through the base class and then act on the worker.
 * render() draws the texture the worker has ready, if there is one. The factories at the end build
 * the element from a node, a file or another element.
 */
#include "elements/zvaudioelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "element/playmoderules.h"
#include "elements/canvasplayback.h"
#include "elements/mediatiming.h"
#include "elements/zonepicture.h"
#include "elements/zvaudiothread.h"
#include "foundation/soundchannelmap.h"
#include "foundation/stringconversion.h"
#include "foundation/workspacefolders.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"
#include "gpu/zvd3dbuffer.h"
#include "gpu/zvd3ddata.h"
#include "gpu/zvd3dtexture.h"
#include "gpu/zvkeyedmutex.h"
#include "media/mediaprobe.h"
#include "playback/zvaudioplayer.h"

#include <boost/property_tree/ptree.hpp>

#include <algorithm>
#include <cstdint>

namespace pt = boost::property_tree;

ZvAudioElement::ZvAudioElement(const pt::wptree &node, int type) : ZvPlayerElement(type, node)
{
    setTotalTime(xmlAttrInt(node, L"totalTime", 60000));
}

ZvAudioElement::ZvAudioElement(const std::wstring &path, int type) : ZvPlayerElement(type, path)
{
}

ZvAudioElement::ZvAudioElement(const std::shared_ptr<ZvAudioElement> &other) : ZvPlayerElement(other)
{
    if (other) setTotalTime(other->totalTime());
}

ZvAudioElement::~ZvAudioElement()
{
    // Runs while the members and the base class still exist, which is no longer so once this body
    // has ended.
    m_threads.shutdownAll(false);
}

std::shared_ptr<ZvAudioThread> ZvAudioElement::thread(int index) const
{
    return m_threads.at(slot(index));
}

ZvTextureRing *ZvAudioElement::textureRing(int index)
{
    // Refuses an index other than 0 and 1 before slot() gets to see it.
    if (index != 0 && index != 1) return nullptr;
    return thread(index).get();
}

void ZvAudioElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"totalTime", totalTime());
}

// The guid and the play settings stay as read or made.
void ZvAudioElement::init()
{
    // shared_from_this() needs a shared_ptr that already owns the element, so init() cannot be
    // called from a constructor.
    const std::shared_ptr<ZvElement> self = shared_from_this();
    for (int i = 0; i < 2; ++i) {
        // A repeated init() keeps the players it finds and only binds the workers again.
        if (!player(i)) {
            auto p = std::make_shared<ZvAudioPlayer>();
            p->setCanvasIndex(i);
            p->setElement(self);
            storePlayer(i, p);
        }
        if (const auto t = thread(i)) t->bindElement(self);
    }
}

ZvElement::ModeOptions ZvAudioElement::getModeOptions() const { return modeOptionsDisabling({2, 3}); }
int ZvAudioElement::getWidth() const { return kPictureWidth; }
int ZvAudioElement::getHeight() const { return kPictureHeight; }

void ZvAudioElement::prepare(int index)
{
    const std::shared_ptr<ZvAudioPlayer> p = player(index);
    if (p) {
        p->setPlaying(false);
        const std::string url = mediaUrl();
        if (!url.empty()) p->init(shared_from_this(), Utf82Unicode(url));
        p->clearPlayCounter();
    }
    const std::shared_ptr<ZvAudioThread> t = thread(index);
    // A stop leaves the worker running, so play() after a stop can arrive here with a worker that
    // is still counting; that one is not started again.
    if (t && !t->isCounting()) t->start();
}

void ZvAudioElement::play(int index)
{
    const std::shared_ptr<ZvAudioPlayer> p = player(index);
    if (!p) return;
    // Cleared before the sound starts: a short sound may reach its end, and the scene run
    // its end rule, while the player is still being started.
    playSettings(index)->endHandled.store(false);
    p->setPlaying(true);
    // Only a stopped sound is opened and prepared; in any other state play() just starts the
    // player and resumes the worker.
    if (getPlayState(index) == ZV_PLAY_STOPPED) {
        const std::string url = mediaUrl();
        if (url.empty()) return;
        p->open(url);
        if (const auto t = thread(index)) t->resetTiming();
        prepare(index);
    }
    p->play();
    if (const auto t = thread(index)) t->resume();
}

void ZvAudioElement::pause(int index)
{
    ZvPlayerElement::pause(index);
    CanvasPlayback::pause(thread(index));
}

void ZvAudioElement::close(int index)
{
    ZvPlayerElement::close(index);
    CanvasPlayback::stop(thread(index), true);
}

bool ZvAudioElement::render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                            const std::shared_ptr<ZvD3DData> &renderData, int index, int transparency,
                            int brightness, int saturation, int contrast)
{
    const std::shared_ptr<ZvAudioThread> t = thread(index);
    if (!t || !vertexBuffer || !renderData || !renderData->m_D3DResource) return false;
    const ZvElementBasePtr base = playSettings(index);
    if (showsNothing(index, *base)) return false;
    const std::shared_ptr<ZvD3DTexture> front = t->frontTexture();
    if (!front) return false;
    // Reports true although nothing is drawn here: a picture exists, but a nonzero entryDurtion
    // skips the plain draw.
    if (base->entryDurtion.load() != 0) return true;
    ZvD3DData &data = *renderData;
    const std::shared_ptr<ZvD3DResource> device = data.m_D3DResource;
    // The transparency product is cut to a whole percent: 75 in a zone at 50 gives 37, so alpha
    // 0.37.
    const float constants[4] = {static_cast<float>(int(base->transparency.load() * transparency / 100)) / 100.0f,
                                brightness * 2 / 100.0f - 1.0f, saturation * 2 / 100.0f, contrast * 2 / 100.0f};
    data.m_PS_General->setConstants(0, constants);
    data.m_PS_General->bind();
    data.m_VS_General->bind();
    const std::shared_ptr<ZvKeyedMutex> lock = front->bindLocked(device->device(), device->context(), 0);
    drawPictureQuad(vertexBuffer, *device, *front, constants[0]);
    // The lock from bindLocked() is held across the draw, so that the texture's other user cannot
    // write to it meanwhile. It can be null, and then there is nothing to release.
    if (lock) lock->ReleaseSync(0);
    return true;
}

// The real-time canvas takes over what the pre-compilation canvas plays, at the same
// point: it seeks to loops x length + position, so that the loops still to count are the
// ones not yet played.
void ZvAudioElement::syncPlaySettings()
{
    ZvElement::syncPlaySettings();
    const std::shared_ptr<ZvAudioPlayer> to = player(0);
    if (!to) return;
    to->copyPositionFrom(player(1));
    // Both values are taken before play(0), which may reopen the sound and clear the play counter
    // through prepare(). With 2 loops done, a length of 60000 and position 1500, the seek goes to
    // 121500.
    const int loops = to->completedLoops();
    const int position = to->position();
    play(0);
    seek(0, mediaHandOverPosition(loops, totalTime(), position));
}

bool ZvAudioElement::hasTimeline() const { return getType() == ZV_ELEMENT_AUDIO; }

bool ZvAudioElement::supportsStopLastFrame() const { return false; }

void ZvAudioElement::makeThumbnail()
{
    setThumb(programDir() + (getType() == ZV_ELEMENT_AUDIO ? L"../source/audio.png"
                                                            : L"../resource/tool/audio_capture.png"));
}

bool ZvAudioElement::opensLocalFileOnly() const
{
    return getType() == ZV_ELEMENT_AUDIO; // an audio capture device opens as it is
}

namespace {

ElementKind audioKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_AUDIO};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvAudioElement>(node, ZV_ELEMENT_AUDIO));
    };
    kind.fromFile = [](const std::wstring &path, int) -> std::shared_ptr<ZvElement> {
        int64_t durationMs = 0;
        int channels = 0;
        // A file that cannot be probed as audio yields no element.
        if (!probeAudioChannels(Unicode2Utf8(path).c_str(), &durationMs, &channels)) return nullptr;
        auto audio = std::make_shared<ZvAudioElement>(path, ZV_ELEMENT_AUDIO);
        audio->init();
        // An unknown length counts as one minute. The limit is applied in 64 bits before the cast,
        // so 3000000000 ms becomes 2147483647 instead of a negative number.
        audio->setTotalTime(durationMs < 1 ? 60000 : static_cast<int>(std::min<int64_t>(durationMs, INT32_MAX)));
        audio->setChannelCount(channels);
        return audio;
    };
    kind.copy = copyIf<ZvAudioElement>;
    return kind;
}

// Takes effect through its construction during static initialisation; nothing else here refers to
// it.
const ElementKindRegistration registration(audioKind());

} // namespace
