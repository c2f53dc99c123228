#pragma once

#include "element/zvelement.h"

#include <atomic>

// A still picture (type 2) or a picture with several frames (type 3).
class ZvImageElement : public ZvElement
{
public:
    explicit ZvImageElement(const boost::property_tree::wptree &node);
    // Made from a file: type 2 whatever the frame count.
    ZvImageElement(const std::wstring &path, int width, int height, int frames);
    explicit ZvImageElement(const std::shared_ptr<ZvImageElement> &other);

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

    int frames() const { return m_frames.load(std::memory_order_relaxed); }
    bool imageOpt() const { return m_imageOpt.load(std::memory_order_relaxed); }

private:
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::atomic<int> m_frames{1};
    std::atomic<bool> m_imageOpt{false};
};
