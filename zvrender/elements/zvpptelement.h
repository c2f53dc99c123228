#pragma once

#include "element/zvelement.h"
#include "elements/documentsettings.h"

// A PowerPoint presentation (type 20) shown slide by slide.
class ZvPPTElement : public ZvElement
{
public:
    explicit ZvPPTElement(const boost::property_tree::wptree &node);
    explicit ZvPPTElement(const std::wstring &path);
    explicit ZvPPTElement(const std::shared_ptr<ZvPPTElement> &other);

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    ModeOptions getModeOptions() const override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    bool supportsStopLastFrame() const override;
    bool canOpenFolder() const override;
    bool isDocument() const override;
    int getPageCount() const override;
    int getPageNumberFontSize() const override;
    bool showsPageNumber() const override;

    DocumentSettings &settings() { return m_settings; }
    const DocumentSettings &settings() const { return m_settings; }

private:
    DocumentSettings m_settings;
};
