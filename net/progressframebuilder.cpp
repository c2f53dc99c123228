/*
 * Takes a snapshot of what each zone of the real-time scene is playing and has PacketCodec turn it
 * into bytes. A zone that holds a collection yields an entry for the collection and one for each
 * child; another element yields a single entry. Nothing is kept between calls.
 */
#include "progressframebuilder.h"

#include "packetcodec.h"

#include "zvrender/element/zvcollectionelement.h"
#include "zvrender/foundation/zvelementtype.h"
#include "zvrender/project/zvscheme.h"
#include "zvrender/scene/zvscence.h"
#include "zvrender/scene/zvzone.h"

namespace {

// Passed to each position, duration and playing query, so that an entry describes the real-time
// output.
constexpr int kRealTimeCanvas = 0;

// The caller decides timeBased: always true for a collection, otherwise whether the element has a
// timeline.
ElementProgress entryOf(const ZvElement &element, bool timeBased)
{
    ElementProgress entry;
    entry.name = QString::fromStdWString(element.getName());
    entry.guid = QString::fromStdWString(element.guid());
    entry.elapsedMs = element.getPosition(kRealTimeCanvas);
    entry.totalMs = element.getDuration(kRealTimeCanvas);
    entry.timeBased = timeBased;
    entry.playing = element.isPlaying(kRealTimeCanvas);
    return entry;
}

} // namespace

QList<ZoneProgress> ProgressFrameBuilder::collect(const std::shared_ptr<ZvScheme> &project)
{
    QList<ZoneProgress> zones;
    const std::shared_ptr<ZvScence> scene = project ? project->getRealScence() : nullptr;
    // Without a project or scene the list is empty, which still makes a valid frame of 8 bytes.
    if (!scene) return zones;
    for (const ZvZonePtr &zone : scene->getDrawList()) {
        if (!zone) continue;
        ZoneProgress progress;
        progress.zoneId = QString::fromStdWString(zone->guid);
        const std::shared_ptr<ZvElement> element = zone->getElement();
        const auto collection = std::dynamic_pointer_cast<ZvCollectionElement>(element);
        // The type is tested as well as the class: an element that passes the cast but reports
        // another type is sent as a single entry.
        if (collection && collection->getType() == ZV_ELEMENT_COLLECTION) {
            progress.entries.append(entryOf(*collection, true));
            const std::shared_ptr<ZvElement> current = collection->currentElement(kRealTimeCanvas);
            const ZvCollectionElement::Children children = collection->elements();
            for (size_t i = 0; i < children.size(); ++i) {
                if (!children[i]) continue;
                progress.entries.append(entryOf(*children[i], children[i]->hasTimeline()));
                // A child listed twice: the last place counts.
                if (current && children[i] == current) progress.playingIndex = int(i);
            }
        } else if (element) {
            progress.entries.append(entryOf(*element, element->hasTimeline()));
        }
        // A zone without an element is sent too, with its id and no entries.
        zones.append(progress);
    }
    return zones;
}

QByteArray ProgressFrameBuilder::buildProgressFrame(const std::shared_ptr<ZvScheme> &project)
{
    return PacketCodec::serializeProgress(collect(project));
}
