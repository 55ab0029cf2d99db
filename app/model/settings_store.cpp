#include "app/model/settings_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvanta {

SettingsStore::SettingsStore(QSettings& settings, QObject* parent)
    : QObject(parent)
    , settings_(settings)
{ }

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
    if (settings_.contains(key) && settings_.value(key) == value)
        return;
    settings_.setValue(key, value);
    Q_EMIT valueChanged(key);
}

void SettingsStore::remove(const QString& key)
{
    if (!settings_.contains(key))
        return;
    settings_.remove(key);
    Q_EMIT valueChanged(key);
}

QString SettingsStore::stringValue(const QString& key, const QString& fallback) const
{
    const QVariant v = settings_.value(key);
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
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

void SettingsStore::setJsonValue(const QString& key, const QJsonValue& value)
{
    QJsonArray wrapper;
    wrapper.append(value);
    QByteArray text = QJsonDocument(wrapper).toJson(QJsonDocument::Compact);
    text = text.mid(1, text.size() - 2);
    setValue(key, QString::fromUtf8(text));
}

void SettingsStore::sync()
{
    settings_.sync();
}

} // namespace orvanta
