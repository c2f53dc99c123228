/*
 * Picks an editor by the element's type and wires its result back to the canvas. The caption and
 * clock editors report through signals, whose handlers apply the edit to the canvas and then send
 * the update command. The workbook and office editors are only handed the element and shown, with
 * no connection made here. A web element goes to the web view manager, and other types are
 * ignored.
 */
#include "app/editors/elementeditors.h"

#include "app/canvas/d3dmainwidget.h"
#include "app/editors/captioneditorwidget.h"
#include "app/editors/clockeditorwidget.h"
#include "app/editors/excelsetting.h"
#include "app/editors/officesetting.h"
#include "app/webview/webviewmanager.h"
#include "zvrender/element/zvelement.h"
#include "zvrender/foundation/zvelementtype.h"

#include <QPointer>

void ElementEditors::openEditor(D3DMainWidget &canvas, const std::shared_ptr<ZvElement> &element)
{
    if (!element) return;
    QPointer<D3DMainWidget> target(&canvas);
    switch (element->getType()) {
    case ZV_ELEMENT_CAPTION: {
        auto *editor = new CaptionEditorWidget(element, &canvas);
        editor->setApplyButtonVisible(true);
        // Shared by the apply signal and by acceptance, so both take the same path. The captured
        // element stays alive as long as the connections do.
        const auto apply = [target, element](const std::shared_ptr<ZvElement> &edited) {
            if (!target) return;
            target->applyCaptionEdit(edited);
            target->sendUpdateElementCommand(element);
        };
        QObject::connect(editor, &CaptionEditorWidget::ApplySubtitleElem, &canvas, apply);
        QObject::connect(editor, &QDialog::accepted, &canvas, [editor, apply] { apply(editor->getElement()); });
        editor->initData();
        break;
    }
    case ZV_ELEMENT_CLOCK: {
        auto *editor = new ClockEditorWidget(&canvas);
        editor->initData(element);
        QObject::connect(editor, &QDialog::accepted, &canvas, [target, element] {
            if (!target) return;
            target->applyClockEdit(element);
            target->sendUpdateElementCommand(element);
        });
        editor->updateStyle();
        editor->show();
        break;
    }
    case ZV_ELEMENT_EXCEL: {
        auto *editor = new ExcelSetting(&canvas);
        editor->show();
        editor->initData(element);
        // Must follow initData, which makes the copy that the preview is built on.
        editor->createPreview();
        editor->updateStyle();
        break;
    }
    case ZV_ELEMENT_WORD:
    case ZV_ELEMENT_PPT:
    case ZV_ELEMENT_PDF: {
        auto *editor = new officesetting(&canvas, false);
        editor->show();
        editor->setElement(element);
        editor->initData();
        editor->updateStyle();
        editor->setMaximumHeight(350);
        break;
    }
    case ZV_ELEMENT_WEB: WebViewManager::getInstance().showCentred(element); break;
    default: break;
    }
}

void ElementEditors::install()
{
    // Built on the first call and kept until the process ends, so the pointer given to the host
    // stays valid.
    static ElementEditors editors;
    ElementEditorHost::install(&editors);
}
