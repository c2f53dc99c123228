#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The graphics adapters the program can render on. OpenGL through Qt shows one: the
// renderer of the shared context, named by GL_RENDERER, its vendor by GL_VENDOR.
struct GpuAdapter
{
    std::wstring name;
    unsigned long long dedicatedVideoMemory = 0; // bytes; 0 when the driver does not say
    unsigned int vendorId = 0; // PCI vendor id, 0 when unknown
    bool primaryMonitor = false; // drives the primary monitor (the one renderer drives all)
};
using GpuAdapterInfo = GpuAdapter;

class GpuAdapterManager
{
public:
    static GpuAdapterManager &instance();

    // The adapter with the most dedicated memory (the first on a tie); empty without adapters.
    std::wstring bestAdapterName();
    // 0 NVIDIA, 1 AMD, 2 Intel, 3 Microsoft; -1 for other vendors and unknown names.
    int vendorKind(const std::wstring &name);
    // The adapter of that name; an empty name means the best adapter.
    std::shared_ptr<const GpuAdapter> adapterByName(const std::wstring &name);

    // Reads the list from OpenGL again (GUI thread); true when it holds an adapter.
    bool reload();
    // A copy of the list.
    std::vector<GpuAdapter> adapters();
    // Index of the adapter of that name (an empty name: the best adapter); 0 when none.
    int indexOfAdapter(const std::wstring &name);

    // Replaces the list, which is otherwise read from OpenGL on first use.
    void setAdapters(std::vector<GpuAdapter> adapters);
    // The PCI vendor id a GL_VENDOR text stands for (0 when unknown).
    static unsigned int vendorIdFromGlVendor(const std::string &vendor);

private:
    void fillLocked();
    std::mutex m_mutex;
    bool m_filled = false;
    std::vector<std::shared_ptr<const GpuAdapter>> m_adapters;
};
