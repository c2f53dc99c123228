#pragma once

#include "element/zvelement.h"
#include "elements/documentsettings.h"

// A Word document (type 18) shown page by page; the PDF element (type 21) derives from it.
class ZvWordElement : public ZvElement
{
public:
    ZvWordElement(const boost::property_tree::wptree &node, int type);
    ZvWordElement(const std::wstring &path, int type);
    explicit ZvWordElement(const std::shared_ptr<ZvWordElement> &other);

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
