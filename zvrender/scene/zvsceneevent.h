#pragma once

#include "element/zvevent.h"

#include <memory>

class ZvScence;

// Asks every zone of a scene, or a canvas scene together with a program, to do one
// thing. Made and applied at once on the calling thread (the GUI thread); applying it
// posts element events. Kinds: 0 prepare, 1 play, 2 pause, 3 stop (with the flags),
// 5 store a canvas scene into a program, 16 take a program onto a canvas.
class ZvSceneEvent : public ZvEvent
{
public:
    explicit ZvSceneEvent(int kind);
    ~ZvSceneEvent() override;

    void apply() override;

    std::shared_ptr<ZvScence> scene;   // kinds 0-3: the scene; 5 and 16: the canvas scene
    std::shared_ptr<ZvScence> program; // kinds 5 and 16
    int canvasIndex = 0;
    bool rewind = false;  // kind 3
    bool release = false; // kind 3

private:
    void applyToEveryElement();
    void storeIntoProgram();
    void takeProgram();
};
