/*
 * Holds the adapter list behind one mutex and answers lookups by name. Each query locks, then
 * calls fillLocked(), which reads OpenGL the first time and does nothing afterwards; setAdapters()
 * puts a given list in its place. Entries are shared and const, so one handed out stays valid
 * after the list is replaced. The mutex is not recursive: a method that needs bestAdapterName()
 * must call it before locking.
 */
#include "gpuadaptermanager.h"

#include "foundation/log.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QString>
#include <QThread>

#include <cstdio>

GpuAdapterManager &GpuAdapterManager::instance()
{
    static GpuAdapterManager manager;
    return manager;
}

unsigned int GpuAdapterManager::vendorIdFromGlVendor(const std::string &vendor)
{
    const QString v = QString::fromStdString(vendor);
    if (v.contains("NVIDIA", Qt::CaseInsensitive) || v.contains("nouveau", Qt::CaseInsensitive)) return 0x10DE;
    // The long form "ATI Technologies" matters: ignoring case, a bare "ATI" would also match
    // "Corporation", as in "Intel Corporation".
    if (v.contains("AMD", Qt::CaseInsensitive) || v.contains("ATI Technologies", Qt::CaseInsensitive)) return 0x1002;
    if (v.contains("Intel", Qt::CaseInsensitive)) return 0x8086;
    if (v.contains("Microsoft", Qt::CaseInsensitive)) return 0x1414;
    return 0;
}

// The caller holds m_mutex.
void GpuAdapterManager::fillLocked()
{
    if (m_filled) return;
    // Set before the attempt, so a try that finds nothing counts as well: a first query off the
    // GUI thread leaves the list empty until reload() or setAdapters().
    m_filled = true;
    // Reading the strings needs a current context: only on the GUI thread of a GUI app.
    // (qGuiApp casts blindly; a program of QCoreApplication has no GUI thread.)
    const auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!gui || QThread::currentThread() != gui->thread()) return;
    // The program's contexts share with Qt's global one, made with the application object:
    // its strings are the adapter's, and a context of our own only to read them cost a
    // context's creation in every start.
    QOffscreenSurface surface;
    surface.create();
    // Remembered because makeCurrent() below displaces the caller's context, which is made current
    // again once the strings are read.
    QOpenGLContext *const previous = QOpenGLContext::currentContext();
    QSurface *const previousSurface = previous ? previous->surface() : nullptr;
    QOpenGLContext ownContext;
    QOpenGLContext *context = QOpenGLContext::globalShareContext();
    // A context can be made current only on the thread it belongs to; without a usable shared one,
    // a temporary context serves.
    if (!context || context->thread() != QThread::currentThread()) {
        if (!ownContext.create()) return;
        context = &ownContext;
    }
    if (!context->makeCurrent(&surface)) return;
    QOpenGLFunctions *gl = context->functions();
    const auto text = [gl](GLenum what) {
        const GLubyte *s = gl->glGetString(what);
        // glGetString may return null, which std::string must not be built from.
        return s ? std::string(reinterpret_cast<const char *>(s)) : std::string();
    };
    auto adapter = std::make_shared<GpuAdapter>();
    const QString renderer = QString::fromStdString(text(GL_RENDERER));
    adapter->name = renderer.toStdWString();
    adapter->vendorId = vendorIdFromGlVendor(text(GL_VENDOR));
    adapter->primaryMonitor = true;
    // Dedicated memory where the driver tells it (NVIDIA's extension, in KiB).
    if (context->hasExtension("GL_NVX_gpu_memory_info")) {
        GLint kib = 0;
        gl->glGetIntegerv(0x9047 /* GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX */, &kib);
        // The 1024ull factor makes the product 64 bits wide: 8388608 KiB becomes 8589934592 bytes,
        // too much for 32 bits.
        if (gl->glGetError() == GL_NO_ERROR && kib > 0) adapter->dedicatedVideoMemory = 1024ull * unsigned(kib);
    }
    context->doneCurrent();
    if (previous && previousSurface) previous->makeCurrent(previousSurface);
    // Remote and basic display renderers are never offered.
    const QString lower = renderer.toLower();
    // A nameless adapter is dropped too, since an empty name means the best adapter in the
    // lookups.
    if (adapter->name.empty() || lower.contains("microsoft basic render") || lower.contains("software") ||
        lower.contains("remote"))
        return;
    logStdout("Primary Monitor is connected to GPU: %s LUID :lowpart %d\n", qPrintable(renderer), 0);
    std::fflush(stdout);
    m_adapters.push_back(adapter);
}

// The old list goes first, so a call off the GUI thread empties it and returns false.
bool GpuAdapterManager::reload()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adapters.clear();
    m_filled = false;
    fillLocked();
    return !m_adapters.empty();
}

std::vector<GpuAdapter> GpuAdapterManager::adapters()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fillLocked();
    std::vector<GpuAdapter> list;
    for (const auto &a : m_adapters) list.push_back(*a);
    return list;
}

// 0 is also the answer for an unknown name, so it does not prove a match; adapterByName() returns
// null in that case.
int GpuAdapterManager::indexOfAdapter(const std::wstring &name)
{
    const std::wstring wanted = name.empty() ? bestAdapterName() : name;
    std::lock_guard<std::mutex> lock(m_mutex);
    fillLocked();
    for (size_t i = 0; i < m_adapters.size(); ++i)
        if (m_adapters[i]->name == wanted) return int(i);
    return 0;
}

void GpuAdapterManager::setAdapters(std::vector<GpuAdapter> adapters)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_adapters.clear();
    for (GpuAdapter &a : adapters) m_adapters.push_back(std::make_shared<const GpuAdapter>(std::move(a)));
    // Marks the list as read, even when it is empty, so that no later query adds the OpenGL
    // adapter to it.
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

// Takes the name literally: unlike in adapterByName(), an empty one is not resolved to the best
// adapter and gives -1.
int GpuAdapterManager::vendorKind(const std::wstring &name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    fillLocked();
    for (const auto &a : m_adapters) {
        if (a->name != name) continue;
        switch (a->vendorId) {
        case 0x10DE: return 0;
        case 0x1002:
        // AMD has two PCI ids; vendorIdFromGlVendor() yields only 0x1002, but a list from
        // setAdapters() may carry this one.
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
    // Resolved before the lock is taken, because bestAdapterName() locks the same mutex.
    const std::wstring wanted = name.empty() ? bestAdapterName() : name;
    std::lock_guard<std::mutex> lock(m_mutex);
    fillLocked();
    for (const auto &a : m_adapters)
        if (a->name == wanted) return a;
    return {};
}
