#include "Ombrel.h"

#include "core/AppConfig.h"
#include "core/Ground.h"
#include "core/Session.h"

Ombrel::Ombrel(QQuickItem *parent)
    : TileBox(parent)
{
    type = videoType;
    isOmbrel = true;
}

void Ombrel::setShareParameters()
{
    share(QStringLiteral("Check out ") + title + QStringLiteral(" on Ombrel"),
          ground()->config.publicWebBase() + QStringLiteral("ombrel/watch/") + QString::number(id),
          ground()->session.addresses().IMAGE_OMBREL + artwork);
}
