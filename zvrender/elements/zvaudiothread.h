#pragma once

#include "elements/elementthread.h"

#include <memory>
#include <mutex>
#include <string>

class WicFrameReader;
class ZvAudioElement;

// The worker of an audio element on one canvas: reads the background picture shipped
// beside the program ("../source/audiobg.png") into a CPU picture of the element's
// picture size and hands it to the texture thread. The element never advances its frame
// clock, so the picture stays on its first frame; a still picture is handed over once
// per CPU buffer.
//
// Lock order: m_workMutex (reader and CPU buffers) before the base class's locks.
class ZvAudioThread : public ElementThread
{
public:
    ZvAudioThread();
    ~ZvAudioThread() override;

    // Keeps the element weakly, points at the background picture, takes the picture size.
    void bindElement(const std::shared_ptr<ZvElement> &element);
    std::wstring picturePath() const;
    void setPicturePath(const std::wstring &path);
    // Drops the reader and the CPU buffers.
    void release();

protected:
    std::shared_ptr<ZvElement> element() const override;
    void LoadData() override;
    bool hasPicture() const override { return m_loaded.load(); }

private:
    bool fillBuffer(CpuBuffer &buffer);
    void loadPicture();

    std::weak_ptr<ZvAudioElement> m_element;
    mutable std::mutex m_pathMutex;
    std::wstring m_path;
    std::atomic<int> m_pictureWidth{0};
    std::atomic<int> m_pictureHeight{0};
    std::mutex m_workMutex;
    std::unique_ptr<WicFrameReader> m_reader;
    std::atomic<bool> m_loaded{false};
};
