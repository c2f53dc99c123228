#pragma once

#include "element/elementdispatcher.h"
#include "element/zvelementbase.h"
#include "foundation/relaxedatomic.h"
#include "foundation/zvelementtype.h"

#include <boost/property_tree/ptree_fwd.hpp>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ZvEvent;
class ZvEffect;
class ZvD3DBuffer;
class ZvD3DData;
class ZvD3DResource;
class ZvD3DTexture;

// Base class of every media element: folders, play lists and all media kinds. Always
// held by std::shared_ptr. Every per-canvas operation takes a canvas index, 0 for the
// real-time canvas and 1 for the pre-compilation canvas. An element's queued events are
// applied one at a time and in order by its dispatcher, on the threads that the events of
// all elements share.
class ZvElement : public std::enable_shared_from_this<ZvElement>
{
public:
    using ModeOptions = std::vector<std::pair<int, bool>>; // (mode code, enabled)

    explicit ZvElement(int type);
    ZvElement(int type, const std::wstring &path);
    ZvElement(int type, const boost::property_tree::wptree &node);
    explicit ZvElement(const std::shared_ptr<ZvElement> &other);
    ZvElement(const ZvElement &) = delete;
    ZvElement &operator=(const ZvElement &) = delete;

    virtual ~ZvElement();
    virtual void copyFrom(const std::shared_ptr<ZvElement> &other);
    // Writes the common element node; subclasses call it first, then add their own.
    virtual void save(boost::property_tree::wptree &node) const;
    virtual void init();
    virtual ModeOptions getModeOptions() const;
    virtual void prepare(int index);
    virtual void close(int index);
    virtual bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                        int index, int transparency, int brightness, int saturation, int contrast);
    // Whether render() may hand its picture to the render data's open picture batch
    // instead of drawing it (ZvPictureBatch): it then draws nothing else in that pass, and
    // flushes the batch before anything it draws itself. A scene opens the batch only for
    // the zones of such elements.
    virtual bool drawsIntoPictureBatch() const;
    virtual void play(int index);
    virtual void pause(int index);
    virtual void stop(int index, bool rewind, bool release);
    virtual void reservedOption(int index, bool flag);
    virtual void seekChild(int index, int childIndex, int positionMs);
    virtual void seek(int index, int positionMs);
    virtual void switchChild(int index, int childIndex);
    virtual bool beginPlay(int index);
    virtual int getWidth() const;
    virtual int getHeight() const;
    virtual void setName(const std::wstring &name);
    virtual void syncPlaySettings();
    virtual void setVolume(int index, int volume, int scale);
    virtual void setSoundOff(int index, bool off);
    virtual void setStarted(bool started, int index);
    virtual int getDuration(int index) const;
    virtual int getPosition(int index) const;
    virtual bool isPlaying(int index) const;
    virtual void makeThumbnail();
    virtual void makePreview();
    virtual bool hasTimeline() const;
    virtual bool supportsPlayTimes() const;
    virtual bool hasAudio() const;
    virtual bool isFinished(int index) const;
    virtual void setPlayDuration(int index, int ms);
    virtual void setPlayTimes(int index, int count);
    virtual void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const;
    virtual void setPlayMode(int mode, int index);
    virtual void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const;
    virtual void setModeEnd(int endMode, int index);
    virtual void clearBuffers(int index);
    virtual int getPlayState(int index) const;
    virtual int getOpenState(int index) const;
    virtual void setPlayState(int state, int index);
    virtual void setOpenState(int state, int index);
    virtual bool supportsStopLastFrame() const;
    virtual std::wstring getDurationText() const;
    virtual bool getKeepProportion(int index) const;
    virtual void setKeepProportion(bool value, int index);
    virtual int getFrameRate(int index) const;
    virtual bool containsVideo() const;
    virtual void updateContent(int index);
    virtual bool canOpenFolder() const;
    virtual bool reservedQuery() const;
    virtual bool isDocument() const;
    virtual void nextPage(int index);
    virtual void previousPage(int index);
    virtual void gotoPage(int page, int index);
    virtual int getCurrentPage(int index) const;
    virtual int getPageCount() const;
    virtual int getPageNumberFontSize() const;
    virtual bool showsPageNumber() const;
    virtual bool hasMargins() const;
    virtual int getMargin(int side) const;
    virtual bool hasPixelSize() const;
    virtual int getPixelFormat() const;
    virtual void applySoundMap(int index);
    virtual int getChannelCount() const;
    virtual void applySoundChannels(int index);
    virtual bool isFileMedia() const;
    virtual bool hasFrame(int index) const;
    // The picture of previewThumb as a texture, made on first request.
    virtual std::shared_ptr<ZvD3DTexture> getCurrentTexture(const std::shared_ptr<ZvD3DResource> &device);

    int getType() const { return m_type.load(); }
    int type() const { return getType(); }
    std::wstring getName() const;
    std::wstring getPath() const;
    std::wstring guid() const;
    std::wstring thumb() const;
    std::wstring previewThumb() const;
    void setPath(const std::wstring &path);
    void setGuid(const std::wstring &guid);
    void setThumb(const std::wstring &path);
    void setPreviewThumb(const std::wstring &path);
    int entryEffect() const { return m_entryEffect.load(); }
    int exitEffect() const { return m_exitEffect.load(); }
    void setEntryEffect(int kind) { m_entryEffect.store(kind); }
    void setExitEffect(int kind) { m_exitEffect.store(kind); }

    // The play-settings record of a canvas index (any index other than 0 means 1).
    ZvElementBasePtr playSettings(int index) const;
    // Stopped, and not a finished play that holds its last frame: nothing to draw. Takes the
    // settings the caller has read already (each read takes a lock).
    bool showsNothing(int index, const ZvElementBase &settings) const;

    // Queues an event for the dispatcher; never waits for an event being applied.
    void postEvent(std::shared_ptr<ZvEvent> event);
    void startDispatcher();
    bool isDispatcherRunning() const { return m_dispatcher.isRunning(); }
    void releaseTexture();

    std::shared_ptr<ZvEffect> currentEffect(int index) const;
    // The slot a subclass builds the next effect into (store it with std::atomic_store),
    // then swapEffect makes it current.
    std::shared_ptr<ZvEffect> &nextEffectSlot(int index);
    void swapEffect(int index);

    // The play list that owns this element as a child; empty for library elements.
    void setParent(const std::shared_ptr<ZvElement> &parent);
    std::shared_ptr<ZvElement> parent() const;

protected:
    // The base body of init, also run by every constructor.
    void initBase();
    void setType(int type) { m_type.store(type); }
    void setNameText(const std::wstring &name);
    void setPlaySettings(int index, ZvElementBasePtr record);
    // Copies type, name, path, effects kinds, thumb and both records from another element.
    void copyCommonFrom(const ZvElement &other);

    // The record slot of a canvas index: 0 real-time, 1 everything else.
    static int slot(int index) { return index == 0 ? 0 : 1; }
    // Whether a local file is there; false for an empty path, never throws.
    static bool fileExists(const std::wstring &path);

private:
    void readNode(int type, const boost::property_tree::wptree &node);

    RelaxedAtomic<int> m_type{ZV_ELEMENT_UNKNOWN};
    ZvElementBasePtr m_playSettings[2];           // std::atomic_load/store
    std::shared_ptr<ZvEffect> m_effects[2][2];     // [index][slot]
    RelaxedAtomic<int> m_entryEffect{0};
    RelaxedAtomic<int> m_exitEffect{0};

    // Texts are written by the GUI thread and the dispatcher while others read them.
    // Lock order: m_textMutex and m_textureMutex are leaves, never held together.
    mutable std::mutex m_textMutex;
    std::wstring m_name;
    std::wstring m_path;
    std::wstring m_guid;
    std::wstring m_thumb;
    std::wstring m_previewThumb;
    std::weak_ptr<ZvElement> m_parent;

    std::mutex m_textureMutex;
    std::shared_ptr<ZvD3DTexture> m_cachedTexture;
    RelaxedAtomic<int> m_effectSelector[2] = {{0}, {0}};

    ElementDispatcher m_dispatcher; // last: no event reaches it before everything else exists
};

using ZvElementPtr = std::shared_ptr<ZvElement>;
