#pragma once

#include "element/zvelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>

// A web page (type 24); the element's path holds the address. A browser window of the
// user interface shows the page and the element draws its captures.
class ZvWebElement : public ZvElement
{
public:
    explicit ZvWebElement(const boost::property_tree::wptree &node);
    explicit ZvWebElement(const std::wstring &url);
    explicit ZvWebElement(const std::shared_ptr<ZvWebElement> &other);

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    bool supportsPlayTimes() const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    bool canOpenFolder() const override;
    bool isFileMedia() const override;

    virtual int getStartX() const;
    virtual int getStartY() const;
    virtual void setStartX(int x);
    virtual void setStartY(int y);
    virtual void setWidth(int width);
    virtual void setHeight(int height);
    virtual void getMaxSize(int &width, int &height) const;
    virtual void setMaxSize(int width, int height);
    virtual void setUrl(const std::wstring &url);

private:
    RelaxedAtomic<int> m_width{1920};
    RelaxedAtomic<int> m_height{1080};
    RelaxedAtomic<int> m_startX{0};
    RelaxedAtomic<int> m_startY{0};
    RelaxedAtomic<int> m_maxWidth{1920};
    RelaxedAtomic<int> m_maxHeight{1080};
};
