#pragma once

#include "elements/zvvideoelement.h"
#include "foundation/relaxedatomic.h"

// A video capture device (type 22); the element's path holds the device name (a V4L2
// node such as "/dev/video0") or its whole capture address. Plays on the real-time
// canvas only: one player opens a device.
class ZvExternVideoElement : public ZvVideoElement
{
public:
    explicit ZvExternVideoElement(const boost::property_tree::wptree &node);
    ZvExternVideoElement(const std::wstring &deviceName, int width, int height);
    explicit ZvExternVideoElement(const std::shared_ptr<ZvExternVideoElement> &other);

    void save(boost::property_tree::wptree &node) const override;
    ModeOptions getModeOptions() const override;
    bool hasTimeline() const override;
    bool isFileMedia() const override;
    void prepare(int index) override;
    void play(int index) override;
    void seek(int index, int positionMs) override;
    void makeThumbnail() override;

    void setCaptureFormat(int width, int height, int frameRate);
    int resolutionWidth() const { return m_resolutionWidth.load(); }
    int resolutionHeight() const { return m_resolutionHeight.load(); }
    int frameRateS() const { return m_frameRateS.load(); }

protected:
    std::string mediaUrl() const override;

private:
    RelaxedAtomic<int> m_resolutionWidth{720};
    RelaxedAtomic<int> m_resolutionHeight{480};
    RelaxedAtomic<int> m_frameRateS{15};
};
