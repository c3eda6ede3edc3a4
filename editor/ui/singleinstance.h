// One editor per program folder. The first editor started on a program folder listens on a
// local socket named after that folder; a later start hands its drawing paths to it and ends,
// so that two editors never share (and overwrite) the folder's work files "tmp.pto99",
// "iffile.txt" and the ".por" tables.
//
// The hand-over: one UTF-8 absolute path per line, then an empty line; the running editor
// answers "ok" and opens the paths as if they had been dropped on it.
#pragma once

#include <QObject>
#include <QStringList>
#include <functional>
#include <string>

class QLocalServer;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // The socket name of a program folder (per user).
    static QString ServerName(const std::string& programFolder);
    // Hands the paths to the editor running on the socket. True when one was there.
    static bool HandOver(const QString& serverName, const QStringList& paths);

    explicit CSingleInstance(QObject* parent = nullptr);
    ~CSingleInstance() override;
    // Listens for later starts; `onPaths` gets the paths of each hand-over. False when the
    // socket could not be made (the editor then runs without hand-overs).
    bool Listen(const QString& serverName, std::function<void(const QStringList&)> onPaths);

private:
    QLocalServer* m_pServer = nullptr;
    std::function<void(const QStringList&)> m_onPaths;
};
