#pragma once

#include "element/zvelement.h"
#include "elements/subtitleelementattri.h"
#include "foundation/relaxedatomic.h"

#include <atomic>

// The number of live caption elements; new captions are named after it.
extern std::atomic<int> liveCaptionCount;

// A caption (type 6): one text in a font, colour and background, at rest or moving.
class ZvSubtitleElement : public ZvElement
{
public:
    explicit ZvSubtitleElement(const boost::property_tree::wptree &node);
    // A new caption; the size and the flag are those its maker passes.
    ZvSubtitleElement(const std::wstring &name, int width, int height, int flag);
    explicit ZvSubtitleElement(const std::shared_ptr<ZvSubtitleElement> &other);
    ~ZvSubtitleElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;

    SubtitleElementAttri &currentAttri();
    const SubtitleElementAttri &currentAttri() const;
    SubtitleElementAttri &pendingAttri();
    void swapAttri();

    RelaxedAtomic<int> textWidth{-1};
    RelaxedAtomic<int> textHeight{-1};
    RelaxedAtomic<int> CustomWidth{-1};
    RelaxedAtomic<int> CustomHeight{-1};

private:
    SubtitleElementAttri m_attri[2];
    RelaxedAtomic<int> m_attriIndex{0};
};
