#include "ui/qt/single_instance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <cstdio>
#include <string>

#include "platform/linux/private_files.h"
#include "platform/linux/user_folders.h"

namespace {

constexpr int kAnswerMilliseconds = 2000;
const char kRaiseRequest[] = "raise\n";
const char kRaisedAnswer[] = "raised\n";

void Raise(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

// The program's windows to the front, the modal one on top.
void RaiseProgramWindows()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window != QApplication::activeModalWidget()) Raise(window);
    }
    if (QWidget* modal = QApplication::activeModalWidget()) Raise(modal);
}

} // namespace

SingleInstance::SingleInstance(QString socketPath, QString whyNone, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), whyNone_(std::move(whyNone))
{}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::SocketPathForUser(QString& whyNone)
{
    const std::string folder = RuntimeFolder();
    std::string reason;
    if (!CheckPrivateFolder(folder, reason)) {
        whyNone = QString::fromStdString(reason);
        return {};
    }
    return QString::fromStdString(folder) + "/" LUMORA_APP_ID ".instance";
}

bool SingleInstance::HandOver()
{
    if (socketPath_.isEmpty()) {
        std::fprintf(stderr, "lumora: %s Another window of yours may run beside this one.\n", qPrintable(whyNone_));
        return false;
    }
    // Two copies started at once must not both decide they are the first.
    QLockFile lock(socketPath_ + ".lock");
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kAnswerMilliseconds)) {
        std::fprintf(stderr, "lumora: %s is held; starting anyway\n", qPrintable(lock.fileName()));
    }
    switch (AskRunningCopy()) {
    case Answer::Raised:
        std::fprintf(stderr,
                     "lumora: Varnel Lumora Utility is already running; its window was brought to the front.\n");
        return true;
    case Answer::Busy:
        std::fprintf(stderr,
                     "lumora: Varnel Lumora Utility is already running, busy for now; its window comes "
                     "to the front when it is done.\n");
        return true;
    case Answer::None: break;
    }
    Listen();
    return false;
}

SingleInstance::Answer SingleInstance::AskRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerMilliseconds)) return Answer::None;
    // A copy is listening. It may be busy with something that serves no
    // events for a while; the request waits in its socket until it is done,
    // so its answer is awaited only briefly.
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(kAnswerMilliseconds);
    while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerMilliseconds)) {
    }
    return socket.canReadLine() && socket.readLine() == kRaisedAnswer ? Answer::Raised : Answer::Busy;
}

void SingleInstance::Listen()
{
    // A socket left by a copy that was killed answers no one: take its place.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        std::fprintf(stderr, "lumora: cannot listen on %s: %s\n", qPrintable(socketPath_),
                     qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Serve);
}

void SingleInstance::Serve()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // After a busy while the asker may be gone: its request is still
        // read, and the windows come forward.
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (!socket->canReadLine()) return;
            const bool asked = socket->readLine() == kRaiseRequest;
            if (asked) RaiseProgramWindows();
            socket->write(asked ? kRaisedAnswer : "?\n");
            socket->disconnectFromServer();
        });
    }
}
