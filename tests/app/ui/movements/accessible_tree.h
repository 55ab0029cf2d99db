#pragma once
// What a screen reader finds under a widget: the accessible interfaces Qt hands to the bus, walked as
// the bridge walks them, with the controls and images that would be heard without a name.

#include <QAccessible>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace orvanta::test {

// Every accessible element under `root` that a reader would present (not invisible), depth first.
inline void forEachAccessible(QWidget* root, const std::function<void(QAccessibleInterface*)>& visit)
{
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        if (node == nullptr || !node->isValid() || node->state().invisible)
            return;
        visit(node);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(root));
}

// The role and object name of every control or image a reader would announce without a name.
inline QStringList unnamedAccessibles(QWidget* root)
{
    QStringList found;
    forEachAccessible(root, [&](QAccessibleInterface* node) {
        switch (node->role()) {
        case QAccessible::Graphic:
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::ButtonMenu:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
            break;
        default:
            return;
        }
        if (node->text(QAccessible::Name).trimmed().isEmpty()) {
            QObject* object = node->object();
            found.append(QStringLiteral("role %1 %2")
                             .arg(int(node->role()))
                             .arg(object ? object->objectName() + QLatin1Char('/') + object->metaObject()->className()
                                         : QStringLiteral("?")));
        }
    });
    return found;
}

// The first element under `root` whose name is `name`, or none.
inline QAccessibleInterface* accessibleNamed(QWidget* root, const QString& name)
{
    QAccessibleInterface* hit = nullptr;
    forEachAccessible(root, [&](QAccessibleInterface* node) {
        if (hit == nullptr && node->text(QAccessible::Name) == name)
            hit = node;
    });
    return hit;
}

// Every name a reader would hear under `root`, in tree order.
inline QStringList accessibleNames(QWidget* root)
{
    QStringList names;
    forEachAccessible(root, [&](QAccessibleInterface* node) {
        const QString name = node->text(QAccessible::Name);
        if (!name.isEmpty())
            names.append(name);
    });
    return names;
}

} // namespace orvanta::test
