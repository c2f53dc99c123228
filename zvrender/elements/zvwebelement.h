#pragma once

#include "elements/zvworkerpairelement.h"
#include "foundation/relaxedatomic.h"

#include <atomic>
#include <memory>

class ZvCaptureWindow;
class ZvWebThread;

// A web page (type 24); the element's path holds the address. A browser window of the
// user interface shows the page: playing asks the user interface for it (the start-web-view
// hook), and the window hands back the capture window whose pictures the element's two
// capture threads, one per canvas, pass to the texture thread for the zones to draw.
// Stopping with unloading asks the user interface to close the window.
class ZvWebElement : public ZvWorkerPairElement<ZvWebThread>
{
public:
    explicit ZvWebElement(const boost::property_tree::wptree &node);
    explicit ZvWebElement(const std::wstring &url);
    explicit ZvWebElement(const std::shared_ptr<ZvWebElement> &other);
    ~ZvWebElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    // With unloading the user interface closes the browser window.
    void stop(int index, bool rewind, bool release) override;
    // A page has no position to move to.
    void seek(int index, int positionMs) override;
    // The page's pictures never pass the worker's buffers: nothing to free.
    void clearBuffers(int index) override;
    void makeThumbnail() override;
    int getWidth() const override;
    int getHeight() const override;
    bool supportsPlayTimes() const override;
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

    // The browser window's pictures for the capture thread of a canvas index (GUI thread);
    // null withdraws the window. An index without a thread yet receives nothing.
    void setCaptureWindow(int index, std::shared_ptr<ZvCaptureWindow> window);

protected:
    int cycleMs() const override;
    // The user interface opens the browser window, or keeps the one it has.
    void resume(int index) override;
    void handOverTiming() override;

private:
    RelaxedAtomic<int> m_width{1920};
    RelaxedAtomic<int> m_height{1080};
    RelaxedAtomic<int> m_startX{0};
    RelaxedAtomic<int> m_startY{0};
    RelaxedAtomic<int> m_maxWidth{1920};
    RelaxedAtomic<int> m_maxHeight{1080};
};
