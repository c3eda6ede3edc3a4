/*
 * Keeps one editor per program folder and user. The first editor listens on a local socket named
 * from the folder, and a later start sends its paths there through HandOver. The listener collects
 * each connection's bytes until the closing empty line, answers "ok", disconnects and passes the
 * non-empty lines to the callback given to Listen.
 */
#include "editor/ui/singleinstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

namespace {

// How long HandOver waits to reach a listener; past it, HandOver returns false.
constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 10000;
// A hand-over is a few paths; anything longer is not one.
constexpr qint64 kMaxHandOver = 1 << 20;

}  // namespace

// The user id keeps the editors of two users on one folder apart. The first 16 hex digits of the
// folder's SHA-1 keep the name short and made only of hex characters.
QString CSingleInstance::ServerName(const std::string& programFolder) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(programFolder), QCryptographicHash::Sha1)
            .toHex()
            .left(16);
    return QStringLiteral("tebrix-drafter-%1-%2").arg(getuid()).arg(QString::fromLatin1(hash));
}

bool CSingleInstance::HandOver(const QString& serverName, const QStringList& paths) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectMs)) return false;
    QByteArray message;
    for (const QString& path : paths) message += path.toUtf8() + '\n';
    // The empty line ends the message. With no paths the message is just "\n", which the listener
    // also takes as whole.
    message += '\n';
    socket.write(message);
    socket.flush();
    socket.waitForBytesWritten(kAnswerMs);
    // The running editor takes the paths even when it is too busy to answer now: what was
    // written stays in the socket until it reads it.
    socket.waitForReadyRead(kAnswerMs);
    socket.disconnectFromServer();
    // True once connected, whether or not the answer came in time; the answer's content is not
    // read.
    return true;
}

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent) {}

CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::Listen(const QString& serverName,
                             std::function<void(const QStringList&)> onPaths) {
    m_onPaths = std::move(onPaths);
    m_pServer = new QLocalServer(this);
    // Only the same user may connect.
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(serverName)) {
        // A socket left by an editor that ended without closing it: nobody answers on it.
        QLocalServer::removeServer(serverName);
        if (!m_pServer->listen(serverName)) return false;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
            // Each pending socket gets its own buffer, shared by the copies of take, so the bytes
            // of several readyRead calls add up.
            auto buffer = std::make_shared<QByteArray>();
            auto take = [this, socket, buffer] {
                *buffer += socket->readAll();
                if (buffer->size() > kMaxHandOver) {
                    socket->abort();
                    return;
                }
                const int end = buffer->indexOf("\n\n");
                const bool whole = end >= 0 || (buffer->size() == 1 && buffer->at(0) == '\n');
                if (!whole) return;
                QStringList paths;
                for (const QByteArray& line : buffer->left(end < 0 ? 0 : end).split('\n'))
                    if (!line.isEmpty()) paths << QString::fromUtf8(line);
                buffer->clear();
                socket->write("ok\n");
                socket->flush();
                socket->disconnectFromServer();
                if (m_onPaths) m_onPaths(paths);
            };
            connect(socket, &QLocalSocket::readyRead, this, take);
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            // Reads what arrived before readyRead was connected.
            take();
        }
    });
    return true;
}
