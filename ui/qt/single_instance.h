#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One window per user: the first start listens on a local socket in the
// user's runtime folder, and a later start asks it to raise its window
// instead of opening a second one beside it on the same port.
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy answered and raises its window: this one ends.
    // Otherwise this copy listens from now on, and true is never returned.
    bool HandOver();

    static QString SocketPathForUser();

private:
    bool AskRunningCopy();
    void Listen();
    void Answer();

    QString socketPath_;
    QLocalServer* server_ = nullptr;
};
