#include "freedesktop_notifier.h"

#include "app_icon.h"

#include <QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QImage>
#include <QPointer>

#include <stdexcept>
#include <utility>

namespace {

constexpr auto interfaceName = "org.freedesktop.Notifications";

// The "image-data" hint: raw pixels, so that the emblem shows also where no icon theme knows
// the program (a build that is not installed).
struct NotificationImage
{
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};

QDBusArgument &operator<<(QDBusArgument &argument, const NotificationImage &image)
{
    argument.beginStructure();
    argument << image.width << image.height << image.rowStride << image.hasAlpha
             << image.bitsPerSample << image.channels << image.data;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, NotificationImage &image)
{
    argument.beginStructure();
    argument >> image.width >> image.height >> image.rowStride >> image.hasAlpha
        >> image.bitsPerSample >> image.channels >> image.data;
    argument.endStructure();
    return argument;
}

NotificationImage emblemImage()
{
    const QImage image = appIconImage(64).convertToFormat(QImage::Format_RGBA8888);
    NotificationImage result;
    if (image.isNull())
        return result;
    result.width = image.width();
    result.height = image.height();
    result.rowStride = int(image.bytesPerLine());
    result.data = QByteArray(reinterpret_cast<const char *>(image.constBits()),
                             qsizetype(image.sizeInBytes()));
    return result;
}

QDBusMessage callOf(const char *method)
{
    return QDBusMessage::createMethodCall(QString::fromLatin1(FreedesktopNotifier::serviceName),
                                          QString::fromLatin1(FreedesktopNotifier::objectPath),
                                          QString::fromLatin1(interfaceName),
                                          QString::fromLatin1(method));
}

// The reply, or the call's error as an exception.
QDBusMessage answered(const QDBusMessage &reply)
{
    if (reply.type() != QDBusMessage::ReplyMessage)
        throw std::runtime_error(
            (reply.errorName() + QStringLiteral(": ") + reply.errorMessage()).toStdString());
    return reply;
}

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject *parent)
    : DesktopNotifier(parent)
    , m_bus(std::move(bus))
{
    qDBusRegisterMetaType<NotificationImage>();
    // Signals of whoever owns the name at the time, also a service started after us.
    m_bus.connect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                  QString::fromLatin1(interfaceName), QStringLiteral("ActionInvoked"), this,
                  SLOT(actionInvoked(uint, QString)));
    m_bus.connect(QString::fromLatin1(serviceName), QString::fromLatin1(objectPath),
                  QString::fromLatin1(interfaceName), QStringLiteral("NotificationClosed"), this,
                  SLOT(notificationClosed(uint, uint)));
}

// Made for the first notification: a start that shows none reads no picture.
const QVariantMap &FreedesktopNotifier::hints()
{
    if (m_hints.isEmpty()) {
        // The launcher entry of an installed program, which desktops use to group its
        // notifications.
        m_hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("velmora"));
        const NotificationImage image = emblemImage();
        if (!image.data.isEmpty())
            m_hints.insert(QStringLiteral("image-data"), QVariant::fromValue(image));
    }
    return m_hints;
}

bool FreedesktopNotifier::isUsable() const
{
    return m_bus.isConnected();
}

QCoro::Task<QStringList> FreedesktopNotifier::capabilities()
{
    if (m_capabilities)
        co_return *m_capabilities;
    QPointer<FreedesktopNotifier> alive(this);
    QDBusPendingCall pending = m_bus.asyncCall(callOf("GetCapabilities"), callTimeoutMs);
    const QDBusMessage reply = answered(co_await pending);
    const QStringList capabilities
        = reply.arguments().isEmpty() ? QStringList() : reply.arguments().first().toStringList();
    if (alive)
        m_capabilities = capabilities;
    co_return capabilities;
}

QCoro::Task<> FreedesktopNotifier::show(int id, QString title, QString body, QString payload)
{
    QPointer<FreedesktopNotifier> alive(this);
    const QStringList capabilities = co_await this->capabilities();
    if (!alive)
        co_return;
    // Names and messages come from other people: a service that reads markup in the body gets
    // it escaped, so that nothing in a message can style the notification or load an image.
    if (capabilities.contains(QStringLiteral("body-markup")))
        body = body.toHtmlEscaped();
    QDBusMessage call = callOf("Notify");
    call << QString::fromUtf8(appName) << m_shown.value(id).serverId << QStringLiteral("velmora")
         << title << body << QStringList{QStringLiteral("default"), QStringLiteral("Открыть")}
         << hints() << -1;
    QDBusPendingCall pending = m_bus.asyncCall(call, callTimeoutMs);
    const QDBusMessage reply = co_await pending;
    if (!alive)
        co_return;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        // Perhaps another service by the next time: its capabilities are asked again.
        m_capabilities.reset();
        answered(reply);
        throw std::runtime_error("Notify answered without an id");
    }
    m_shown.insert(id, Shown{reply.arguments().first().toUInt(), payload});
}

QCoro::Task<> FreedesktopNotifier::closeAll()
{
    const QHash<int, Shown> shown = std::exchange(m_shown, {});
    for (const Shown &notification : shown) {
        QDBusMessage call = callOf("CloseNotification");
        call << notification.serverId;
        // Not awaited one by one: a notification already gone answers with an error.
        m_bus.asyncCall(call, callTimeoutMs);
    }
    co_return;
}

void FreedesktopNotifier::actionInvoked(uint serverId, const QString &action)
{
    if (action != QLatin1String("default"))
        return;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (it->serverId == serverId) {
            const QString payload = it->payload;
            emit activated(payload);
            return;
        }
    }
}

void FreedesktopNotifier::notificationClosed(uint serverId, uint)
{
    // The next notification of that id is a new one, not a replacement of a closed one.
    for (auto it = m_shown.begin(); it != m_shown.end(); ++it) {
        if (it->serverId == serverId) {
            m_shown.erase(it);
            return;
        }
    }
}
