#include "FormRequest.h"

#include "api/FormBody.h"
#include "api/ServiceClient.h"
#include "app/AppRoot.h"
#include "core/Overlays.h"

void addClientVariables(FormBody &body, const AppRoot &root)
{
    body.add(QStringLiteral("version"), root.session().version());
    body.add(QStringLiteral("platform"), root.session().platformName());
}

void sendFormRequest(AppRoot &root, QObject *context, Endpoint endpoint, const QStringList &pathValues,
                     const FormBody &body, std::function<void(const ServiceAnswer &)> onAnswer,
                     std::function<void(bool success)> finished)
{
    root.service().send(
        endpoint, pathValues, body, context,
        [&root, onAnswer = std::move(onAnswer), finished](const ServiceAnswer &answer) {
            root.overlays().DoneBusy();
            onAnswer(answer);
            finished(answer.isSuccess());
        },
        [&root, finished] {
            root.reactions().onIOError();
            finished(false);
        });
}
