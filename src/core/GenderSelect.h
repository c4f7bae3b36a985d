#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The gender control of the registration and profile forms: buttons "m" and
// "f", and the looks "none", "male" and "female".
class GenderSelect : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    explicit GenderSelect(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    // Connects the two buttons (they exist once the layout is complete);
    // called once per scene.
    void wire();
    void choose(const QString &gender);   // "M" or "F"
    void reset() { setState(QStringLiteral("none")); }
    // Taps delivered by a list do nothing here.
    void DoAction() {}

signals:
    void chosen(const QString &gender);
};
