/*
 * Turns process signals into a Qt signal through a non-blocking socket pair, which the handler and
 * the object share as a file-wide array; the constructor opens it before it installs the handlers.
 */
#include "terminationsignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the handler, [1] read by the notifier.
int signalPair[2] = {-1, -1};

void onSignal(int number)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: with the pair full, the signals already waiting say enough.
    [[maybe_unused]] const ssize_t written = ::write(signalPair[0], &byte, 1);
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals(std::initializer_list<int> numbers, QObject *parent)
    : QObject(parent), m_numbers(numbers)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, signalPair) != 0) {
        signalPair[0] = signalPair[1] = -1;
        return;
    }
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : m_numbers) ::sigaction(number, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // Handlers go before the descriptors close, or a late signal could write to a number reused by
    // another file.
    for (int number : m_numbers) ::signal(number, SIG_DFL);
    delete m_notifier;
    for (int &fd : signalPair) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::listen()
{
    if (m_notifier || signalPair[1] < 0) return;
    m_notifier = new QSocketNotifier(signalPair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPending);
}

void TerminationSignals::readPending()
{
    // Several signals may wait behind one activation, so this drains the pair; the non-blocking
    // read ends the loop once it is empty.
    unsigned char byte = 0;
    while (::read(signalPair[1], &byte, 1) == 1) emit received(int(byte));
}
