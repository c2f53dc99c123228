/*
 * Keeps the settings of a workbook that is converted into a strip of pictures and cut into output
 * pages. convertDocument gets the strip, buildPageList measures its pictures and counts the pages,
 * and composePage puts one page together from them on request. Settings that change the cut go
 * through buildPageList again, which also returns both canvases to the first page; margins and
 * background colour only wake the workers. Settings are separate atomics, the digest has its own
 * mutex, and the list of sizes is replaced whole, so readers need no common lock.
 */
#include "elements/zvexcelelement.h"

#include "element/elementkind.h"
#include "element/elementxml.h"
#include "foundation/xmlvalues.h"
#include "foundation/zvelementtype.h"

#include "elements/officeconversion.h"
#include "elements/zvexcelthread.h"
#include "foundation/picturesizelimit.h"
#include "foundation/settingsstore.h"

#include <boost/property_tree/ptree.hpp>

#include <QDir>
#include <QImageReader>

#include <algorithm>

namespace pt = boost::property_tree;

namespace {

// Each setting is copied on its own, so a reader on another thread may see some new values beside
// old ones while a copy is under way.
template <typename T> void copyAtomic(RelaxedAtomic<T> &to, const RelaxedAtomic<T> &from)
{
    to.store(from.load());
}

// The order is the side index of m_margins: paddedHeight adds 0 and 1, paddedWidth 2 and 3. The
// constructor and save share these names, so what is written is found again.
const wchar_t *const kMarginNames[4] = {L"topMargin", L"bottomMargin", L"leftMargin", L"rightMargin"};

} // namespace

// Two counts are read here: pages is the number of pictures in the strip, frames the number of
// output pages cut from it. The sizes of the pictures are not in the node, so the list stays empty
// until buildPageList runs.
ZvExcelElement::ZvExcelElement(const pt::wptree &node) : ZvWorkerElement(ZV_ELEMENT_EXCEL, node)
{
    m_width.store(xmlAttrInt(node, L"width", 0));
    m_height.store(xmlAttrInt(node, L"height", 0));
    m_frames.store(xmlAttrInt(node, L"frames", 0));
    m_md5 = checkedDigest(xmlAttrText(node, L"md5", std::wstring()));
    m_autoPlay.store(xmlAttrBool(node, L"autoPlay", true));
    m_loop.store(xmlAttrBool(node, L"loop", true));
    m_frameInterval.store(xmlAttrInt(node, L"frameInterval", 3));
    m_colorReverse.store(xmlAttrBool(node, L"colorReverse", false));
    m_animation.store(xmlAttrBool(node, L"animation", false));
    m_outputWidth.store(xmlAttrInt(node, L"outputWidth", kDefaultOutputWidth));
    m_outputHeight.store(xmlAttrInt(node, L"outputHeight", kDefaultOutputHeight));
    m_outputPageNum.store(xmlAttrBool(node, L"outputPageNum", false));
    m_pageNumSize.store(xmlAttrInt(node, L"pageNumSize", 100));
    m_flippingEffect.store(xmlAttrInt(node, L"flippingEffect", 0));
    m_scrollDirection.store(xmlAttrInt(node, L"scrollDirection", 0));
    m_scrollSpeed.store(xmlAttrInt(node, L"scrollSpeed", 1));
    for (int i = 0; i < 4; ++i) m_margins[i].store(xmlAttrInt(node, kMarginNames[i], 0));
    m_distanceBtwHT.store(xmlAttrInt(node, L"distanceBtwHT", 0));
    m_backColor.store(xmlAttrUInt32(node, L"backColor", 0xFFFFFFFF));
    m_pages.store(xmlAttrInt(node, L"pages", 0));
}

ZvExcelElement::ZvExcelElement(const std::wstring &path) : ZvWorkerElement(ZV_ELEMENT_EXCEL, path) {}

ZvExcelElement::ZvExcelElement(const std::shared_ptr<ZvExcelElement> &other) : ZvWorkerElement(other)
{
    if (other) applySettingsFrom(*other);
}

// Each worker is taken out of its slot before its shutdown, so that thread() no longer hands it
// out.
ZvExcelElement::~ZvExcelElement()
{
    std::atomic_store(&m_pageSizes, std::shared_ptr<const ExcelStrip::Sizes>());
    for (auto &slot : m_threads)
        if (const auto t = std::atomic_exchange(&slot, std::shared_ptr<ZvExcelThread>())) t->shutdown();
}

void ZvExcelElement::applySettingsFrom(const ZvExcelElement &other)
{
    if (&other == this) return;
    // This comparison has to come before the copying below, which makes both sides equal. The
    // direction is stored ahead of the rest because createEffect builds the effect for it.
    if (other.m_flippingEffect.load() != m_flippingEffect.load() ||
        other.m_scrollDirection.load() != m_scrollDirection.load()) {
        m_scrollDirection.store(other.m_scrollDirection.load());
        // A copy being made is not yet held by a shared pointer: its init builds them.
        if (!weak_from_this().expired())
            for (int i = 0; i < 2; ++i) createEffect(i);
    }
    copyAtomic(m_width, other.m_width);
    copyAtomic(m_height, other.m_height);
    copyAtomic(m_frames, other.m_frames);
    {
        // The other element's digest is read before this element's mutex is taken. The two mutexes
        // are never held together, so two elements copying from each other cannot deadlock.
        const std::wstring digest = other.md5();
        std::lock_guard<std::mutex> lock(m_md5Mutex);
        m_md5 = digest;
    }
    copyAtomic(m_loop, other.m_loop);
    copyAtomic(m_colorReverse, other.m_colorReverse);
    copyAtomic(m_animation, other.m_animation);
    copyAtomic(m_outputWidth, other.m_outputWidth);
    copyAtomic(m_outputHeight, other.m_outputHeight);
    copyAtomic(m_outputPageNum, other.m_outputPageNum);
    copyAtomic(m_pageNumSize, other.m_pageNumSize);
    copyAtomic(m_flippingEffect, other.m_flippingEffect);
    copyAtomic(m_autoPlay, other.m_autoPlay);
    copyAtomic(m_frameInterval, other.m_frameInterval);
    copyAtomic(m_scrollSpeed, other.m_scrollSpeed);
    for (int i = 0; i < 4; ++i) copyAtomic(m_margins[i], other.m_margins[i]);
    copyAtomic(m_backColor, other.m_backColor);
    copyAtomic(m_distanceBtwHT, other.m_distanceBtwHT);
    copyAtomic(m_pages, other.m_pages);
    // Both elements now share one list. That holds because the list is const and buildPageList
    // puts a new one in place instead of changing it.
    std::atomic_store(&m_pageSizes, std::atomic_load(&other.m_pageSizes));
    setFrames(m_frames.load());
}

void ZvExcelElement::save(pt::wptree &node) const
{
    ZvElement::save(node);
    xmlPutInt(node, L"width", m_width.load());
    xmlPutInt(node, L"height", m_height.load());
    xmlPutInt(node, L"frames", m_frames.load());
    xmlPutText(node, L"md5", md5());
    xmlPutBool(node, L"autoPlay", m_autoPlay.load());
    xmlPutBool(node, L"loop", m_loop.load());
    xmlPutInt(node, L"frameInterval", m_frameInterval.load());
    xmlPutBool(node, L"colorReverse", m_colorReverse.load());
    xmlPutBool(node, L"animation", m_animation.load());
    xmlPutInt(node, L"outputWidth", m_outputWidth.load());
    xmlPutInt(node, L"outputHeight", m_outputHeight.load());
    xmlPutBool(node, L"outputPageNum", m_outputPageNum.load());
    xmlPutInt(node, L"pageNumSize", m_pageNumSize.load());
    xmlPutInt(node, L"flippingEffect", m_flippingEffect.load());
    xmlPutInt(node, L"scrollDirection", m_scrollDirection.load());
    xmlPutInt(node, L"scrollSpeed", m_scrollSpeed.load());
    for (int i = 0; i < 4; ++i) xmlPutInt(node, kMarginNames[i], m_margins[i].load());
    xmlPutInt(node, L"backColor", m_backColor.load());
    xmlPutInt(node, L"distanceBtwHT", m_distanceBtwHT.load());
    xmlPutInt(node, L"pages", m_pages.load());
}

// The guid and the play settings stay as read or made.
void ZvExcelElement::init()
{
    for (int i = 0; i < 2; ++i) {
        ensureThread(i);
        createEffect(i);
    }
}

int ZvExcelElement::getWidth() const { return m_width.load(); }
int ZvExcelElement::getHeight() const { return m_height.load(); }
int ZvExcelElement::getDuration(int index) const { return playSettings(index)->playDuration.load(); }

bool ZvExcelElement::canOpenFolder() const { return true; }
bool ZvExcelElement::isDocument() const { return true; }
int ZvExcelElement::getPageCount() const { return m_frames.load(); }
int ZvExcelElement::getPageNumberFontSize() const { return m_pageNumSize.load(); }
bool ZvExcelElement::showsPageNumber() const { return m_outputPageNum.load(); }
bool ZvExcelElement::hasMargins() const { return true; }

// A side outside 0 to 3 has no margin and gives 0.
int ZvExcelElement::getMargin(int side) const
{
    return side >= 0 && side < 4 ? m_margins[side].load() : 0;
}

int ZvExcelElement::getOutputWidth() const { return m_outputWidth.load(); }

void ZvExcelElement::setOutputWidth(int width)
{
    // The range test comes first, so a width of 0 or less is never stored. The exchange stores the
    // new width and returns the old one in a single step; an equal value ends here and leaves the
    // shown page alone.
    if (width <= 0 || m_outputWidth.exchange(width) == width) return;
    buildPageList();
}

void ZvExcelElement::setOutputHeight(int height)
{
    if (height <= 0 || m_outputHeight.exchange(height) == height) return;
    buildPageList();
}

void ZvExcelElement::setFlippingEffect(int effect)
{
    if (m_flippingEffect.exchange(effect) == effect) return;
    buildPageList();
}

void ZvExcelElement::setScrollDirection(int direction)
{
    // The direction is stored by the exchange before the pages are cut again and the effects
    // built, as both depend on it.
    if (m_scrollDirection.exchange(direction) == direction) return;
    buildPageList();
    for (int i = 0; i < 2; ++i) createEffect(i);
}

// Margins lie around the output page and play no part in how the strip is cut, so the page list
// and the current page stay.
void ZvExcelElement::setMargin(int side, int value)
{
    if (side < 0 || side >= 4 || m_margins[side].exchange(value) == value) return;
    wakeThreads();
}

// The colour goes into the composed page but not into the page count, so the list is not rebuilt.
void ZvExcelElement::setBackColor(uint32_t argb)
{
    if (m_backColor.exchange(argb) == argb) return;
    wakeThreads();
}

// Margins are added to the output size: 2560 wide with 10 left and 20 right gives 2590.
int ZvExcelElement::paddedWidth() const
{
    return m_outputWidth.load() + m_margins[2].load() + m_margins[3].load();
}

int ZvExcelElement::paddedHeight() const
{
    return m_outputHeight.load() + m_margins[0].load() + m_margins[1].load();
}
int ZvExcelElement::getOutputHeight() const { return m_outputHeight.load(); }

std::wstring ZvExcelElement::md5() const
{
    std::lock_guard<std::mutex> lock(m_md5Mutex);
    return m_md5;
}

std::wstring ZvExcelElement::pageFolder() const
{
    const std::wstring digest = md5();
    return digest.empty() ? std::wstring() : OfficeConversion::pageFolder(digest);
}

// Gets the strip from the cache or the converter and cuts it into pages. The split direction comes
// from the program's settings and goes along with the job. True means that the strip is there, not
// that each picture could be read: buildPageList may still end with no pages.
bool ZvExcelElement::convertDocument()
{
    const int direction = settingsInstance().excelSplitDirection();
    OfficeConversion::Job job;
    job.source = getPath();
    job.md5 = md5();
    job.digestEveryTime = true;
    job.jobWord = "zvexcel";
    job.officeWord = OfficeConversion::officeWordFromSettings();
    job.extra = QStringList{QString::number(direction)};
    job.knownPages = m_pages.load();
    OfficeReply reply;
    const OfficeConversion::Outcome outcome = OfficeConversion::run(job, reply);
    // The digest is stored before the outcome is handled, because buildPageList needs it to find
    // the page folder.
    if (!job.md5.empty()) {
        std::lock_guard<std::mutex> lock(m_md5Mutex);
        m_md5 = job.md5;
    }
    // A reused strip brings no new size or count, so the stored ones, and the stored direction,
    // stay in use.
    if (outcome == OfficeConversion::Outcome::Reused) {
        buildPageList();
        return true;
    }
    m_scrollDirection.store(direction);
    if (outcome == OfficeConversion::Outcome::Failed) return false;
    m_pages.store(reply.count);
    // The count of 0 is already stored, so a later buildPageList returns at once.
    if (reply.count == 0) return false;
    m_width.store(reply.width);
    m_height.store(reply.height);
    // Only the output page is limited: a strip 5000 wide keeps m_width at 5000 and gets pages 4096
    // wide, while one of 3000 keeps 3000.
    m_outputWidth.store(std::min(reply.width, kMaxConvertedSide));
    m_outputHeight.store(std::min(reply.height, kMaxConvertedSide));
    buildPageList();
    return true;
}

void ZvExcelElement::makeThumbnail()
{
    // Cleared first, so a missing file or failed conversion leaves no old thumbnail behind.
    setThumb(std::wstring());
    const std::wstring path = getPath();
    if (path.empty() || !fileExists(path) || !convertDocument()) return;
    setThumb(OfficeConversion::iconPath(L"excel.png"));
    for (int i = 0; i < 2; ++i) ensureThread(i)->markReady();
}

// Measures every picture of the strip and works out the number of output pages. The result is all
// or nothing: one picture that cannot be measured empties the list and sets the count to 0, since
// a strip with a gap could not be cut correctly.
void ZvExcelElement::buildPageList()
{
    const int pages = m_pages.load(), width = m_width.load(), height = m_height.load();
    const int outputWidth = m_outputWidth.load(), outputHeight = m_outputHeight.load();
    // Without a conversion or a size there is nothing to cut, and the present list, count and page
    // are left as they are.
    if (pages == 0 || width == 0 || height == 0 || outputWidth == 0 || outputHeight == 0) return;
    const std::wstring folder = pageFolder();
    auto sizes = std::make_shared<ExcelStrip::Sizes>();
    // A count from a project file is bounded like one from the converter.
    bool complete = !folder.empty() && pages > 0 && pages <= OfficeReply::kMaxPages &&
                    QDir().mkpath(QString::fromStdWString(folder));
    for (int i = 0; complete && i < pages; ++i) {
        // Asking the reader for the size does not decode the picture, which keeps this loop cheap
        // for long strips. A missing or unreadable file gives an invalid size and ends the loop.
        const QSize size = QImageReader(QString::fromStdWString(OfficeConversion::pageFile(folder, i))).size();
        complete = size.isValid() && !size.isEmpty();
        if (complete) sizes->emplace_back(size.width(), size.height());
    }
    int frames = 0;
    if (complete) {
        // Direction 0 cuts the strip along its height, any other value along its width.
        frames = m_scrollDirection.load() == 0 ? ExcelStrip::pageCount(height, outputHeight)
                                               : ExcelStrip::pageCount(width, outputWidth);
    } else {
        sizes->clear();
    }
    // The list goes in before the count, so whoever acts on the new count finds the sizes that
    // belong to it.
    std::atomic_store(&m_pageSizes, std::shared_ptr<const ExcelStrip::Sizes>(std::move(sizes)));
    setFrames(frames);
    // Pages count from 1 here, but from 0 in composePage.
    for (int i = 0; i < 2; ++i) gotoPage(1, i);
}

// Returns a copy, empty when no list has been built.
ExcelStrip::Sizes ZvExcelElement::pageSizes() const
{
    const auto sizes = std::atomic_load(&m_pageSizes);
    return sizes ? *sizes : ExcelStrip::Sizes();
}

bool ZvExcelElement::composePage(int page, ExcelStrip::Page &out) const
{
    // This pointer keeps the list alive and unchanged for the whole composition, even if
    // buildPageList puts a new one in place meanwhile.
    const std::shared_ptr<const ExcelStrip::Sizes> sizes = std::atomic_load(&m_pageSizes);
    const std::wstring folder = pageFolder();
    if (!sizes || folder.empty()) return false;
    // Handed to compose so that strip pictures are opened by index, as they are asked for. An
    // empty image stands for one that cannot be used.
    const auto open = [&folder](int i) {
        QImageReader reader(QString::fromStdWString(OfficeConversion::pageFile(folder, i)));
        const QSize size = reader.size();
        // A picture that claims a size no texture takes is unreadable, never a buffer.
        if (!size.isValid() || !pictureSizeFits(size.width(), size.height())) return QImage();
        return reader.read();
    };
    return ExcelStrip::compose(*sizes, m_scrollDirection.load(), m_outputWidth.load(), m_outputHeight.load(),
                               m_backColor.load(), page, open, out);
}

namespace {

// Describes how workbook elements are made from a project node, from a file or as a copy. There is
// a single type code, so the makers ignore their int argument.
ElementKind excelKind()
{
    ElementKind kind;
    kind.typeCodes = {ZV_ELEMENT_EXCEL};
    kind.fromXml = [](const pt::wptree &node, int) {
        return withInit(std::make_shared<ZvExcelElement>(node));
    };
    kind.fromFile = [](const std::wstring &path, int) { return withInit(std::make_shared<ZvExcelElement>(path)); };
    kind.copy = copyIf<ZvExcelElement>;
    return kind;
}

// A constant at namespace scope, so it is built during static initialisation, before any element
// exists; excelKind should therefore not rely on static objects of other source files.
const ElementKindRegistration registration(excelKind());

} // namespace
