#pragma once

// A media element for the scene tests: it records every operation its dispatcher
// applies, and reports the sizes, kinds and play ends the test sets.

#include "zvrender/element/zvelement.h"
#include "zvrender/scene/sceneproject.h"

class ZvZone;

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class FakeElement : public ZvElement
{
public:
    explicit FakeElement(int type, const std::wstring &path = L"", int width = 1920, int height = 1080);

    // Waits until every event posted so far has been applied.
    void flush();
    // The applied calls, e.g. "play 0", "stop 0 rewind", "seek 1 0", "volume 0 -1".
    std::vector<std::string> calls() const;
    void clearCalls();

    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    bool hasAudio() const override { return audio; }
    bool containsVideo() const override { return video; }
    bool isFileMedia() const override { return fileMedia; }
    bool isFinished(int index) const override { return finished[index == 0 ? 0 : 1]; }
    int getChannelCount() const override { return channels; }
    int getFrameRate(int) const override { return frameRate; }
    bool isDocument() const override { return pages > 0; }
    int getCurrentPage(int) const override { return currentPage; }
    int getPageCount() const override { return pages; }
    int getPageNumberFontSize() const override { return pageNumberSize; }
    bool hasMargins() const override { return crops; }
    int getMargin(int side) const override { return margins[side]; }
    void applyModeEndRule(int endMode, int &playMode, int &modeEnd) const override;
    void applyPlayModeRule(int mode, int &playMode, int &modeEnd) const override;

    void prepare(int index) override;
    void close(int index) override;
    void play(int index) override;
    void pause(int index) override;
    void stop(int index, bool rewind, bool release) override;
    void seek(int index, int positionMs) override;
    void seekChild(int index, int childIndex, int positionMs) override;
    void switchChild(int index, int childIndex) override;
    bool beginPlay(int index) override;
    void setVolume(int index, int volume, int scale) override;
    void setPlayDuration(int index, int ms) override;
    void setPlayTimes(int index, int count) override;
    void applySoundMap(int index) override;
    void applySoundChannels(int index) override;
    void nextPage(int index) override;
    void previousPage(int index) override;

    std::atomic<int> width;
    std::atomic<int> height;
    std::atomic<bool> audio{false};
    std::atomic<bool> video{false};
    std::atomic<bool> fileMedia{false};
    std::atomic<bool> finished[2] = {{false}, {false}};
    std::atomic<int> channels{0};
    std::atomic<int> frameRate{0};
    std::atomic<int> pages{0};
    std::atomic<int> currentPage{0};
    std::atomic<int> pageNumberSize{0};
    std::atomic<bool> crops{false};
    int margins[4] = {0, 0, 0, 0};
    std::atomic<int> beginPlays{0};

private:
    void record(const std::string &call);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
};

using FakePtr = std::shared_ptr<FakeElement>;

// A media library and play lists cleared for each test.
void resetLibrary();
// Makes an element and puts it at the top of the media library.
FakePtr addLibraryElement(int type, int width = 1920, int height = 1080);

// An open project made of two canvases and scene groups. openFakeProject installs it as
// the current project until it is destroyed.
class FakeProject : public SceneProject
{
public:
    FakeProject();
    ~FakeProject() override;

    std::shared_ptr<ZvCanvas> realCanvas() const override { return real; }
    std::shared_ptr<ZvCanvas> preCanvas() const override { return pre; }
    ProgramGroups programGroups() const override { return groups; }
    void makeProgramThumbnail(const std::shared_ptr<ZvScence> &program) override;
    void setCurrentProgram(const std::shared_ptr<ZvScence> &program) override;

    std::shared_ptr<ZvCanvas> real;
    std::shared_ptr<ZvCanvas> pre;
    ProgramGroups groups;
    std::vector<std::string> log; // "thumbnail <name> type <canvas type>", "current <name>"
};

std::shared_ptr<FakeProject> openFakeProject();

// Records the engine hooks for the life of the object.
struct HookLog
{
    HookLog();
    ~HookLog();
    std::vector<std::string> entries() const;
    void clear();

    mutable std::mutex mutex;
    std::vector<std::string> lines; // "zone 0", "scene 2", "element 7 1", "zoneEvent 9", "sceneEvent 16 0"
    std::vector<std::shared_ptr<ZvScence>> programs; // of the scene events
    std::vector<std::shared_ptr<ZvZone>> zones;      // of the zone events
};
