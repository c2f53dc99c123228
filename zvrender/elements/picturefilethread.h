#pragma once

#include "elements/elementthread.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

class WicFrameReader;

// The worker that shows a picture file on one canvas: reads it, follows the frame delays
// of an animated picture and hands each due frame, at the picture size it was given, to
// the texture thread. Image elements show their own file with it, audio elements their
// background picture.
//
// Lock order: the work mutex (the reader and the CPU buffers), then the base class's locks.
class PictureFileThread : public ElementThread
{
public:
    ~PictureFileThread() override;

    void setPicturePath(const std::wstring &path);
    std::wstring picturePath() const;
    // The size every frame is scaled to; 0 x 0 shows each frame at its own size.
    void setPictureSize(int width, int height);
    // Drops the reader and the CPU buffers, and the textures where the kind asks for it.
    void release();

protected:
    // what names the picture in messages ("Image"); an image that is let go leaves no
    // texture behind, an audio background keeps its last one.
    PictureFileThread(const char *what, bool dropTexturesOnRelease);

    void LoadData() override;
    bool hasPicture() const override { return m_loaded.load(); }
    // Asked before every pass: false ends the worker for the element's whole life.
    virtual bool keepGoing() { return true; }
    // After each frame handed to the texture thread.
    virtual void framePosted() {}

private:
    bool fillBuffer(CpuBuffer &buffer);
    void loadPicture();
    void releaseNow();

    const char *const m_what;
    const bool m_dropTexturesOnRelease;
    mutable std::mutex m_pathMutex;
    std::wstring m_path;
    std::atomic<int> m_pictureWidth{0};
    std::atomic<int> m_pictureHeight{0};
    std::unique_ptr<WicFrameReader> m_reader; // under the work mutex
    std::atomic<bool> m_loaded{false};
};
