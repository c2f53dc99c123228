/*
 * Keeps the list of graphics adapters and answers questions about it by name, vendor or video
 * memory. The list comes from setAdapters or, failing that, from one attempt at the first query to
 * read the OpenGL strings of a temporary context, which yields at most one adapter. m_mutex guards
 * the list and the fill state, and the queries call fillLocked while holding it.
 */
#include "gpuadaptermanager.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QString>
#include <QThread>

GpuAdapterManager &GpuAdapterManager::instance()
{
    static GpuAdapterManager manager;
    return manager;
}

unsigned int GpuAdapterManager::vendorIdFromGlVendor(const std::string &vendor)
{
    const QString v = QString::fromStdString(vendor);
    if (v.contains("NVIDIA", Qt::CaseInsensitive) || v.contains("nouveau", Qt::CaseInsensitive)) return 0x10DE;
    // The longer text is needed: a bare ATI, compared without case, would also match Intel
    // Corporation.
    if (v.contains("AMD", Qt::CaseInsensitive) || v.contains("ATI Technologies", Qt::CaseInsensitive)) return 0x1002;
    if (v.contains("Intel", Qt::CaseInsensitive)) return 0x8086;
    if (v.contains("Microsoft", Qt::CaseInsensitive)) return 0x1414;
    return 0;
}

void GpuAdapterManager::fillLocked()
{
    if (m_filled) return;
    // Set before the checks, so an attempt that fails is not repeated; after that only setAdapters
    // changes the list.
    m_filled = true;
    // Reading the strings needs a current context: only on the GUI thread of a GUI app.
    if (!qGuiApp || QThread::currentThread() != qGuiApp->thread()) return;
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) return;
    QOpenGLFunctions *gl = context.functions();
    const auto text = [gl](GLenum what) {
        const GLubyte *s = gl->glGetString(what);
        return s ? std::string(reinterpret_cast<const char *>(s)) : std::string();
    };
    auto adapter = std::make_shared<GpuAdapter>();
    adapter->name = QString::fromStdString(text(GL_RENDERER)).toStdWString();
    adapter->vendorId = vendorIdFromGlVendor(text(GL_VENDOR));
    context.doneCurrent();
    if (!adapter->name.empty()) m_adapters.push_back(adapter);
}

void GpuAdapterManager::setAdapters(std::vector<GpuAdapter> adapters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adapters.clear();
    for (GpuAdapter &a : adapters) m_adapters.push_back(std::make_shared<const GpuAdapter>(std::move(a)));
    // Keeps a later query from adding the OpenGL adapter to the given list.
    m_filled = true;
}

std::wstring GpuAdapterManager::bestAdapterName()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fillLocked();
    std::shared_ptr<const GpuAdapter> best;
    for (const auto &a : m_adapters)
        if (!best || a->dedicatedVideoMemory > best->dedicatedVideoMemory) best = a;
    return best ? best->name : std::wstring();
}

// Classifies through the vendor id, so 0x1002 and 0x1022 both give 1; an unknown name or id gives
// -1.
int GpuAdapterManager::vendorKind(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fillLocked();
    for (const auto &a : m_adapters) {
        if (a->name != name) continue;
        switch (a->vendorId) {
        case 0x10DE: return 0;
        case 0x1002:
        case 0x1022: return 1;
        case 0x8086: return 2;
        case 0x1414: return 3;
        default: return -1;
        }
    }
    return -1;
}

std::shared_ptr<const GpuAdapter> GpuAdapterManager::adapterByName(const std::wstring &name)
{
    // bestAdapterName() locks m_mutex itself, so it must run before the lock below; one thread
    // cannot take a std::mutex twice.
    const std::wstring wanted = name.empty() ? bestAdapterName() : name;
    std::lock_guard<std::mutex> lock(m_mutex);
    fillLocked();
    for (const auto &a : m_adapters)
        if (a->name == wanted) return a;
    return {};
}
