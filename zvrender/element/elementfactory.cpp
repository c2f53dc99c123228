#include "element/elementfactory.h"

#include "element/zvelementmanager.h"
#include "element/zvfolderelement.h"
#include "elements/zvaudioelement.h"
#include "elements/zvexcelelement.h"
#include "elements/zvexternalaudioelement.h"
#include "elements/zvexternvideoelement.h"
#include "elements/zvimageelement.h"
#include "elements/zvndielement.h"
#include "elements/zvpdfelement.h"
#include "elements/zvpptelement.h"
#include "elements/zvstreamingmediaelement.h"
#include "elements/zvsubtitleelement.h"
#include "elements/zvtimeelement.h"
#include "elements/zvvideoelement.h"
#include "elements/zvwebelement.h"
#include "elements/zvwordelement.h"
#include "foundation/enginehooks.h"
#include "foundation/statictables.h"
#include "foundation/stringconversion.h"
#include "foundation/xmlfile.h"
#include "foundation/xmlvalues.h"
#include "media/mediaprobe.h"

#include <QDebug>
#include <QString>

#include <chrono>

namespace pt = boost::property_tree;

std::wstring defaultWebPageAddress = L"https://www.example.com/";

namespace {

constexpr int kGeneratedSize = 400;

// Element nodes nest through folders; a hostile file must not exhaust the stack.
thread_local int xmlElementDepth = 0;

struct DepthGuard
{
    DepthGuard() { ++xmlElementDepth; }
    ~DepthGuard() { --xmlElementDepth; }
};

template <typename T> std::shared_ptr<ZvElement> withInit(std::shared_ptr<T> element)
{
    element->init();
    return element;
}

std::wstring namePrefix(int type)
{
    const int language = engineLanguage.load();
    switch (type) {
    case ZV_ELEMENT_CAPTION:
        switch (language) {
        case 0: return L"字幕_";
        case 1: return L"Subtitle_";
        case 4: return L"Phụ đề_";
        case 7: return L"자막_";
        default: return std::wstring();
        }
    case ZV_ELEMENT_CLOCK:
        switch (language) {
        case 0: return L"数字时钟_";
        case 1: return L"clock_";
        case 4: return L"Đồng hồ số_";
        case 7: return L"디지털시계_";
        default: return std::wstring();
        }
    case ZV_ELEMENT_STREAM:
        switch (language) {
        case 0: return L"流媒体";
        case 1: return L"StreamingMedia";
        case 4: return L"Truyền thông trực tuyến";
        case 7: return L"스트리밍미디어";
        default: return std::wstring();
        }
    default:
        return std::wstring();
    }
}

int liveCount(int type)
{
    switch (type) {
    case ZV_ELEMENT_CAPTION: return liveCaptionCount.load();
    case ZV_ELEMENT_CLOCK: return liveClockCount.load();
    case ZV_ELEMENT_STREAM: return liveStreamCount.load();
    default: return 0;
    }
}

// True when a library element (folders searched at any depth, their own names not
// compared) carries the name.
bool libraryHoldsName(const ZvFolderElement::Children &list, const std::wstring &name)
{
    for (const std::shared_ptr<ZvElement> &element : list) {
        if (!element) continue;
        if (element->getType() == ZV_ELEMENT_FOLDER) {
            if (libraryHoldsName(static_cast<const ZvFolderElement &>(*element).children, name)) return true;
        } else if (element->getName() == name) {
            return true;
        }
    }
    return false;
}

} // namespace

std::shared_ptr<ZvElement> createElementFromXml(const pt::wptree &node)
{
    int type = 0;
    if (!parseDecimalInt(xmlAttrText(node, L"type", std::wstring()), type)) return nullptr;
    DepthGuard depth;
    if (xmlElementDepth > kMaxXmlDepth) {
        qWarning() << "element nodes nested deeper than" << kMaxXmlDepth << "levels refused";
        return nullptr;
    }
    switch (type) {
    case ZV_ELEMENT_FOLDER: return std::make_shared<ZvFolderElement>(node);
    case ZV_ELEMENT_IMAGE:
    case ZV_ELEMENT_ANIMATED_IMAGE: return withInit(std::make_shared<ZvImageElement>(node));
    case ZV_ELEMENT_AUDIO: return withInit(std::make_shared<ZvAudioElement>(node, ZV_ELEMENT_AUDIO));
    case ZV_ELEMENT_VIDEO: return withInit(std::make_shared<ZvVideoElement>(node, ZV_ELEMENT_VIDEO));
    case ZV_ELEMENT_CAPTION: return withInit(std::make_shared<ZvSubtitleElement>(node));
    case ZV_ELEMENT_CLOCK: return withInit(std::make_shared<ZvTimeElement>(node));
    case ZV_ELEMENT_WORD: return withInit(std::make_shared<ZvWordElement>(node, ZV_ELEMENT_WORD));
    case ZV_ELEMENT_EXCEL: return withInit(std::make_shared<ZvExcelElement>(node));
    case ZV_ELEMENT_PPT: return withInit(std::make_shared<ZvPPTElement>(node));
    case ZV_ELEMENT_PDF: return withInit(std::make_shared<ZvPDFElement>(node));
    case ZV_ELEMENT_VIDEO_CAPTURE: return withInit(std::make_shared<ZvExternVideoElement>(node));
    case ZV_ELEMENT_AUDIO_CAPTURE: return withInit(std::make_shared<ZvExternalAudioElement>(node));
    case ZV_ELEMENT_WEB: return withInit(std::make_shared<ZvWebElement>(node));
    case ZV_ELEMENT_STREAM: return withInit(std::make_shared<ZvStreamingMediaElement>(node));
    case ZV_ELEMENT_NDI: return withInit(std::make_shared<ZvNDIElement>(node));
    default: return nullptr; // play lists (read by the registry), unknown and unused codes
    }
}

std::shared_ptr<ZvElement> GetImageInfomation(const std::wstring &path)
{
    const int type = elementTypeFromFile(path);
    switch (type) {
    case ZV_ELEMENT_IMAGE:
    case ZV_ELEMENT_ANIMATED_IMAGE: {
        int width = 400, height = 400, frames = 1;
        const auto begin = std::chrono::steady_clock::now();
        imageSizeAndFrames(path, &frames, &width, &height);
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begin).count();
        qDebug().noquote().nospace() << QString::fromStdWString(path) << " GetImageInfomation time: " << ms
                                     << " milliseconds ";
        return withInit(std::make_shared<ZvImageElement>(path, width, height, frames));
    }
    case ZV_ELEMENT_AUDIO: {
        int64_t durationMs = 0;
        int channels = 0;
        if (!probeAudioChannels(Unicode2Utf8(path).c_str(), &durationMs, &channels)) return nullptr;
        auto audio = std::make_shared<ZvAudioElement>(path, ZV_ELEMENT_AUDIO);
        audio->init();
        audio->setTotalTime(durationMs < 1 ? 60000 : static_cast<int>(std::min<int64_t>(durationMs, INT32_MAX)));
        audio->setChannelCount(channels);
        return audio;
    }
    case ZV_ELEMENT_VIDEO: {
        VideoProbeInfo info;
        if (probeVideoStream(Unicode2Utf8(path).c_str(), &info) != 0) return nullptr;
        auto video = std::make_shared<ZvVideoElement>(path, info.width, info.height, ZV_ELEMENT_VIDEO);
        video->init();
        video->setTotalTime(info.durationMs <= 0 ? 60000
                                                 : static_cast<int>(std::min<double>(info.durationMs, INT32_MAX)));
        video->setFrameRate(info.frameRate == 0 ? 60 : info.frameRate);
        video->setChannelCount(info.channels);
        return video;
    }
    case ZV_ELEMENT_CAPTION:
        return withInit(std::make_shared<ZvSubtitleElement>(std::wstring(), kGeneratedSize, kGeneratedSize, 1));
    case ZV_ELEMENT_CLOCK: {
        auto clock = std::make_shared<ZvTimeElement>(kGeneratedSize, kGeneratedSize);
        clock->setName(defaultElementName(ZV_ELEMENT_CLOCK));
        return withInit(clock);
    }
    case ZV_ELEMENT_WORD: return withInit(std::make_shared<ZvWordElement>(path, ZV_ELEMENT_WORD));
    case ZV_ELEMENT_EXCEL: return withInit(std::make_shared<ZvExcelElement>(path));
    case ZV_ELEMENT_PPT: return withInit(std::make_shared<ZvPPTElement>(path));
    case ZV_ELEMENT_PDF: return withInit(std::make_shared<ZvPDFElement>(path));
    default: return nullptr;
    }
}

std::shared_ptr<ZvElement> createElementByType(int type)
{
    switch (type) {
    case ZV_ELEMENT_CAPTION: {
        auto caption = std::make_shared<ZvSubtitleElement>(std::wstring(), kGeneratedSize, kGeneratedSize, 1);
        caption->setName(defaultElementName(ZV_ELEMENT_CAPTION));
        return withInit(caption);
    }
    case ZV_ELEMENT_CLOCK: {
        auto clock = std::make_shared<ZvTimeElement>(kGeneratedSize, kGeneratedSize);
        clock->setName(defaultElementName(ZV_ELEMENT_CLOCK));
        return withInit(clock);
    }
    case ZV_ELEMENT_VIDEO_CAPTURE:
        return withInit(std::make_shared<ZvExternVideoElement>(std::wstring(), kGeneratedSize, kGeneratedSize));
    case ZV_ELEMENT_AUDIO_CAPTURE: return withInit(std::make_shared<ZvExternalAudioElement>(std::wstring()));
    case ZV_ELEMENT_WEB: return withInit(std::make_shared<ZvWebElement>(defaultWebPageAddress));
    case ZV_ELEMENT_STREAM: {
        const std::wstring name = defaultElementName(ZV_ELEMENT_STREAM);
        auto stream = std::make_shared<ZvStreamingMediaElement>(std::wstring(), kGeneratedSize, kGeneratedSize);
        stream->setName(name);
        return withInit(stream);
    }
    case ZV_ELEMENT_NDI:
        return withInit(std::make_shared<ZvNDIElement>(std::wstring(), kGeneratedSize, kGeneratedSize, 1));
    default: return nullptr;
    }
}

namespace {

template <typename T> std::shared_ptr<ZvElement> copyAs(const std::shared_ptr<ZvElement> &element)
{
    return std::make_shared<T>(std::static_pointer_cast<T>(element));
}

// Only elements of their own class are copied by class; a node's "type" may disagree
// with the class that read it, so the class is checked too.
template <typename T> std::shared_ptr<ZvElement> copyIf(const std::shared_ptr<ZvElement> &element)
{
    return std::dynamic_pointer_cast<T>(element) ? copyAs<T>(element) : nullptr;
}

} // namespace

std::shared_ptr<ZvElement> cloneElement(const std::shared_ptr<ZvElement> &element)
{
    if (!element) return nullptr;
    std::shared_ptr<ZvElement> copy;
    switch (element->getType()) {
    case ZV_ELEMENT_IMAGE:
    case ZV_ELEMENT_ANIMATED_IMAGE: copy = copyIf<ZvImageElement>(element); break;
    case ZV_ELEMENT_AUDIO: copy = copyIf<ZvAudioElement>(element); break;
    case ZV_ELEMENT_VIDEO: copy = copyIf<ZvVideoElement>(element); break;
    case ZV_ELEMENT_CAPTION: copy = copyIf<ZvSubtitleElement>(element); break;
    case ZV_ELEMENT_CLOCK: copy = copyIf<ZvTimeElement>(element); break;
    case ZV_ELEMENT_WORD: copy = copyIf<ZvWordElement>(element); break;
    case ZV_ELEMENT_EXCEL: copy = copyIf<ZvExcelElement>(element); break;
    case ZV_ELEMENT_PPT: copy = copyIf<ZvPPTElement>(element); break;
    case ZV_ELEMENT_PDF: copy = copyIf<ZvPDFElement>(element); break;
    case ZV_ELEMENT_VIDEO_CAPTURE: copy = copyIf<ZvExternVideoElement>(element); break;
    case ZV_ELEMENT_AUDIO_CAPTURE: copy = copyIf<ZvExternalAudioElement>(element); break;
    case ZV_ELEMENT_WEB: copy = copyIf<ZvWebElement>(element); break;
    case ZV_ELEMENT_STREAM: copy = copyIf<ZvStreamingMediaElement>(element); break;
    case ZV_ELEMENT_NDI: copy = copyIf<ZvNDIElement>(element); break;
    default: return nullptr;
    }
    if (!copy) return nullptr;
    copy->init();
    const int mode0 = copy->playSettings(0)->playMode.load();
    const int mode1 = copy->playSettings(1)->playMode.load();
    if ((mode0 != 1 && mode0 != 2) || (mode1 != 1 && mode1 != 2)) {
        copy->setPlayMode(1, 0);
        copy->setPlayMode(1, 1);
    }
    return copy;
}

std::wstring defaultElementName(int type)
{
    const std::wstring prefix = namePrefix(type);
    const int n = liveCount(type);
    const ZvFolderElement::Children &library = ZvElementManager::GetInstance().m_Collections;
    for (int i = 1; i <= n; ++i) {
        const std::wstring candidate = prefix + std::to_wstring(i);
        if (!libraryHoldsName(library, candidate)) return candidate;
    }
    return prefix + L"0";
}

std::shared_ptr<ZvFolderElement> makeFolderElement(const std::wstring &name)
{
    return std::make_shared<ZvFolderElement>(name);
}
