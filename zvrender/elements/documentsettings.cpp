#include "elements/documentsettings.h"

#include "elements/elementxml.h"
#include "foundation/xmlvalues.h"

namespace pt = boost::property_tree;

namespace {

constexpr auto relaxed = std::memory_order_relaxed;

template <typename T> void copyAtomic(std::atomic<T> &to, const std::atomic<T> &from)
{
    to.store(from.load(relaxed), relaxed);
}

} // namespace

void DocumentSettings::copyFrom(const DocumentSettings &other)
{
    if (&other == this) return;
    copyAtomic(width, other.width);
    copyAtomic(height, other.height);
    copyAtomic(frames, other.frames);
    setMd5(other.md5());
    copyAtomic(autoPlay, other.autoPlay);
    copyAtomic(loop, other.loop);
    copyAtomic(frameInterval, other.frameInterval);
    copyAtomic(colorReverse, other.colorReverse);
    copyAtomic(animation, other.animation);
    copyAtomic(outputWidth, other.outputWidth);
    copyAtomic(outputHeight, other.outputHeight);
    copyAtomic(outputPageNum, other.outputPageNum);
    copyAtomic(pageNumSize, other.pageNumSize);
    copyAtomic(outputSizeCustom, other.outputSizeCustom);
}

void DocumentSettings::read(const pt::wptree &node)
{
    width.store(xmlAttrInt(node, L"width", 0), relaxed);
    height.store(xmlAttrInt(node, L"height", 0), relaxed);
    frames.store(xmlAttrInt(node, L"frames", 0), relaxed);
    setMd5(checkedDigest(xmlAttrText(node, L"md5", std::wstring())));
    autoPlay.store(xmlAttrBool(node, L"autoPlay", true), relaxed);
    loop.store(xmlAttrBool(node, L"loop", true), relaxed);
    frameInterval.store(xmlAttrInt(node, L"frameInterval", 3), relaxed);
    colorReverse.store(xmlAttrBool(node, L"colorReverse", false), relaxed);
    animation.store(xmlAttrBool(node, L"animation", false), relaxed);
    outputWidth.store(xmlAttrInt(node, L"outputWidth", 2560), relaxed);
    outputHeight.store(xmlAttrInt(node, L"outputHeight", 1440), relaxed);
    outputPageNum.store(xmlAttrBool(node, L"outputPageNum", false), relaxed);
    pageNumSize.store(xmlAttrInt(node, L"pageNumSize", 100), relaxed);
    outputSizeCustom.store(xmlAttrBool(node, L"outputSizeCustom", false), relaxed);
}

void DocumentSettings::write(pt::wptree &node) const
{
    xmlPutInt(node, L"width", width.load(relaxed));
    xmlPutInt(node, L"height", height.load(relaxed));
    xmlPutInt(node, L"frames", frames.load(relaxed));
    xmlPutText(node, L"md5", md5());
    xmlPutBool(node, L"autoPlay", autoPlay.load(relaxed));
    xmlPutBool(node, L"loop", loop.load(relaxed));
    xmlPutInt(node, L"frameInterval", frameInterval.load(relaxed));
    xmlPutBool(node, L"colorReverse", colorReverse.load(relaxed));
    xmlPutBool(node, L"animation", animation.load(relaxed));
    xmlPutInt(node, L"outputWidth", outputWidth.load(relaxed));
    xmlPutInt(node, L"outputHeight", outputHeight.load(relaxed));
    xmlPutBool(node, L"outputPageNum", outputPageNum.load(relaxed));
    xmlPutInt(node, L"pageNumSize", pageNumSize.load(relaxed));
    xmlPutBool(node, L"outputSizeCustom", outputSizeCustom.load(relaxed));
}

std::wstring DocumentSettings::md5() const
{
    std::lock_guard<std::mutex> lock(m_md5Mutex);
    return m_md5;
}

void DocumentSettings::setMd5(const std::wstring &digest)
{
    std::lock_guard<std::mutex> lock(m_md5Mutex);
    m_md5 = digest;
}
