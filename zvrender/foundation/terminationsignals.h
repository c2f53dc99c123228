#pragma once

#include <QObject>

#include <initializer_list>
#include <vector>

class QSocketNotifier;

// Termination signals (SIGTERM at a log-out or shutdown, SIGHUP from a closed terminal,
// SIGINT) as a Qt signal on the thread that listens. The handler only writes the signal's
// number into a socket pair; a notifier reads it in the event loop, where the program may
// save and close. One at a time in the process.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Catches these signals from here on; what comes before listen() waits in the socket
    // pair.
    explicit TerminationSignals(std::initializer_list<int> numbers, QObject *parent = nullptr);
    // The signals' default actions come back.
    ~TerminationSignals() override;
    // Hands out the signals caught so far and those to come, from the event loop.
    void listen();

signals:
    void received(int signalNumber);

private:
    void readPending();

    std::vector<int> m_numbers;
    QSocketNotifier *m_notifier = nullptr;
};
