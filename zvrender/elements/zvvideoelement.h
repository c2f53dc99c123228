#pragma once

#include "elements/zvplayerelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <memory>
#include <string>

class ZvVideoPlayer;

// A video file (type 5); the capture (22) and stream (25) elements derive from it. Plays
// through one video player per canvas index (made by init while the process plays with
// our player, kind 2), turns element events into player calls and answers the scene's
// play-end questions from the player's loops and position.
class ZvVideoElement : public ZvPlayerElement<ZvVideoPlayer>
{
public:
    ZvVideoElement(const boost::property_tree::wptree &node, int type);
    ZvVideoElement(const std::wstring &path, int width, int height, int type);
    explicit ZvVideoElement(const std::shared_ptr<ZvVideoElement> &other);
    ~ZvVideoElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    void prepare(int index) override;
    void play(int index) override;
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    void syncPlaySettings() override;
    int getWidth() const override;
    int getHeight() const override;
    void setPlayTimes(int index, int count) override;
    bool hasTimeline() const override;
    int getFrameRate(int index) const override;
    bool containsVideo() const override;
    int getPixelFormat() const override;
    bool hasFrame(int index) const override;
    void makeThumbnail() override;
    void makePreview() override;

    // What its player needs of it.
    bool opensLocalFileOnly() const override;
    bool usesCaptureFormat() const override;
    bool drawsInMediaSize() const override;
    bool drawnByPlayer() const override;
    void mediaSizeKnown(int width, int height) override;

    void setSize(int width, int height);
    double frameRate() const { return m_frameRate.load(); }
    void setFrameRate(double fps) { m_frameRate.store(fps); }

    // Puts a player in place of the one init makes (tests, other player kinds).
    void setPlayer(int index, std::shared_ptr<ZvVideoPlayer> player);

    // Videos of at least this many pixels get a preview picture.
    static constexpr long long kPreviewPixels = 6000000;

protected:
    // A thumbnail or preview path the element may write: its own name in the data root
    // (after its checked guid); empty when the current one exists or there is none.
    std::wstring ownPicturePath(const std::wstring &current, const wchar_t *folder,
                                const wchar_t *extension) const;

private:
    RelaxedAtomic<int> m_width{0};
    RelaxedAtomic<int> m_height{0};
    RelaxedAtomic<double> m_frameRate{60.0};
    std::shared_ptr<std::atomic<bool>> m_previewQueued = std::make_shared<std::atomic<bool>>(false);
};
