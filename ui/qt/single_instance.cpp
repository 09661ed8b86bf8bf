#include "ui/qt/single_instance.h"

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int kAnswerMilliseconds = 2000;
const char kRaiseRequest[] = "raise\n";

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

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::SocketPathForUser()
{
    // The runtime folder is the user's own (mode 0700); Qt makes one in the
    // temporary folder when the session gives none.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/" LUMORA_APP_ID ".instance";
}

bool SingleInstance::HandOver()
{
    // Two copies started at once must not both decide they are the first.
    QLockFile lock(socketPath_ + ".lock");
    lock.setStaleLockTime(0);
    if (!lock.tryLock(kAnswerMilliseconds)) {
        std::fprintf(stderr, "lumora: %s is held; starting anyway\n", qPrintable(lock.fileName()));
    }
    if (AskRunningCopy()) return true;
    Listen();
    return false;
}

bool SingleInstance::AskRunningCopy()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(kAnswerMilliseconds)) return false;
    // A copy is listening. It may be busy in an exchange with a device for
    // a while; it reads the request when it is done, so its answer is
    // awaited only briefly.
    socket.write(kRaiseRequest);
    socket.waitForBytesWritten(kAnswerMilliseconds);
    while (!socket.canReadLine() && socket.waitForReadyRead(kAnswerMilliseconds)) {
    }
    return true;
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
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Answer);
}

void SingleInstance::Answer()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            if (!socket->canReadLine()) return;
            const bool asked = socket->readLine() == kRaiseRequest;
            if (asked) RaiseProgramWindows();
            socket->write(asked ? "raised\n" : "?\n");
            socket->disconnectFromServer();
        });
    }
}
