#include "app/model/application_session.h"

#include "app/model/app_texts.h"
#include "app/model/profiles_controller.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

namespace orvanta {

namespace {

ApplicationSession* currentSession = nullptr;

} // namespace

ApplicationSession::ApplicationSession(ProfilesController& profiles, QObject* parent)
    : QObject(parent)
    , profiles_(profiles)
    , quitAction_([] {
        // Queued, so a quit asked before the event loop runs still ends it.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    })
    , starter_([](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    })
{
    currentSession = this;
}

ApplicationSession::~ApplicationSession()
{
    if (currentSession == this)
        currentSession = nullptr;
}

ApplicationSession* ApplicationSession::current()
{
    return currentSession;
}

std::optional<QString> ApplicationSession::drain()
{
    std::optional<QString> unsaved = profiles_.model().saveBeforeLeaving();
    profiles_.defaults().sync();
    return unsaved;
}

void ApplicationSession::quit()
{
    if (quitDone_)
        return;
    quitDone_ = true;
    quitting_ = true;
    Q_EMIT quitting();
    drain();
    quitAction_();
}

bool ApplicationSession::requestQuit()
{
    if (quitDone_)
        return true;
    if (const std::optional<QString> unsaved = drain()) {
        Q_EMIT quitHeldBack(*unsaved);
        return false;
    }
    quit();
    return true;
}

bool ApplicationSession::relaunch()
{
    if (quitDone_)
        return false;
    // The new instance must find the book on disk complete, and must not be shown this window: it
    // waits for the lock while this one goes.
    quitting_ = true;
    if (const std::optional<QString> unsaved = drain()) {
        quitting_ = false;
        profiles_.model().setErrorMessage(
            appText("Orvanta non si riavvia: le ultime modifiche non sono salvate. %@", {textArg(*unsaved)}));
        return false;
    }
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!starter_(QCoreApplication::applicationFilePath(), arguments)) {
        quitting_ = false;
        return false;
    }
    quit();
    return true;
}

} // namespace orvanta
