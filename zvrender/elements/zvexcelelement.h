#pragma once

#include "elements/excelstrip.h"
#include "elements/zvworkerelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class ZvExcelThread;

// An Excel workbook (type 19): the converter's strip of sheet images cut into output
// pages, shown page by page or scrolled. One page worker per canvas index composes the
// pages (ZvExcelThread); the scroll effect moves from one composed page into the next.
class ZvExcelElement : public ZvWorkerElement
{
public:
    explicit ZvExcelElement(const boost::property_tree::wptree &node);
    explicit ZvExcelElement(const std::wstring &path);
    explicit ZvExcelElement(const std::shared_ptr<ZvExcelElement> &other);
    ~ZvExcelElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    bool canOpenFolder() const override;
    bool isDocument() const override;
    int getPageCount() const override;
    int getPageNumberFontSize() const override;
    bool showsPageNumber() const override;
    bool hasMargins() const override;
    int getMargin(int side) const override; // 0 top, 1 bottom, 2 left, 3 right

    // The margins in the background colour, then the newest page or the scroll between
    // two pages; nothing during an entry effect.
    bool render(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, const std::shared_ptr<ZvD3DData> &renderData,
                int index, int transparency, int brightness, int saturation, int contrast) override;
    // A stop with a scroll effect starts the scroll over from the page shown.
    void stop(int index, bool rewind, bool release) override;
    bool hasFrame(int index) const override;
    void makeThumbnail() override;
    void nextPage(int index) override;
    void previousPage(int index) override;
    void gotoPage(int page, int index) override;
    int getCurrentPage(int index) const override;

    // The page folder of the digest, ending in "/"; empty without one.
    std::wstring pageFolder() const;
    // Makes sure the strip is in the cache (converting when it is not) and cuts it.
    bool convertDocument();
    // Reads the strip pictures' sizes and counts the output pages; rewinds both canvases.
    void buildPageList();
    // Output page `page` (from 0), for the page workers.
    bool composePage(int page, ExcelStrip::Page &out) const;
    // One frame of the scrolling transition of a canvas index (from its worker's tick).
    void updateScroll(int index);
    // Builds the scroll effect of the split direction for a canvas index.
    void createEffect(int index);
    // Fills the zone with the background colour (the margins).
    void drawBackground(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DData &data) const;
    void setFrames(int frames);
    std::shared_ptr<ZvExcelThread> thread(int index) const;
    bool pageChanged(int index) const { return m_pageChanged[slot(index)].load(); }
    int pages() const { return m_pages.load(); }
    ExcelStrip::Sizes pageSizes() const;

    // The size of one output page, which a placed zone takes.
    virtual int getOutputWidth() const;
    virtual int getOutputHeight() const;

    // Copies every setting, the strip's image count and sizes, and the page count.
    void applySettingsFrom(const ZvExcelElement &other);
    std::wstring md5() const;
    uint32_t backColor() const { return m_backColor.load(); }
    int flippingEffect() const { return m_flippingEffect.load(); }

    // The display settings its editor changes (GUI thread; readers take them at any
    // time). An output side that is not above 0 is ignored.
    bool getLoop() const { return m_loop.load(); }
    bool getColorReverse() const { return m_colorReverse.load(); }
    bool getAutoPlay() const { return m_autoPlay.load(); }
    int getFrameInterval() const { return m_frameInterval.load(); }
    int getScrollSpeed() const { return m_scrollSpeed.load(); }
    int getScrollDirection() const { return m_scrollDirection.load(); }
    int getDistanceBtwHT() const { return m_distanceBtwHT.load(); }
    void setOutputPageNum(bool on) { m_outputPageNum.store(on); }
    void setPageNumSize(int size) { m_pageNumSize.store(size); }
    void setLoop(bool on) { m_loop.store(on); }
    void setColorReverse(bool on) { m_colorReverse.store(on); }
    void setOutputWidth(int width);
    void setOutputHeight(int height);
    void setFlippingEffect(int effect);
    void setAutoPlay(bool on) { m_autoPlay.store(on); }
    void setFrameInterval(int seconds) { m_frameInterval.store(seconds); }
    void setScrollSpeed(int speed) { m_scrollSpeed.store(speed); }
    void setDistanceBtwHT(int distance) { m_distanceBtwHT.store(distance); }
    void setMargin(int side, int value); // 0 top, 1 bottom, 2 left, 3 right
    void setBackColor(uint32_t argb);
    void setScrollDirection(int direction);
    // One output page with its margins.
    int paddedWidth() const;
    int paddedHeight() const;

protected:
    std::shared_ptr<ElementThread> worker(int index) const override;
    std::shared_ptr<ElementThread> madeWorker(int index) override;
    // Back to the first page as well.
    void rewind(int index) override;
    // A play after a stop composes its page again.
    void resume(int index) override;
    // The real-time canvas shows the page the pre-compilation one shows.
    void handOverTiming() override;

private:
    std::shared_ptr<ZvExcelThread> ensureThread(int index);
    void wakeThreads();
    // The page step of drawing: the newest page, or the scroll effect.
    void renderPages(const std::shared_ptr<ZvD3DBuffer> &vertexBuffer, ZvD3DData &data, int index,
                     const float constants[4]);

    RelaxedAtomic<int> m_width{0};
    RelaxedAtomic<int> m_height{0};
    RelaxedAtomic<int> m_frames{0};
    mutable std::mutex m_md5Mutex;
    std::wstring m_md5;
    RelaxedAtomic<bool> m_loop{true};
    RelaxedAtomic<bool> m_colorReverse{false};
    RelaxedAtomic<bool> m_animation{false};
    // A new element has the default page size until a conversion sets its own, so that
    // a zone placed before that still has a size.
    static constexpr int kDefaultOutputWidth = 2560;
    static constexpr int kDefaultOutputHeight = 1440;
    // A converted strip's output page is at most this large on either side.
    static constexpr int kMaxConvertedSide = 4096;
    RelaxedAtomic<int> m_outputWidth{kDefaultOutputWidth};
    RelaxedAtomic<int> m_outputHeight{kDefaultOutputHeight};
    RelaxedAtomic<bool> m_outputPageNum{false};
    RelaxedAtomic<int> m_pageNumSize{100};
    RelaxedAtomic<int> m_flippingEffect{0};
    RelaxedAtomic<bool> m_autoPlay{true};
    RelaxedAtomic<int> m_frameInterval{3};
    RelaxedAtomic<int> m_scrollDirection{0};
    RelaxedAtomic<int> m_scrollSpeed{1};
    RelaxedAtomic<int> m_margins[4] = {{0}, {0}, {0}, {0}};
    RelaxedAtomic<uint32_t> m_backColor{0xFFFFFFFF};
    RelaxedAtomic<int> m_distanceBtwHT{0};
    RelaxedAtomic<int> m_pages{0};
    // Never saved; rebuilt from the images. Replaced whole (std::atomic_load/store), so
    // that a page worker composing keeps the list it took.
    std::shared_ptr<const ExcelStrip::Sizes> m_pageSizes;
    std::shared_ptr<ZvExcelThread> m_threads[2]; // std::atomic_load/store
    RelaxedAtomic<bool> m_pageChanged[2] = {{false}, {false}};
};
