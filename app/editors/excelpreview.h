#pragma once

#include "app/canvas/d3drenderbase.h"

#include <QRect>

#include <memory>

class ZvExcelElement;

// The Excel editor's live preview of its private copy: one output page with its margins,
// scaled down to fit and centred, the margins in the margin colour and the page area
// in the page colour (inverted with colour inversion).
//
// The sheet pictures come from office conversion, which the copy does not run here: the
// page area shows the page's size and place, not the sheet's cells, and there is no
// page turning, rolling or page number to show.
//
// Threads: as every drawing widget (D3DRenderBase): the loop on the widget's render
// thread reads the copy's settings, which are atomics.
class ExcelPreview : public D3DRenderBase
{
    Q_OBJECT

public:
    explicit ExcelPreview(const std::shared_ptr<ZvExcelElement> &element, QWidget *parent = nullptr);
    ~ExcelPreview() override;

    void onFirstShow() override;
    void renderLoop() override;
    void StartDraw() override;
    void StopDraw() override;

    // a x b fitted into w x h, never enlarged, centred (64-bit products).
    static QRect fitPage(int a, int b, int w, int h);

protected:
    void showEvent(QShowEvent *event) override;

private:
    std::shared_ptr<ZvExcelElement> m_element;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
};
