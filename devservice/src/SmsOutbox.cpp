/*
 * Logs each message and keeps the newest code for each number.
 */
#include "SmsOutbox.h"

#include <QDebug>

void SmsOutbox::send(const QString &phone, const QString &message, const QString &code)
{
    m_lastCodes.insert(phone, code);
    qInfo().noquote() << "SMS to" << phone << ":" << message;
}
