#pragma once

#include "elements/documentsettings.h"
#include "elements/zvworkerelement.h"

#include <QStringList>

#include <memory>
#include <string>

class ZvWordThread;

// What the Word, PDF and PowerPoint elements share: a document shown as the page pictures
// that the office converter made once into the page cache, one page worker per canvas
// index (ZvWordThread), page turning by time or on request, and the settings of the
// office editor. The kinds differ in the converter's job and the worker they make.
class ZvDocumentElement : public ZvWorkerElement
{
public:
    ZvDocumentElement(const boost::property_tree::wptree &node, int type);
    ZvDocumentElement(const std::wstring &path, int type);
    explicit ZvDocumentElement(const std::shared_ptr<ZvDocumentElement> &other);
    ~ZvDocumentElement() override;

    void save(boost::property_tree::wptree &node) const override;
    void init() override;
    int getWidth() const override;
    int getHeight() const override;
    int getDuration(int index) const override;
    void makeThumbnail() override;
    bool canOpenFolder() const override;
    bool isDocument() const override;
    void nextPage(int index) override;
    void previousPage(int index) override;
    void gotoPage(int page, int index) override;
    int getCurrentPage(int index) const override;
    int getPageCount() const override;
    int getPageNumberFontSize() const override;
    bool showsPageNumber() const override;
    bool hasFrame(int index) const override;

    // The page folder of the element's digest, ending in "/"; empty without a digest.
    std::wstring pageFolder() const;
    // Makes sure the pages are in the cache, converting when they are not.
    virtual bool convertDocument() = 0;

    void setFrames(int frames);
    bool getAutoPlay() const { return m_settings.autoPlay.load(); }
    void setAutoPlay(bool on) { m_settings.autoPlay.store(on); }
    int getFrameInterval() const { return m_settings.frameInterval.load(); }
    void setFrameInterval(int seconds) { m_settings.frameInterval.store(seconds); }
    bool getLoop() const { return m_settings.loop.load(); }
    void setLoop(bool on) { m_settings.loop.store(on); }
    int getOutputWidth() const { return m_settings.outputWidth.load(); }
    int getOutputHeight() const { return m_settings.outputHeight.load(); }
    // Both reload the shown page at the new size.
    void setOutputWidth(int width);
    void setOutputHeight(int height);
    void setOutputPageNum(bool on) { m_settings.outputPageNum.store(on); }
    void setPageNumSize(int size) { m_settings.pageNumSize.store(size); }
    bool getColorReverse() const { return m_settings.colorReverse.load(); }
    void setColorReverse(bool on) { m_settings.colorReverse.store(on); }
    bool getOutputSizeCustom() const { return m_settings.outputSizeCustom.load(); }
    void setOutputSizeCustom(bool on) { m_settings.outputSizeCustom.store(on); }

    DocumentSettings &settings() { return m_settings; }
    const DocumentSettings &settings() const { return m_settings; }
    // The page worker of a canvas index; empty before init.
    std::shared_ptr<ZvWordThread> thread(int index) const;

protected:
    std::shared_ptr<ElementThread> worker(int index) const override;
    std::shared_ptr<ElementThread> madeWorker(int index) override;
    void handOverTiming() override;
    // Runs the converter for this kind (or finds the pages cached) and stores its answer.
    bool convertWith(const char *jobWord, const std::string &officeWord, const QStringList &extra);
    virtual std::shared_ptr<ZvWordThread> makePageThread() const = 0;
    // The kind's icon beside the program, the document's thumbnail.
    virtual const wchar_t *iconName() const = 0;

private:
    std::shared_ptr<ZvWordThread> ensureThread(int index);

    DocumentSettings m_settings;
    std::shared_ptr<ZvWordThread> m_threads[2]; // std::atomic_load/store
};
