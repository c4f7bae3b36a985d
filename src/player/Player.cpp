#include "Player.h"

#include "app/AppRoot.h"

Player::Player(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void Player::PlayVideo(const QString &, const QString &) {}
void Player::viewDispose() {}
