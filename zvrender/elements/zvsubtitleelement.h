#pragma once

#include "elements/attriowner.h"
#include "elements/subtitleelementattri.h"
#include "elements/zvworkerpairelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class ZvSubtitleThread;

// The number of live caption elements; new captions are named after it.
extern std::atomic<int> liveCaptionCount;

// A caption (type 6): one text in a font, colour and background, at rest or moving.
// Each canvas index has a worker that renders the record in force into a picture and an
// effect that moves that picture on every frame.
//
// The two attribute records: an editor fills the pending one (the GUI thread only) and
// makes it current with swapAttri or pushAttri. Every other reader copies the record in
// force under the attribute mutex, so a flip during a render never hands it a record
// being written. Lock order: the attribute mutex is innermost; a record's text mutex
// is taken inside it.
class ZvSubtitleElement : public ZvWorkerPairElement<ZvSubtitleThread>, public AttriOwner<SubtitleElementAttri>
{
public:
    explicit ZvSubtitleElement(const boost::property_tree::wptree &node);
    // A new caption; the size and the flag are those its maker passes.
    ZvSubtitleElement(const std::wstring &name, int width, int height, int flag);
    explicit ZvSubtitleElement(const std::shared_ptr<ZvSubtitleElement> &other);
    ~ZvSubtitleElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    int getWidth() const override;
    int getHeight() const override;
    void makeThumbnail() override;

    // Sets the effect timing from the record in force and steps the effect once.
    void advanceEffect(int index);

    // Asks that canvas's worker for a new picture and rebuilds the effects of both canvases.
    void applyAttri(int index);
    // Builds the effect of the record's code into the free slot and makes it current; an
    // unknown code leaves the current effect in place.
    void createEffect(int index);
    // Puts the other caption's look (record, sizes, name) in force here.
    void copyAttriFrom(const std::shared_ptr<ZvSubtitleElement> &other);
    // Makes this caption show what the other shows: common fields, both records, sizes.
    void assignFrom(const std::shared_ptr<ZvSubtitleElement> &other);

    // The distance of one pass of the effect, in steps of size 1: eight periods of the
    // picture along its moving axis, 1000 for the other codes.
    static uint32_t effectDistance(int code, int pictureWidth, int pictureHeight);
    // How far across its zone a picture repeats: (u, v) of the bottom-right corner.
    static void repeatCoordinates(int code, int boxWidth, int boxHeight, int pictureWidth, int pictureHeight,
                                  float &u, float &v);

    RelaxedAtomic<int> textWidth{-1};
    RelaxedAtomic<int> textHeight{-1};
    RelaxedAtomic<int> CustomWidth{-1};
    RelaxedAtomic<int> CustomHeight{-1};

protected:
    void rewind(int index) override;
    // The picture moved by the canvas's effect, repeated across the box as it scrolls.
    bool drawPicture(int index, const ZvElementBase &settings, const std::shared_ptr<ZvD3DBuffer> &vertexBuffer,
                     const std::shared_ptr<ZvD3DData> &renderData, const std::shared_ptr<ZvD3DTexture> &picture,
                     int transparency, int brightness, int saturation, int contrast) override;

private:
    int currentCode() const;
};
