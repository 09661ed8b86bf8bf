#include "ui/qt/single_instance.h"

#include <QApplication>
#include <QLockFile>
#include <QSocketNotifier>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/linux/local_socket.h"
#include "platform/linux/private_files.h"
#include "platform/linux/user_folders.h"
#include "platform/translations.h"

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

SingleInstance::~SingleInstance()
{
    for (auto& [connection, asker] : askers_) {
        asker.notifier.reset();
        close(connection);
    }
    delete listening_;
    if (listener_ >= 0) close(listener_);
}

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
        std::fprintf(stderr, "lumora: %s %s\n", qPrintable(whyNone_),
                     Translate("Another window of yours may run beside this one."));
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
        std::fprintf(stderr, "lumora: %s\n",
                     Translate("Varnel Lumora Utility is already running; its window was brought to the front."));
        return true;
    case Answer::Busy:
        std::fprintf(stderr, "lumora: %s\n",
                     Translate("Varnel Lumora Utility is already running, busy for now; its window comes "
                               "to the front when it is done."));
        return true;
    case Answer::None: break;
    }
    Listen();
    return false;
}

SingleInstance::Answer SingleInstance::AskRunningCopy()
{
    const int connection = ConnectToLocalSocket(socketPath_.toStdString());
    if (connection < 0) return Answer::None;
    // A copy is listening. It may be busy with something that serves no
    // events for a while; the request waits in its socket until it is done,
    // so its answer is awaited only briefly.
    std::string answer;
    const bool answered = SendText(connection, kRaiseRequest) &&
                          ReadLineWithin(connection, kAnswerMilliseconds, answer) && answer == kRaisedAnswer;
    close(connection);
    return answered ? Answer::Raised : Answer::Busy;
}

void SingleInstance::Listen()
{
    std::string error;
    listener_ = ListenOnLocalSocket(socketPath_.toStdString(), error);
    if (listener_ < 0) {
        std::fprintf(stderr, "lumora: cannot listen: %s\n", error.c_str());
        return;
    }
    listening_ = new QSocketNotifier(listener_, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::Accept);
}

void SingleInstance::Accept()
{
    for (int connection = AcceptLocalConnection(listener_); connection >= 0;
         connection = AcceptLocalConnection(listener_)) {
        auto notifier = std::make_unique<QSocketNotifier>(connection, QSocketNotifier::Read);
        connect(notifier.get(), &QSocketNotifier::activated, this, [this, connection] { Serve(connection); });
        askers_[connection] = Asker{std::move(notifier), {}};
    }
}

void SingleInstance::Serve(int connection)
{
    Asker& asker = askers_.at(connection);
    const bool open = ReadAvailable(connection, asker.request);
    const size_t end = asker.request.find('\n');
    // After a busy while the asker may be gone: its request is still read,
    // and the windows come forward.
    if (end != std::string::npos) {
        const bool asked = asker.request.compare(0, end + 1, kRaiseRequest) == 0;
        if (asked) RaiseProgramWindows();
        SendText(connection, asked ? kRaisedAnswer : "?\n");
        Drop(connection);
        return;
    }
    if (!open) Drop(connection);
}

void SingleInstance::Drop(int connection)
{
    // The notifier lets go of the descriptor before it is closed; it may be
    // the one whose signal runs now, so it is deleted later.
    auto found = askers_.find(connection);
    found->second.notifier->setEnabled(false);
    found->second.notifier.release()->deleteLater();
    askers_.erase(found);
    close(connection);
}
