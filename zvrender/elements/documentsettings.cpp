/*
 * Loads the settings of a paged document from the attributes of an XML node, stores them back, and
 * copies them between two objects. Numbers and flags are separate relaxed atomics, while the
 * digest is a string guarded by a mutex. Nothing locks the set as a whole, so a thread that reads
 * during a load or a copy can see new values beside old ones.
 */
#include "elements/documentsettings.h"

#include "element/elementxml.h"
#include "foundation/xmlvalues.h"

#include <boost/property_tree/ptree.hpp>

namespace pt = boost::property_tree;

namespace {

template <typename T> void copyAtomic(RelaxedAtomic<T> &to, const RelaxedAtomic<T> &from)
{
    to.store(from.load());
}

} // namespace

void DocumentSettings::copyFrom(const DocumentSettings &other)
{
    // Without this, a load followed by a store on the same object could undo a value that another
    // thread stored in between.
    if (&other == this) return;
    copyAtomic(width, other.width);
    copyAtomic(height, other.height);
    copyAtomic(frames, other.frames);
    // md5() hands back a copy and has released its lock before setMd5() takes this object's, so
    // the two mutexes are not held together and opposite copies in two threads cannot deadlock.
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

// A missing attribute resets its setting instead of keeping the old value. The defaults repeat the
// member initialisers in the class, so change both together.
void DocumentSettings::read(const pt::wptree &node)
{
    width.store(xmlAttrInt(node, L"width", 0));
    height.store(xmlAttrInt(node, L"height", 0));
    frames.store(xmlAttrInt(node, L"frames", 0));
    setMd5(checkedDigest(xmlAttrText(node, L"md5", std::wstring())));
    autoPlay.store(xmlAttrBool(node, L"autoPlay", true));
    loop.store(xmlAttrBool(node, L"loop", true));
    frameInterval.store(xmlAttrInt(node, L"frameInterval", 3));
    colorReverse.store(xmlAttrBool(node, L"colorReverse", false));
    animation.store(xmlAttrBool(node, L"animation", false));
    outputWidth.store(xmlAttrInt(node, L"outputWidth", 2560));
    outputHeight.store(xmlAttrInt(node, L"outputHeight", 1440));
    outputPageNum.store(xmlAttrBool(node, L"outputPageNum", false));
    pageNumSize.store(xmlAttrInt(node, L"pageNumSize", 100));
    outputSizeCustom.store(xmlAttrBool(node, L"outputSizeCustom", false));
}

// The names must match those in read(), or a saved setting comes back as its default.
void DocumentSettings::write(pt::wptree &node) const
{
    xmlPutInt(node, L"width", width.load());
    xmlPutInt(node, L"height", height.load());
    xmlPutInt(node, L"frames", frames.load());
    xmlPutText(node, L"md5", md5());
    xmlPutBool(node, L"autoPlay", autoPlay.load());
    xmlPutBool(node, L"loop", loop.load());
    xmlPutInt(node, L"frameInterval", frameInterval.load());
    xmlPutBool(node, L"colorReverse", colorReverse.load());
    xmlPutBool(node, L"animation", animation.load());
    xmlPutInt(node, L"outputWidth", outputWidth.load());
    xmlPutInt(node, L"outputHeight", outputHeight.load());
    xmlPutBool(node, L"outputPageNum", outputPageNum.load());
    xmlPutInt(node, L"pageNumSize", pageNumSize.load());
    xmlPutBool(node, L"outputSizeCustom", outputSizeCustom.load());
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
