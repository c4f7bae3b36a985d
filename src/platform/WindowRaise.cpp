#include "WindowRaise.h"

#include <QWindow>

#include <algorithm>

namespace {

const char tokenVariable[] = "XDG_ACTIVATION_TOKEN";

} // namespace

// Tokens are opaque, but printable and short.
bool WindowRaise::isUsableToken(const QString &token)
{
    if (token.isEmpty() || token.size() > MAX_TOKEN_LENGTH)
        return false;
    return std::all_of(token.cbegin(), token.cend(),
                       [](QChar c) { return c.unicode() > 0x20 && c.unicode() < 0x7f; });
}

void WindowRaise::showRaiseActivate(QWindow &window)
{
    window.show();
    window.raise();
    window.requestActivate();
}

// The variable is cleared again whatever read it: where nothing does (X11,
// no compositor support), a program the app starts later must not inherit a
// spent token.
void SystemWindowRaise::raise(QWindow &window, const QString &activationToken)
{
    const bool withToken = isUsableToken(activationToken);
    if (withToken)
        qputenv(tokenVariable, activationToken.toLatin1());
    showRaiseActivate(window);
    if (withToken)
        qunsetenv(tokenVariable);
}
