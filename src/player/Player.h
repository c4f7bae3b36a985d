#pragma once

#include <QObject>

class AppRoot;

// Playback: the full-screen video player with the playback mode of the app,
// and the live stream player.
class Player : public QObject
{
    Q_OBJECT
public:
    explicit Player(AppRoot &root);

    void PlayVideo(const QString &address, const QString &productId);
    void viewDispose();

private:
    AppRoot &m_root;
};
