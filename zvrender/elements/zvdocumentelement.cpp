/*
 * Keeps a paged document's settings and up to two page workers, and turns requests into calls on
 * the worker of a canvas index. A conversion fills in the size and page count, setFrames passes
 * the count on to the workers, and page turning then moves within it. The worker slots are read
 * and swapped atomically, so callers work on their own shared pointer. Workers are made by init or
 * on first need, and the element must be held by a shared pointer by then.
 */
#include "elements/zvdocumentelement.h"

#include "element/elementxml.h"
#include "elements/officeconversion.h"
#include "elements/zvwordthread.h"
#include "gpu/zvd3ddata.h"

#include <boost/property_tree/ptree.hpp>

#include <QFileInfo>

namespace pt = boost::property_tree;

ZvDocumentElement::ZvDocumentElement(const pt::wptree &node, int type) : ZvWorkerElement(type, node)
{
    m_settings.read(node);
}

ZvDocumentElement::ZvDocumentElement(const std::wstring &path, int type) : ZvWorkerElement(type, path) {}

// Only the settings are copied here. The copy's worker slots stay empty until ensureThread fills
// them.
ZvDocumentElement::ZvDocumentElement(const std::shared_ptr<ZvDocumentElement> &other) : ZvWorkerElement(other)
{
    if (other) m_settings.copyFrom(other->m_settings);
}

// Each worker is taken out of its slot before it is shut down, so the slot no longer hands it out.
ZvDocumentElement::~ZvDocumentElement()
{
    for (auto &slot : m_threads)
        if (const auto t = std::atomic_exchange(&slot, std::shared_ptr<ZvWordThread>())) t->shutdown();
}

void ZvDocumentElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    m_settings.write(node);
}

std::shared_ptr<ZvWordThread> ZvDocumentElement::thread(int index) const
{
    return std::atomic_load(&m_threads[slot(index)]);
}

// Returns the worker of the slot, making it when there is none. It calls shared_from_this, so it
// cannot run from a constructor. The worker is fully set up before it goes into the slot, so no
// other thread finds it half made.
std::shared_ptr<ZvWordThread> ZvDocumentElement::ensureThread(int index)
{
    const int at = slot(index);
    if (auto existing = std::atomic_load(&m_threads[at])) return existing;
    std::shared_ptr<ZvWordThread> made = makePageThread();
    made->setCanvasIndex(at);
    made->attach(std::static_pointer_cast<ZvDocumentElement>(shared_from_this()));
    made->resetTiming();
    std::shared_ptr<ZvWordThread> expected;
    // Two threads may get here together. The exchange succeeds only on an empty slot; on failure
    // expected holds the worker that got there first, and the one made here is dropped.
    if (!std::atomic_compare_exchange_strong(&m_threads[at], &expected, made)) return expected;
    return made;
}

std::shared_ptr<ElementThread> ZvDocumentElement::worker(int index) const { return thread(index); }

std::shared_ptr<ElementThread> ZvDocumentElement::madeWorker(int index) { return ensureThread(index); }

// The guid and the play settings stay as read or made.
void ZvDocumentElement::init()
{
    for (int i = 0; i < 2; ++i) ensureThread(i);
}

int ZvDocumentElement::getWidth() const { return m_settings.width.load(); }
int ZvDocumentElement::getHeight() const { return m_settings.height.load(); }

// Index 0 is the real-time canvas and 1 the pre-compilation one. The real-time worker is made if
// needed; without a pre-compilation worker its timing stays as it is.
void ZvDocumentElement::handOverTiming()
{
    const std::shared_ptr<ZvWordThread> realTime = ensureThread(0);
    if (const auto preCompilation = thread(1)) realTime->copyTiming(*preCompilation);
}

int ZvDocumentElement::getDuration(int index) const { return playSettings(index)->playDuration.load(); }

bool ZvDocumentElement::canOpenFolder() const { return true; }
bool ZvDocumentElement::isDocument() const { return true; }

// Pages count from 0 in the worker. With 5 frames, page 4 goes to (4 + 1) % 5 = 0 when looping and
// stays at 4 otherwise.
void ZvDocumentElement::nextPage(int index)
{
    const int frames = m_settings.frames.load();
    const auto t = thread(index);
    if (frames <= 0 || !t) return;
    const int page = t->currentPage();
    if (m_settings.loop.load() || page < frames - 1) t->gotoPage((page + 1) % frames);
}

void ZvDocumentElement::previousPage(int index)
{
    const int frames = m_settings.frames.load();
    const auto t = thread(index);
    if (frames <= 0 || !t) return;
    const int page = t->currentPage();
    // Adding frames first keeps the remainder from going negative: with 5 frames, page 0 gives (5
    // + 0 - 1) % 5 = 4.
    if (m_settings.loop.load() || page > 0) t->gotoPage((frames + page - 1) % frames);
}

// Takes a page from 1 to frames and hands the worker one from 0, so page 1 becomes 0. Others are
// ignored.
void ZvDocumentElement::gotoPage(int page, int index)
{
    const int frames = m_settings.frames.load();
    const auto t = thread(index);
    if (frames <= 0 || !t) return;
    if (page >= 1 && page <= frames) t->gotoPage(page - 1);
}

int ZvDocumentElement::getCurrentPage(int index) const
{
    const auto t = thread(index);
    return (t ? t->currentPage() : 0) + 1;
}

int ZvDocumentElement::getPageCount() const { return m_settings.frames.load(); }
int ZvDocumentElement::getPageNumberFontSize() const { return m_settings.pageNumSize.load(); }
bool ZvDocumentElement::showsPageNumber() const { return m_settings.outputPageNum.load(); }

bool ZvDocumentElement::hasFrame(int index) const
{
    const auto t = thread(index);
    return t && t->frontTexture() != nullptr;
}

std::wstring ZvDocumentElement::pageFolder() const
{
    const std::wstring digest = m_settings.md5();
    return digest.empty() ? std::wstring() : OfficeConversion::pageFolder(digest);
}

void ZvDocumentElement::setFrames(int frames)
{
    m_settings.frames.store(frames);
    for (int i = 0; i < 2; ++i)
        if (const auto t = thread(i)) t->setPageCount(frames);
}

// The old value is not compared, so setting the same width again reloads too.
void ZvDocumentElement::setOutputWidth(int width)
{
    m_settings.outputWidth.store(width);
    for (int i = 0; i < 2; ++i)
        if (const auto t = thread(i)) t->requestReload();
}

void ZvDocumentElement::setOutputHeight(int height)
{
    m_settings.outputHeight.store(height);
    for (int i = 0; i < 2; ++i)
        if (const auto t = thread(i)) t->requestReload();
}

bool ZvDocumentElement::convertWith(const char *jobWord, const std::string &officeWord, const QStringList &extra)
{
    OfficeConversion::Job job;
    job.source = getPath();
    job.md5 = m_settings.md5();
    job.jobWord = jobWord;
    job.officeWord = officeWord;
    job.extra = extra;
    job.knownPages = m_settings.frames.load();
    OfficeReply reply;
    const OfficeConversion::Outcome outcome = OfficeConversion::run(job, reply);
    // The digest is taken back from the job before the outcome is looked at, so it is kept even
    // when the conversion failed.
    if (!job.md5.empty()) m_settings.setMd5(job.md5);
    if (outcome == OfficeConversion::Outcome::Failed) return false;
    // Only a new conversion brings a size and count; otherwise the stored ones stay.
    if (outcome == OfficeConversion::Outcome::Converted) {
        m_settings.width.store(reply.width);
        m_settings.height.store(reply.height);
        setFrames(reply.count);
    }
    return true;
}

// The old thumbnail is cleared first, so every early return leaves the element without one.
void ZvDocumentElement::makeThumbnail()
{
    setThumb(std::wstring());
    const QString path = QString::fromStdWString(getPath());
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    if (!convertDocument()) return;
    if (m_settings.frames.load() == 0 || m_settings.width.load() == 0 || m_settings.height.load() == 0) return;
    setThumb(OfficeConversion::iconPath(iconName()));
    for (int i = 0; i < 2; ++i) ensureThread(i)->markReady();
}
