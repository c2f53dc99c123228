#pragma once

#include "element/zvelement.h"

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
    uint32_t backColor() const { return m_backColor.load(std::memory_order_relaxed); }
    int flippingEffect() const { return m_flippingEffect.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int> m_frames{0};
    mutable std::mutex m_md5Mutex;
    std::wstring m_md5;
    std::atomic<bool> m_loop{true};
    std::atomic<bool> m_colorReverse{false};
    std::atomic<bool> m_animation{false};
    std::atomic<int> m_outputWidth{0};
    std::atomic<int> m_outputHeight{0};
    std::atomic<bool> m_outputPageNum{false};
    std::atomic<int> m_pageNumSize{100};
    std::atomic<int> m_flippingEffect{0};
    std::atomic<bool> m_autoPlay{true};
    std::atomic<int> m_frameInterval{3};
    std::atomic<int> m_scrollDirection{0};
    std::atomic<int> m_scrollSpeed{1};
    std::atomic<int> m_margins[4] = {{0}, {0}, {0}, {0}};
    std::atomic<uint32_t> m_backColor{0xFFFFFFFF};
    std::atomic<int> m_distanceBtwHT{0};
    std::atomic<int> m_pages{0};
    std::vector<std::pair<int, int>> m_pageSizes; // never saved; rebuilt from the images
};
