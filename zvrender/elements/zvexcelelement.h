#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// An Excel workbook (type 19): the converter's strip of sheet images cut into output
// pages, shown page by page or scrolled.
class ZvExcelElement : public ZvElement
{
public:
    explicit ZvExcelElement(const boost::property_tree::wptree &node);
    explicit ZvExcelElement(const std::wstring &path);
    explicit ZvExcelElement(const std::shared_ptr<ZvExcelElement> &other);
    ~ZvExcelElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    bool canOpenFolder() const override;
    bool isDocument() const override;
    int getPageCount() const override;
    int getPageNumberFontSize() const override;
    bool showsPageNumber() const override;
    bool hasMargins() const override;
    int getMargin(int side) const override; // 0 top, 1 bottom, 2 left, 3 right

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
    void setFlippingEffect(int effect) { m_flippingEffect.store(effect); }
    void setAutoPlay(bool on) { m_autoPlay.store(on); }
    void setFrameInterval(int seconds) { m_frameInterval.store(seconds); }
    void setScrollSpeed(int speed) { m_scrollSpeed.store(speed); }
    void setDistanceBtwHT(int distance) { m_distanceBtwHT.store(distance); }
    void setMargin(int side, int value); // 0 top, 1 bottom, 2 left, 3 right
    void setBackColor(uint32_t argb) { m_backColor.store(argb); }
    // One output page with its margins.
    int paddedWidth() const;
    int paddedHeight() const;

private:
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
    std::vector<std::pair<int, int>> m_pageSizes; // never saved; rebuilt from the images
};
