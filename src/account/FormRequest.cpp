/*
 * Sends an account form's request and wraps its two outcomes, an answer and a failed connection,
 * in the same steps, so that a form supplies only its body, its answer handler and its closing
 * step.
 */
#include "FormRequest.h"

#include "api/FormBody.h"
#include "api/ServiceClient.h"
#include "core/Ground.h"
#include "core/Overlays.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"

void addClientVariables(FormBody &body, const Ground &ground)
{
    body.add(QStringLiteral("version"), ground.session.version());
    body.add(QStringLiteral("platform"), ground.session.platformName());
}

void sendFormRequest(const Ground &ground, QObject *context, Endpoint endpoint, const QStringList &pathValues,
                     const FormBody &body, std::function<void(const ServiceAnswer &)> onAnswer,
                     std::function<void(bool success)> finished)
{
    // ground is captured by reference and must outlive the request; finished is copied into both
    // handlers.
    ground.service.send(
        endpoint, pathValues, body, context,
        [&ground, onAnswer = std::move(onAnswer), finished](const ServiceAnswer &answer) {
            ground.overlays.DoneBusy();
            onAnswer(answer);
            // An answer that refuses the form also ends with false.
            finished(answer.isSuccess());
        },
        [&ground, finished] {
            ground.reactions.onIOError();
            finished(false);
        });
}
