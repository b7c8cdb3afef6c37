#pragma once

#include <QObject>

class QSocketNotifier;

// Turns the termination signals (SIGTERM, SIGINT, SIGHUP) into a Qt signal on the main thread, so
// that a session that ends by signal quits in the same orderly way as through the menu.
//
// A signal handler may do almost nothing safely; ours writes the signal's number into a socket
// pair ("self-pipe"), whose other end a socket notifier watches from the event loop.
class SignalHandler : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; only one instance may exist at a time.
    explicit SignalHandler(QObject *parent = nullptr);
    // Restores the default handling of the signals.
    ~SignalHandler() override;

    bool isActive() const { return m_notifier != nullptr; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier *m_notifier = nullptr;
};
