#pragma once

#include "api/Endpoints.h"

#include <QStringList>
#include <functional>

class FormBody;
class QObject;
class ServiceAnswer;
struct Ground;

// Adds what every account request tells the service about this client: its
// version and its platform.
void addClientVariables(FormBody &body, const Ground &ground);

// Sends the request of an account form. When its answer arrives the busy
// indicator goes and onAnswer runs; a connection failure removes it and shows
// the offline alert, leaving the form as it was. Either way finished(success)
// runs last. Nothing runs once context is gone.
void sendFormRequest(const Ground &ground, QObject *context, Endpoint endpoint, const QStringList &pathValues,
                     const FormBody &body, std::function<void(const ServiceAnswer &)> onAnswer,
                     std::function<void(bool success)> finished);
