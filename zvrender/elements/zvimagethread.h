#pragma once

#include "elements/elementthread.h"

#include <memory>
#include <string>

class WicFrameReader;
class ZvImageElement;

// The worker of an image element on one canvas: reads the picture, follows the frame
// delays of an animated picture and hands each due frame to the texture thread.
class ZvImageThread : public ElementThread
{
public:
    ZvImageThread();
    ~ZvImageThread() override;

    void bindElement(const std::shared_ptr<ZvElement> &element);
    void setPicturePath(const std::wstring &path);
    std::wstring picturePath() const;
    void start() override;
    // Jumps the clock to ms; a frame other than the shown one is requested at once.
    void seek(int ms);
    // Takes over the frame clock of the other canvas's thread.
    void copyTimingFrom(const ZvImageThread &other);
    // Drops the reader, the CPU buffers and the textures.
    void release();

    // Image threads constructed in this process so far.
    static int constructedCount();

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return m_loaded.load(); }

private:
    bool fillBuffer(CpuBuffer &buffer);
    void loadPicture();
    void releaseNow();

    std::weak_ptr<ZvImageElement> m_element;
    mutable std::mutex m_pathMutex;
    std::wstring m_path;
    std::atomic<int> m_pictureWidth{0};
    std::atomic<int> m_pictureHeight{0};
    std::mutex m_workMutex; // the reader and the CPU buffers
    std::unique_ptr<WicFrameReader> m_reader;
    std::atomic<bool> m_loaded{false};
    int m_number = 0;
};
