#pragma once

#include <QAudioDeviceInfo>
#include <QList>

#include <cstdint>
#include <functional>
#include <mutex>

// The sound cards that Qt Multimedia lists, kept between looks. Reading the list walks
// the ALSA configuration, which loads its plug-ins: some 50 ms each time. A sink opens on
// a player's sound thread, and a stop of the player waits for that thread: an open must
// not have to wait for a read of the list.
//
// Whoever lists the cards for the user reads them afresh (readNow); opening a card by
// name looks in the last list (find). A card not in it may have been plugged in since:
// the list is then read again, though not more often than once every kRereadMs, so that
// a project naming a card this PC lacks does not pay at every open. A device of the list
// is its name, and opens again once its card is back: a card that does not open is no
// reason to read the list again.
class AudioOutputDevices
{
public:
    using Reader = std::function<QList<QAudioDeviceInfo>()>;
    using Clock = std::function<int64_t()>; // milliseconds; only differences count
    static constexpr int64_t kRereadMs = 2000;

    explicit AudioOutputDevices(Reader reader = qtReader(), Clock clock = steadyClock());

    // The one list of the process.
    static AudioOutputDevices &shared();
    static Reader qtReader();
    static Clock steadyClock();

    QList<QAudioDeviceInfo> readNow();
    // The card of that name, or a null device.
    QAudioDeviceInfo find(const QString &name);
    // How many times the list was read.
    int reads() const;

private:
    void readLocked();

    const Reader m_reader;
    const Clock m_clock;
    mutable std::mutex m_mutex; // the list, its time and the count; held while reading
    QList<QAudioDeviceInfo> m_devices;
    bool m_read = false;
    int64_t m_readAtMs = 0;
    int m_reads = 0;
};
