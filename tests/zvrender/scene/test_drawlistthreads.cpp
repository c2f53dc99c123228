// Render loops read a scene's draw list while the GUI thread edits it. Run under
// ThreadSanitizer (VELAMOR_TSAN) this must stay quiet.

#include "support/scene/fakeelement.h"

#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/scene/zvscence.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// The test's own thread is the single writer. A reader walks a snapshot whose shared pointers keep
// a zone alive even after the writer has removed it from the scene.
TEST(DrawListThreads, OneWriterPublishesWhileFourRenderLoopsRead)
{
    resetLibrary();
    auto scene = std::make_shared<ZvScence>();
    scene->setCanvasType(0);
    std::vector<FakePtr> elements;
    std::vector<ZvZonePtr> anchors; // one zone per element stays, so no element closes
    for (int i = 0; i < 8; ++i) {
        elements.push_back(addLibraryElement(ZV_ELEMENT_IMAGE));
        anchors.push_back(scene->addZone(elements.back(), ZvAreaRect(i * 100, 0, 100, 100, 1), 1, 0, false, false,
                                         L""));
    }

    std::atomic<bool> done{false};
    std::atomic<long> zonesSeen{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 4; ++r) {
        // The reader number is captured by value because r changes while earlier threads already
        // run.
        readers.emplace_back([&, r] {
            long seen = 0;
            while (!done.load()) {
                const ZvScence::DrawList list = scene->drawListSnapshot();
                double sum = 0;
                for (const ZvZonePtr &zone : *list) {
                    if (!zone->getDisplayStatus() || zone->guid.empty())
                        continue;
                    // The rectangle is read as one copy, since setX may change the zone meanwhile
                    // and separate reads could mix two states.
                    const ZvAreaRect rect = zone->rectSnapshot();
                    sum += rect.corners[0].x + zone->transparencyValue + (zone->selected ? 1 : 0);
                    if (const auto element = zone->getElement())
                        sum += element->getWidth();
                    ++seen;
                }
                if (r == 0) {
                    // The guid comes from a copy of the list but is looked up in the scene's
                    // present one, so the zone may be gone and the result is tested for null.
                    const auto copy = scene->getDrawList();
                    if (!copy.empty())
                        sum += scene->findZoneByGuid(copy.back()->guid) ? 1 : 0;
                }
                if (const auto selected = scene->getSelectedZone())
                    sum += selected->rectSnapshot().width;
                // This use of the sum keeps the reads above from being optimized away as unused.
                if (sum < 0)
                    ++seen;
            }
            zonesSeen += seen;
        });
    }

    std::vector<ZvZonePtr> extra;
    // Step 1 empties extra, so step 2 adds as well. From then on each round of three adds one,
    // removes one and reorders, and step 9999 adds last, which leaves two extra zones beside the
    // eight anchors.
    for (int i = 0; i < 10000; ++i) {
        // Every step changes the membership or the order, so each publishes a list.
        if (i % 3 == 0 || extra.empty()) {
            extra.push_back(scene->addZone(elements[i % elements.size()], ZvAreaRect(i % 500, 50, 80, 60, 1), 1, 0,
                                           false, false, L""));
        } else if (i % 3 == 1) {
            scene->removeZone(extra.back(), false);
            extra.pop_back();
        } else {
            // i and i % 8 are both odd or both even, so hide reaches just the anchors with an odd
            // index and the others stay shown for the readers.
            const ZvZonePtr zone = anchors[i % anchors.size()];
            scene->setSelectedZone(zone);
            scene->bringZoneToFront();
            zone->setX(i % 700);
            zone->transparencyValue = static_cast<int16_t>(i % 100);
            if (i % 2)
                zone->hide();
            else
                zone->show();
        }
    }
    // The flag must be set before the joins, because the readers loop until they see it.
    done = true;
    for (std::thread &t : readers) t.join();

    EXPECT_GT(zonesSeen.load(), 0);
    EXPECT_EQ(scene->getDrawList().size(), anchors.size() + extra.size());
    for (const auto &e : elements) e->flush();
    resetLibrary();
}
