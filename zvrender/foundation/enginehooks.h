#pragma once

#include "foundation/eventaction.h"

#include <QImage>

#include <functional>
#include <list>
#include <memory>
#include <string>

class ZvElement;
class ZvZone;
class ZvScence;

// The render library reaches the user interface's services only through these hooks,
// filled once by installEngineHooks (element/installenginehooks.h) at start-up.
// Calling an empty hook throws std::bad_function_call.

extern std::function<int(const std::wstring &path)> elementTypeFromFile;
extern std::function<void(const std::wstring &path, int *frames, int *width, int *height)> imageSizeAndFrames;
extern std::function<void(const std::wstring &source, const std::wstring &target, int width, int height)>
    scaleAndSaveImage;
extern std::function<void(const std::list<std::wstring> &paths, int width, int height, const std::wstring &target)>
    composeImages;
extern std::function<void(std::shared_ptr<ZvElement>, EVENT_ACTION, int)> elementSignalHook;
extern std::function<void(std::shared_ptr<ZvScence>, std::shared_ptr<ZvZone>, EVENT_ACTION)> zoneEventHook;
extern std::function<void(std::shared_ptr<ZvScence>, EVENT_ACTION, int)> scenceEventHook;
extern std::function<void(int code)> zoneSignalHook;
extern std::function<void(int code)> scenceSignalHook;
extern std::function<void(std::shared_ptr<ZvElement>)> startWebViewHook;
extern std::function<void(std::shared_ptr<ZvElement>)> eraseWebViewHook;

// The check-mark pictures of checkable menu actions.
extern QImage checkedMenuIcon;
extern QImage uncheckedMenuIcon;

// The functions installEngineHooks puts in the image hooks, callable on any thread.
int elementTypeOfFile(const std::wstring &path);
void readImageSizeAndFrames(const std::wstring &path, int *frames, int *width, int *height);
void scaleAndSaveImageFile(const std::wstring &source, const std::wstring &target, int width, int height);
void composeImageSheet(const std::list<std::wstring> &paths, int width, int height, const std::wstring &target);
