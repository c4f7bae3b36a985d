#include "Ombrel.h"

#include "app/AppRoot.h"

Ombrel::Ombrel(QQuickItem *parent)
    : TileBox(parent)
{
    type = videoType;
    isOmbrel = true;
}

void Ombrel::setShareParameters()
{
    share(QStringLiteral("Check out ") + title + QStringLiteral(" on Ombrel"),
          root()->config().publicWebBase() + QStringLiteral("ombrel/watch/") + QString::number(id),
          root()->session().addresses().IMAGE_OMBREL + artwork);
}
