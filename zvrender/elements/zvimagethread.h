#pragma once

#include "elements/picturefilethread.h"

#include <atomic>
#include <memory>

class ZvImageElement;

// The worker of an image element on one canvas: shows the element's own picture file.
class ZvImageThread : public PictureFileThread
{
public:
    ZvImageThread();
    ~ZvImageThread() override;

    void bindElement(const std::shared_ptr<ZvElement> &element);
    void start() override;
    // Jumps the clock to ms; a frame other than the shown one is requested at once.
    void seek(int ms);
    // Takes over the frame clock of the other canvas's thread.
    void copyTimingFrom(const ZvImageThread &other);

    // Image threads constructed in this process so far.
    static int constructedCount();

protected:
    std::shared_ptr<ZvElement> element() const override;
    void framePosted() override;

private:
    std::weak_ptr<ZvImageElement> m_element;
    int m_number = 0;
    std::atomic<bool> m_loadReported{false};
};
