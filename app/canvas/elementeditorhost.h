#pragma once

#include <memory>

class D3DMainWidget;
class ZvElement;

// Opens the editor of an element that the user double-clicked on an editing canvas
// (captions, clocks, office documents, workbooks, web pages). The element editors
// install one at start-up; without it a double-click opens nothing. An accepted caption
// or clock editor hands its result to the canvas's applyCaptionEdit or applyClockEdit
// and then its sendUpdateElementCommand.
class ElementEditorHost
{
public:
    virtual ~ElementEditorHost();
    virtual void openEditor(D3DMainWidget &canvas, const std::shared_ptr<ZvElement> &element) = 0;

    static void install(ElementEditorHost *host);
    static ElementEditorHost *installed();
};
