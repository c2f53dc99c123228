#pragma once

#include "app/canvas/elementeditorhost.h"

// Opens the editor of a double-clicked caption, clock, workbook or office document and
// hands an accepted result to the canvas, which applies it and sends the update.
class ElementEditors : public ElementEditorHost
{
public:
    void openEditor(D3DMainWidget &canvas, const std::shared_ptr<ZvElement> &element) override;

    // Installs the process's editors for the editing canvases.
    static void install();
};
