/*
 * Reads and changes go to the caller's QSettings in memory, while a writer thread, started by the
 * first change, brings them to disk. A change sets dirty_ and wakes writeLoop(), which syncs its
 * own QSettings on the same file; sync() waits until that work is done. writeLock_ guards the
 * three flags, and the two condition variables announce wanted and finished writes. The typed and
 * JSON accessors are conversions on top of the same store.
 */
#include "app/model/settings_store.h"

#include "app/model/thread_handoff.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvanta {

SettingsStore::SettingsStore(QSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{
    // The write QSettings would schedule on this thread is done by the store's writer instead.
    settings_.installEventFilter(this);
}

SettingsStore::~SettingsStore()
{
    {
        // Set under the lock, or the writer could test the flag, miss the change and then sleep
        // through the notification.
        std::lock_guard lock(writeLock_);
        stopping_ = true;
    }
    writeWanted_.notify_all();
    if (writer_.joinable())
        writer_.join();
    settings_.removeEventFilter(this);
}

bool SettingsStore::eventFilter(QObject* watched, QEvent* event)
{
    // QSettings posts itself this event after a change and would sync on this thread when it
    // arrives; returning true keeps it from getting there.
    if (watched == &settings_ && event->type() == QEvent::UpdateRequest) {
        writeInBackground();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void SettingsStore::writeInBackground()
{
    {
        std::lock_guard lock(writeLock_);
        dirty_ = true;
        // File name and format are copied here, so the writer never touches settings_ itself.
        if (!writer_.joinable())
            writer_ = std::thread(
                [this, path = settings_.fileName(), format = settings_.format()] { writeLoop(path, format); });
    }
    writeWanted_.notify_one();
}

void SettingsStore::writeLoop(const QString& path, QSettings::Format format)
{
    // Opened on this thread, which it belongs to; the same file shares the pending changes.
    std::optional<QSettings> file;
    {
        const InsideQtOnly sharedWithTheWindowThread;
        file.emplace(path, format);
    }
    std::unique_lock lock(writeLock_);
    for (;;) {
        writeWanted_.wait(lock, [this] { return dirty_ || stopping_; });
        // Waking with dirty_ false means stopping_. A change still outstanding at that point gets
        // its pass first.
        if (!dirty_)
            break;
        // Cleared before the sync: a change arriving meanwhile sets it again and earns another
        // pass, where clearing it afterwards would lose that change.
        dirty_ = false;
        writing_ = true;
        // Released during the disk work, so setValue() does not wait for the disk to take this
        // lock.
        lock.unlock();
        {
            const InsideQtOnly sharedWithTheWindowThread;
            file->sync();
        }
        lock.lock();
        writing_ = false;
        writeDone_.notify_all();
    }
    lock.unlock();
    const InsideQtOnly sharedWithTheWindowThread;
    file.reset();
}

bool SettingsStore::contains(const QString& key) const
{
    return settings_.contains(key);
}

QVariant SettingsStore::value(const QString& key, const QVariant& fallback) const
{
    return settings_.value(key, fallback);
}

void SettingsStore::setValue(const QString& key, const QVariant& value)
{
    // An absent key reads as an invalid QVariant, so without contains() storing an invalid value
    // there would pass for no change.
    if (settings_.contains(key) && settings_.value(key) == value)
        return;
    settings_.setValue(key, value);
    writeInBackground();
    Q_EMIT valueChanged(key);
}

void SettingsStore::remove(const QString& key)
{
    if (!settings_.contains(key))
        return;
    settings_.remove(key);
    writeInBackground();
    Q_EMIT valueChanged(key);
}

QString SettingsStore::stringValue(const QString& key, const QString& fallback) const
{
    const QVariant v = settings_.value(key);
    // A QStringList counts as convertible to QString but gives text only when it has one element,
    // so lists are turned away first.
    if (!v.isValid() || v.typeId() == QMetaType::QStringList || !v.canConvert<QString>())
        return fallback;
    return v.toString();
}

bool SettingsStore::boolValue(const QString& key, bool fallback) const
{
    const QVariant v = settings_.value(key);
    if (!v.isValid())
        return fallback;
    // Ini files give every value back as text.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return fallback;
    }
    // Numbers follow the usual rule: 0 is false, anything else true.
    if (v.typeId() == QMetaType::Bool || v.canConvert<int>())
        return v.toBool();
    return fallback;
}

std::optional<QJsonValue> SettingsStore::jsonValue(const QString& key) const
{
    const QVariant v = settings_.value(key);
    if (!v.isValid())
        return std::nullopt;
    // A hand-edited ini line with bare commas reads back as a list of texts.
    const QByteArray text
        = (v.typeId() == QMetaType::QStringList ? v.toStringList().join(QLatin1Char(',')) : v.toString()).toUtf8();
    // Wrapped in an array so that scalars read back too.
    QJsonParseError error {};
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    // Text 5 parses as [5] and is accepted; 1,2 gives two elements and empty text none, so both
    // yield nullopt.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

void SettingsStore::setJsonValue(const QString& key, const QJsonValue& value)
{
    QJsonArray wrapper;
    wrapper.append(value);
    QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    // Cuts the wrapper's brackets: [true] is stored as true, the form jsonValue() wraps again.
    text = text.mid(1, text.size() - 2);
    setValue(key, QString::fromUtf8(text));
}

void SettingsStore::sync()
{
    {
        std::unique_lock lock(writeLock_);
        // Both flags count, since during a pass dirty_ is already false while the file is still
        // being written.
        writeDone_.wait(lock, [this] { return !dirty_ && !writing_; });
    }
    settings_.sync();
}

} // namespace orvanta
