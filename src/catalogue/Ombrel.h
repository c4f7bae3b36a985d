#pragma once

#include "TileBox.h"

// A clip tile: a tap sets the clip's share parameters and plays the clip.
// Its kind badge stays as the layout draws it.
class Ombrel : public TileBox
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit Ombrel(QQuickItem *parent = nullptr);
    void setShareParameters() override;

protected:
    void setKindBadge() override {}
};
