#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <mutex>
#include <string>

// The video of one NDI source (type 26).
class ZvNDIElement : public ZvElement
{
public:
    explicit ZvNDIElement(const boost::property_tree::wptree &node);
    // The name becomes the element's path; the flag is the one its maker passes.
    ZvNDIElement(const std::wstring &sourceName, int width, int height, int flag);
    explicit ZvNDIElement(const std::shared_ptr<ZvNDIElement> &other);

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    bool isFileMedia() const override;

    void setSize(int width, int height);
    // The source as the NDI layer names it, in UTF-8.
    void setSource(const std::string &name, const std::string &url);
    std::string sourceName() const;
    std::string sourceUrl() const;
    int flag() const { return m_flag; }

private:
    RelaxedAtomic<int> m_width{0};
    RelaxedAtomic<int> m_height{0};
    mutable std::mutex m_sourceMutex;
    std::string m_sourceName;
    std::string m_sourceUrl;
    RelaxedAtomic<int> m_frames{1};
    RelaxedAtomic<bool> m_imageOpt{false};
    int m_flag = 0;
};
