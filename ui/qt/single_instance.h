#pragma once

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

// One window per user: the first start listens on a local socket in a
// folder of the user's own, and a later start asks it to raise its window
// instead of opening a second one beside it on the same port.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)
public:
    // An empty `socketPath`: there is no folder for the socket, for
    // `whyNone`, and the window runs without the check.
    explicit SingleInstance(QString socketPath, QString whyNone = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when another copy is running and was asked to raise its window:
    // this one ends. Otherwise this copy listens from now on, and true is
    // never returned.
    bool HandOver();

    // In the user's runtime folder when it is the user's own and closed to
    // others (mode 0700); anywhere else another user could take the name
    // first. Empty, with the reason, when it is not.
    static QString SocketPathForUser(QString& whyNone);

private:
    enum class Answer { None, Raised, Busy };
    // A connection being served: its descriptor's notifier and what it sent.
    struct Asker {
        std::unique_ptr<QSocketNotifier> notifier;
        std::string request;
    };

    Answer AskRunningCopy();
    void Listen();
    void Accept();
    void Serve(int connection);
    void Drop(int connection);

    QString socketPath_;
    QString whyNone_;
    int listener_ = -1;
    QSocketNotifier* listening_ = nullptr;
    std::map<int, Asker> askers_;
};
