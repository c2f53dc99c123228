#pragma once

#include "app/canvas/d3drenderbase.h"

#include <QRect>

#include "zvrender/elements/excelstrip.h"

#include <cstdint>
#include <memory>
#include <string>

class ZvD3DTexture;
class ZvExcelElement;

// The Excel editor's live preview of its private copy: one output page with its margins,
// scaled down to fit and centred, the margins in the margin colour and the page area
// showing the first output page composed from the converted sheets (with the copy's
// size, split direction, background and inversion); before a conversion, the page area
// in the page colour (inverted with colour inversion). There is no page turning,
// rolling or page number to show.
//
// Threads: as every drawing widget (D3DRenderBase): the loop on the widget's render
// thread reads the copy's settings, which are atomics.
class ExcelPreview : public D3DRenderBase
{
    Q_OBJECT

public:
    explicit ExcelPreview(const std::shared_ptr<ZvExcelElement> &element, QWidget *parent = nullptr);
    ~ExcelPreview() override;

    void renderLoop() override;

    // a x b fitted into w x h, never enlarged, centred (64-bit products).
    static QRect fitPage(int a, int b, int w, int h);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What the first page was composed from: a change composes it again.
    struct PageSource
    {
        std::wstring folder;
        ExcelStrip::Sizes sizes;
        int width = 0, height = 0, direction = 0;
        uint32_t backColor = 0;
        bool inverted = false;
        bool operator==(const PageSource &o) const
        {
            return folder == o.folder && sizes == o.sizes && width == o.width && height == o.height &&
                   direction == o.direction && backColor == o.backColor && inverted == o.inverted;
        }
    };
    PageSource currentSource() const;
    // The first page as a texture of the preview's device; null before a conversion.
    std::shared_ptr<ZvD3DTexture> firstPage();

    std::shared_ptr<ZvExcelElement> m_element;
    PageSource m_pageSource;
    std::shared_ptr<ZvD3DTexture> m_pageTexture; // the render thread's only
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};
