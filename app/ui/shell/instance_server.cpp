#include "app/ui/shell/instance_server.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace orvanta::ui {

QString InstanceServer::channelName(const QString& dataFolder)
{
    const QByteArray key
        = QCryptographicHash::hash(QDir(dataFolder).absolutePath().toUtf8(), QCryptographicHash::Sha256)
              .toHex()
              .left(24);
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("orvanta-") + QString::fromLatin1(key));
}

InstanceServer::Answer InstanceServer::askToShow(const QString& name, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return Answer::noAnswer;
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
        return Answer::noAnswer;
    QByteArray answer;
    while (!deadline.hasExpired() && answer.size() < shownAnswer.size()) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        answer += socket.read(shownAnswer.size() - answer.size());
    }
    return answer == shownAnswer ? Answer::shown : Answer::noAnswer;
}

InstanceServer::InstanceServer(std::function<void()> show, std::function<bool()> quitting, QObject* parent)
    : QObject(parent)
    , server_(new QLocalServer(this))
    , show_(std::move(show))
    , quitting_(std::move(quitting))
{
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(4);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::accept);
}

bool InstanceServer::listen(const QString& name, bool holdsLock)
{
    if (!holdsLock) {
        // Listening puts the new socket in place of whatever is at the name (Qt renames it there to set
        // its permissions), so a live channel is looked for first.
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(probeTimeoutMs))
            return false;
    }
    if (server_->listen(name))
        return true;
    if (!holdsLock)
        return false;
    // Only the holder of the lock gets here, so a socket already there is a dead process's.
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void InstanceServer::setShow(std::function<void()> show)
{
    show_ = std::move(show);
    accept();
}

QString InstanceServer::serverName() const
{
    return server_->fullServerName();
}

void InstanceServer::accept()
{
    // Until there is a window to show, connections stay queued with their requests unread.
    if (!show_)
        return;
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        // A client that says nothing in time is dropped.
        QTimer::singleShot(requestTimeoutMs, socket, [socket] { socket->abort(); });
        if (socket->bytesAvailable())
            read(socket);
    }
}

void InstanceServer::read(QLocalSocket* socket)
{
    // Never more than the one request is read.
    QByteArray received = socket->property("received").toByteArray();
    received += socket->read(showRequest.size() - received.size());
    socket->setProperty("received", received);
    if (received.size() < showRequest.size()) {
        if (!showRequest.startsWith(received))
            socket->abort();
        return;
    }
    if (received != showRequest || quitting_()) {
        socket->abort();
        return;
    }
    show_();
    socket->write(shownAnswer);
    socket->flush();
    socket->disconnectFromServer();
}

} // namespace orvanta::ui
