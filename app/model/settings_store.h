#pragma once
// The application's settings (the user defaults of the desktop): one observable wrapper over a
// QSettings that every window and the model share, so a change made by one is seen by all at once.
// JSON-valued keys ("alertSettings", "salaryReminder", …) are stored as JSON text.

#include <QJsonValue>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QVariant>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <optional>

namespace orvanta {

class SettingsStore : public QObject {
    Q_OBJECT
public:
    // The store does not own `settings`; it must outlive the store. Tests pass a QSettings over a
    // temporary ini file.
    explicit SettingsStore(QSettings& settings, QObject* parent = nullptr);
    // Waits for the write in flight; whatever is still pending is written by the QSettings itself.
    ~SettingsStore() override;

    bool contains(const QString& key) const;
    QVariant value(const QString& key, const QVariant& fallback = {}) const;
    // Writes and announces the key, unless the stored value is already equal.
    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Typed reads: the fallback when the key is absent or holds something of another kind.
    QString stringValue(const QString& key, const QString& fallback = {}) const;
    bool boolValue(const QString& key, bool fallback) const;

    // A JSON value stored as text; nullopt when absent or not valid JSON.
    std::optional<QJsonValue> jsonValue(const QString& key) const;
    void setJsonValue(const QString& key, const QJsonValue& value);

    // Pending writes reach the disk (before a relaunch, at quit): waits for the background write.
    void sync();

    QSettings& settings() { return settings_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // Emitted after every change of a key through this store.
    void valueChanged(const QString& key);

private:
    // QSettings writes its file on the thread that changed it, file synced to disk included: tens of
    // milliseconds on a slow disk for one switch. Changes go to disk from a thread of the store's own,
    // through a second QSettings on the same file, which shares the first one's pending changes.
    void writeInBackground();
    void writeLoop(const QString& path, QSettings::Format format);

    QSettings& settings_;
    std::mutex writeLock_;
    std::condition_variable writeWanted_;
    std::condition_variable writeDone_;
    bool dirty_ = false;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread writer_;
};

} // namespace orvanta
