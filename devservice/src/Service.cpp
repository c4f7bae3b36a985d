/*
 * Owns the parts of the service, wires them together and starts them. start() opens the database,
 * builds the parts on its connection, seeds the sample accounts, loads the faults and only then
 * listens. resetState() later returns the data to that seeded state while the parts keep running.
 */
#include "Service.h"

#include "SampleUsers.h"

#include <QDebug>

using namespace Qt::Literals::StringLiterals;

Service::Service(ServiceOptions options)
    : m_options(std::move(options))
    , m_media(m_options.mediaDir)
{
}

Service::~Service() = default;

// Returns the base address, or an empty string with the reason in *error, which must not be null.
QString Service::start(QString *error)
{
    if (!m_database.open(m_options.stateDir, m_options.reset, error))
        return {};
    buildParts();
    SampleUsers::seed(*m_users, *m_phoneCodes, m_options.seedPassword);
    m_network.setNumber(m_options.networkNumber);
    for (const QString &spec : std::as_const(m_options.faults)) {
        // An empty result means the spec was accepted; the first bad one ends the start before the
        // port is opened.
        if (const QString problem = m_faults.addSpec(spec); !problem.isEmpty()) {
            *error = u"--fault \"%1\": %2"_s.arg(spec, problem);
            return {};
        }
    }
    // listen() returns the port actually bound, or 0 on failure. With port 0 in the options the
    // system picks one, so the base address is built from the result.
    const quint16 port = m_server->listen(QHostAddress::LocalHost, m_options.port);
    if (port == 0) {
        *error = u"cannot listen on 127.0.0.1:%1"_s.arg(m_options.port);
        return {};
    }
    const QString base = u"http://127.0.0.1:%1/"_s.arg(port);
    m_dispatcher->setBase(base);
    qInfo().noquote() << "state in" << m_options.stateDir << "- media from" << m_media.folder();
    return base;
}

void Service::buildParts()
{
    // The three stores share this one connection, so the database must be open by now.
    const QSqlDatabase connection = m_database.connection();
    m_users = std::make_unique<UserStore>(connection);
    m_purchases = std::make_unique<PurchaseStore>(connection);
    m_phoneCodes = std::make_unique<PhoneCodes>(connection);
    m_context.reset(new ServiceContext{m_catalogue, m_media, *m_users, *m_purchases, *m_phoneCodes, m_sms});
    m_router = std::make_unique<ApiRouter>(*m_users, m_options.minimumVersion);
    m_catalogueApi = std::make_unique<CatalogueApi>(*m_context);
    m_catalogueApi->addRoutes(*m_router);
    m_purchaseApi = std::make_unique<PurchaseApi>(*m_context);
    m_purchaseApi->addRoutes(*m_router);
    m_accountApi = std::make_unique<AccountApi>(*m_context);
    m_accountApi->addRoutes(*m_router);
    m_registrationApi = std::make_unique<RegistrationApi>(*m_context, m_network);
    m_registrationApi->addRoutes(*m_router);
    m_images = std::make_unique<ImageScript>(m_catalogue);
    m_control = std::make_unique<ControlApi>(m_faults, m_sms, *m_purchases, m_network, [this] { resetState(); });
    // The dispatcher keeps references to these parts, so they are built first and must outlive it.
    m_dispatcher = std::make_unique<RequestDispatcher>(m_faults, *m_control, *m_router, *m_images, m_media);
    m_server = std::make_unique<NorviHttpServer>(*m_dispatcher);
    m_push.listenOn(*m_server);
    m_control->setPushChannel(&m_push);
    m_control->setCatalogue(&m_catalogue);
    // Set afterwards because control and dispatcher need each other: the dispatcher is constructed
    // with m_control, which therefore exists before it.
    m_control->setRelease([this](const QString &pathPrefix) { return m_dispatcher->release(pathPrefix); });
}

void Service::resetState()
{
    m_database.clear();
    // Assigned in place, so references to m_catalogue stay valid.
    m_catalogue = Catalogue();
    m_sms.clear();
    m_network.clear();
    // clear() also drops the configured number, so it is set again.
    m_network.setNumber(m_options.networkNumber);
    SampleUsers::seed(*m_users, *m_phoneCodes, m_options.seedPassword);
    qInfo("state reset to the seeded sample data");
}
