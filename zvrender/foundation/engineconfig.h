#pragma once

#include <atomic>
#include <mutex>
#include <string>

// The engine's start-up configuration: the graphics adapter every device is made on,
// and the decoder choice that the video players read.
class EngineConfig
{
public:
    static EngineConfig &instance();

    std::wstring adapterName() const;          // empty: the adapter with the most memory
    void setAdapterName(const std::wstring &name);

    std::atomic<int> decoderListIndex{0};
    std::atomic<bool> drawByMDK{false};

private:
    mutable std::mutex m_mutex;
    std::wstring m_adapterName;
};
