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

    // Of an animated picture, since the worker was made (for measuring it): frames handed
    // over again while the frame stayed the same, and frames passed over between two
    // handed over (the clock moved on more than one frame before the worker came to it;
    // a seek counts as such a move).
    int repeatedFrameCount() const { return m_repeatedFrames.load(); }
    int skippedFrameCount() const { return m_skippedFrames.load(); }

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
    // Counts what a frame handed over repeats or passes over; under the work mutex.
    void countHandedOver(int frame, int count);

    const char *const m_what;
    const bool m_dropTexturesOnRelease;
    mutable std::mutex m_pathMutex;
    std::wstring m_path;
    std::atomic<int> m_pictureWidth{0};
    std::atomic<int> m_pictureHeight{0};
    std::unique_ptr<WicFrameReader> m_reader; // under the work mutex
    std::atomic<bool> m_loaded{false};
    int m_filledFrame = -1;     // the frame fillBuffer filled last; under the work mutex
    int m_handedOverFrame = -1; // the frame last handed over since a release; under the work mutex
    std::atomic<int> m_repeatedFrames{0};
    std::atomic<int> m_skippedFrames{0};
};
